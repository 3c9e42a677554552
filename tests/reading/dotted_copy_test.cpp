// Copies of a one-mark sheet whose boxes' outlines are printed on their own
// rectangles, dotted, dashed or thin enough for a light scan to break, each
// copied onto paper of its own size (the image as large as the paper) at
// every scale from 97 to 103 % in steps of 0.1 %, about the page's top-left
// corner or its middle. The sheet is a long grid of small boxes 1 mm apart
// (a hundred questions of ten boxes, 4 x 3 mm), whose outlines lie on lines
// one box or one row off nearly as well as on their own: a scale that puts
// them there reads every field in the boxes beside its own. Each page is
// read right, or refused with a message naming a field. Generated pages
// read in memory as the run reads them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "reading/print_check.h"
#include "tools/sheetgen/page_reader.h"
#include "tools/sheetgen/sheet_generator.h"

namespace {

// A4 with one mark, specks up to 3 erased: Q1-Q50 down the left, Q51-Q100
// down the right, each a row of ten boxes 4 x 3 mm, 1 mm apart and 1 mm
// below the row above, read at the threshold of 50; one mark on the left,
// up to three on the right.
SheetDefinition QuestionGridSheet() {
  SheetDefinition d;
  SheetPaperRow paper;
  paper.compensationMode = 1;
  paper.noiseSize = 3;
  d.papers.push_back(paper);
  char code[8];
  for (int n = 0; n < 100; ++n) {
    std::snprintf(code, sizeof code, "%04d", n + 1);
    const std::string name = "Q" + std::to_string(n + 1);
    const bool right = n >= 50;
    SheetFieldRow row = DesignedCheckFieldRow(code, name.c_str(), right ? 115 : 30,
                                              32 + 4 * (n % 50), 10, right ? 3 : 1, 4);
    row.boxHeight = 3;
    row.threshold = 50;
    d.fields.push_back(row);
  }
  return d;
}

struct CopyPrint {
  const char* what;
  OutlineStroke stroke;
  ScanTone tone;
};

const CopyPrint kFinelyDotted{"dotted finely", OutlineStroke::kFineDotted, ScanTone::kNormal};

// A copy of the sheet at `permille`, about its corner or its middle.
GeneratedSheet CopyOf(const SheetDefinition& sheet, const CopyPrint& print, int dpi, int permille,
                      bool aboutCorner, uint32_t seed) {
  int widthMm = 0, heightMm = 0;
  PaperSizeMm(sheet.papers[0], &widthMm, &heightMm);
  const double scale = permille / 1000.0;
  SheetRandom random(seed);
  SheetRequest request;
  request.dpi = dpi;
  request.seed = seed;
  request.ink = static_cast<Ink>(seed % 3);
  request.outlinesOnBoxes = true;
  request.outlineStroke = print.stroke;
  request.fills = RandomFills(sheet, "0001", 0.15, random);
  request.scan.scaleX = request.scan.scaleY = scale;
  request.scan.paperSize = true;
  // A copy scaled about its middle, moved so that its top-left corner
  // stays where the paper's is.
  if (aboutCorner) {
    request.scan.shiftXmm = (scale - 1) * widthMm / 2;
    request.scan.shiftYmm = (scale - 1) * heightMm / 2;
  }
  request.scan.tone = print.tone;
  request.scan.blended = true;
  return GenerateSheet(sheet, request);
}

// The specs of the sheet's fields, as the reader takes them.
std::vector<SheetFieldSpec> FieldsOf(const SheetDefinition& sheet) {
  std::vector<SheetFieldSpec> fields;
  for (const SheetFieldRow& row : sheet.fields) fields.push_back(FieldSpecFromRow(row));
  return fields;
}

// The copies of one print at every step (or a share `sampled` of them, the
// ends among them) at each of `resolutions` in turn, scaled about the
// corner and the middle in turn.
void ExpectCopiesReadRightOrRefused(const CopyPrint& print, const std::vector<int>& resolutions,
                                    double sampled, uint32_t firstSeed) {
  const SheetDefinition sheet = QuestionGridSheet();
  const std::vector<SheetFieldSpec> fields = FieldsOf(sheet);
  std::vector<ReferenceMarks> references;
  for (int dpi : resolutions) references.push_back(RegisterCleanPage(sheet, "0001", dpi));
  SheetRandom sample(firstSeed);
  int step = 0, read = 0;
  for (int permille = 970; permille <= 1030; ++permille) {
    if (permille != 970 && permille != 1030 && !sample.Chance(sampled)) continue;
    const std::size_t r = step % resolutions.size();
    const bool aboutCorner = step % 2 == 0;
    ++step;
    char what[96];
    std::snprintf(what, sizeof what, "%s, %.1f %% about the %s, %d dpi", print.what,
                  permille / 10.0, aboutCorner ? "corner" : "middle", resolutions[r]);
    SCOPED_TRACE(what);
    const GeneratedSheet generated =
        CopyOf(sheet, print, resolutions[r], permille, aboutCorner, firstSeed + permille);
    ASSERT_EQ(generated.error, "");
    SheetImage page = SheetImageFromGenerated(generated);
    const PageReading reading = ReadPageInMemory(&page, sheet.papers[0], references[r], fields);
    if (!reading.read) {
      EXPECT_TRUE(reading.RefusedWithMessage()) << "refused for a mark";
      continue;
    }
    ++read;
    EXPECT_EQ(reading.offPrint, "");
    int wrong = 0;
    std::string firstWrong;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (reading.marks[f] == generated.expected[f].marks) continue;
      if (wrong++ == 0) firstWrong = fields[f].name;
    }
    EXPECT_EQ(wrong, 0) << "read at " << reading.scale.x.placed * 100 << " % across, "
                        << reading.scale.y.placed * 100 << " % down; first " << firstWrong;
  }
  std::printf("%s: %d of %d copies read\n", print.what, read, step);
}

// Dotted finely at 200 dpi: dots of a pixel a pixel apart, which a copy's
// resampling breaks or joins, and loses for millimetres where they fall
// between its pixels. Every step.
TEST(DottedCopy, AFinelyDottedCopyAt200DpiIsReadRightOrRefusedAtEveryScale) {
  ExpectCopiesReadRightOrRefused({"dotted finely", OutlineStroke::kFineDotted, ScanTone::kNormal},
                                 {200}, 1.0, 41000);
}

// The same at 300 and 400 dpi, and at 200 dpi dotted (dots 0.3 mm apart),
// dashed, and solid lines a pixel thin that a light scan broke: a sample
// of the steps of each.
TEST(DottedCopy, CopiesOfOtherBrokenOutlinesAreReadRightOrRefusedAtEveryScale) {
  ExpectCopiesReadRightOrRefused({"dotted finely", OutlineStroke::kFineDotted, ScanTone::kNormal},
                                 {300, 400}, 6.0 / 59, 42000);
  ExpectCopiesReadRightOrRefused({"dotted", OutlineStroke::kDotted, ScanTone::kNormal}, {200},
                                 6.0 / 59, 43000);
  ExpectCopiesReadRightOrRefused({"dashed", OutlineStroke::kDashed, ScanTone::kNormal}, {200},
                                 6.0 / 59, 44000);
  ExpectCopiesReadRightOrRefused({"solid, light scan", OutlineStroke::kSolid, ScanTone::kLight},
                                 {200}, 6.0 / 59, 45000);
}

// A copy at 99 % placed at a wrong scale (100 %, as a scale the outlines
// of a long grid fit nearly as well as their own placed such copies, or
// 1.5 % off one way): the printed outlines of its fields stand off the
// places that scale gives them, more the further down the page, and the
// page is refused naming the first field whose outlines lie clearly better
// on lines beside its place, or read right where none do. At its own scale
// it is read.
TEST(DottedCopy, APagePlacedAtAWrongScaleIsRefusedNamingAField) {
  const SheetDefinition sheet = QuestionGridSheet();
  const std::vector<SheetFieldSpec> fields = FieldsOf(sheet);
  struct Placing {
    double x, y;
    bool right, mustRefuse;
  };
  const Placing placings[] = {{0.99, 0.99, true, false},
                              {1.0, 1.0, false, true},
                              {0.985, 0.985, false, false},
                              {1.0, 0.99, false, false},
                              {0.99, 1.0, false, false}};
  for (int dpi : {200, 300}) {
    const ReferenceMarks references = RegisterCleanPage(sheet, "0001", dpi);
    const GeneratedSheet generated = CopyOf(sheet, kFinelyDotted, dpi, 990, true, 46000 + dpi);
    ASSERT_EQ(generated.error, "");
    for (const Placing& at : placings) {
      SCOPED_TRACE(testing::Message() << dpi << " dpi, placed at " << at.x * 100 << " % across, "
                                      << at.y * 100 << " % down");
      PageScale scale;
      scale.x = {at.x, ScaleWitness::kOutlines, at.x, ScaleWitness::kOutlines};
      scale.y = {at.y, ScaleWitness::kOutlines, at.y, ScaleWitness::kOutlines};
      scale.outlinesShown = true;
      SheetImage page = SheetImageFromGenerated(generated);
      const PageReading reading =
          ReadPageInMemory(&page, sheet.papers[0], references, fields, 0, &scale);
      if (!reading.read) {
        EXPECT_FALSE(at.right) << "refused for " << reading.offPrint << reading.offField;
        EXPECT_NE(reading.offPrint, "") << "refused without naming a field";
        continue;
      }
      EXPECT_FALSE(at.mustRefuse) << "read";
      for (std::size_t f = 0; f < fields.size(); ++f) {
        EXPECT_EQ(reading.marks[f], generated.expected[f].marks) << fields[f].name;
      }
    }
  }
}

// Copies from 98 to 102 % in steps of 0.5 %, their outlines dotted, dashed
// or solid, at 200, 300 and 400 dpi, each placed at 100 % as a reader told
// the wrong scale places it (a 99 % copy read at 100 % its outlines fit
// nearly as well): the page is read with every value right, or refused by
// the check against its print naming a field. Never a value stored wrong.
TEST(DottedCopy, ACopyPlacedAt100PercentIsReadRightOrRefusedOffItsPrint) {
  const SheetDefinition sheet = QuestionGridSheet();
  const std::vector<SheetFieldSpec> fields = FieldsOf(sheet);
  const CopyPrint prints[] = {{"dotted", OutlineStroke::kDotted, ScanTone::kNormal},
                              {"dashed", OutlineStroke::kDashed, ScanTone::kNormal},
                              {"solid", OutlineStroke::kSolid, ScanTone::kNormal},
                              kFinelyDotted};
  PageScale told;
  told.x = {1.0, ScaleWitness::kOutlines, 1.0, ScaleWitness::kOutlines};
  told.y = told.x;
  told.outlinesShown = true;
  int step = 0, read = 0, refused = 0;
  for (int dpi : {200, 300, 400}) {
    const ReferenceMarks references = RegisterCleanPage(sheet, "0001", dpi);
    for (const CopyPrint& print : prints) {
      for (int permille = 980; permille <= 1020; permille += 5) {
        const bool aboutCorner = ++step % 2 == 0;
        SCOPED_TRACE(testing::Message() << print.what << ", " << permille / 10.0 << " % about the "
                                        << (aboutCorner ? "corner" : "middle") << ", " << dpi
                                        << " dpi, placed at 100 %");
        const GeneratedSheet generated =
            CopyOf(sheet, print, dpi, permille, aboutCorner, 48000 + step);
        ASSERT_EQ(generated.error, "");
        SheetImage page = SheetImageFromGenerated(generated);
        const PageReading reading =
            ReadPageInMemory(&page, sheet.papers[0], references, fields, 0, &told);
        if (!reading.read) {
          ++refused;
          EXPECT_TRUE(reading.RefusedWithMessage()) << "refused for a mark";
          continue;
        }
        ++read;
        int wrong = 0;
        std::string firstWrong;
        for (std::size_t f = 0; f < fields.size(); ++f) {
          if (reading.marks[f] == generated.expected[f].marks) continue;
          if (wrong++ == 0) firstWrong = fields[f].name;
        }
        EXPECT_EQ(wrong, 0) << "first " << firstWrong;
      }
    }
  }
  std::printf("placed at 100 %%: %d read, %d refused of %d copies\n", read, refused, step);
}

// Outlines followed from field to field down a long grid may lead a field
// onto the row or the box beside its own, whose lines lie as well as its
// own do. A copy at 99 % read at its own scale, each field's boxes then
// moved as such a field is read: a field read more than half a box across
// or down off the place its page's scale gives it is refused, one read a
// pixel or a quarter of a box off it is not.
TEST(DottedCopy, AFieldReadBesideItsPlaceIsOffItsPrint) {
  const SheetDefinition sheet = QuestionGridSheet();
  const std::vector<SheetFieldSpec> fields = FieldsOf(sheet);
  struct Move {
    double acrossMm, downMm;
    bool off;
  };
  // A row is 4 mm below the one above, a box 5 mm beside the one before.
  const Move moves[] = {{0, 0, false},    {0.75, 0, false}, {0, 0.75, false},
                        {0, -4, true},    {0, 4, true},     {5, 0, true},
                        {-5, 0, true},    {0, 1.8, true},   {2.3, 0, true}};
  for (int dpi : {200, 300, 400}) {
    const ReferenceMarks references = RegisterCleanPage(sheet, "0001", dpi);
    const GeneratedSheet generated = CopyOf(sheet, kFinelyDotted, dpi, 990, true, 47000 + dpi);
    ASSERT_EQ(generated.error, "");
    SheetImage page = SheetImageFromGenerated(generated);
    const PageReading reading = ReadPageInMemory(&page, sheet.papers[0], references, fields);
    ASSERT_TRUE(reading.read) << dpi << " dpi";
    SheetScale scale = SheetScaleFor(sheet.papers[0], dpi);
    scale.dotsX = references.dotsX != 0 ? references.dotsX : scale.dotsX;
    scale.dotsY = references.dotsY != 0 ? references.dotsY : scale.dotsY;
    for (const Move& move : moves) {
      const int dx = MmToPixels(move.acrossMm, dpi), dy = MmToPixels(move.downMm, dpi);
      for (std::size_t f : {std::size_t{0}, std::size_t{49}, std::size_t{74}}) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi, " << fields[f].name << " moved "
                                        << move.acrossMm << " mm across, " << move.downMm
                                        << " mm down");
        std::vector<BoxRect> moved = reading.boxes[f];
        for (BoxRect& r : moved) r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        const FieldBoxLayout layout = ComputeFieldLayout(fields[f], scale, reading.compensation);
        EXPECT_EQ(FieldLeavesItsPrint(reading.scale, 1, layout, fields[f].boxCount, moved, dpi),
                  move.off);
      }
    }
  }
}

}  // namespace
