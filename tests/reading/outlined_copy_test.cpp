// Copies of a sheet of one mark printed with its boxes' outlines, each onto
// paper of its own size (the image as large as the paper, the page 99 to
// 102.5 % of it): the outlines show the page's scale wherever they stand
// about the boxes (where this program prints them, or on each box's own
// rectangle as another program or a print shop prints them), solid, dotted
// or dashed, scanned light, as they are or heavy, on sheets that erase
// specks as the designer's defaults do (a dotted outline's dots, and the
// pieces of a thin line a light scan broke, are specks of that size). Every
// box reads as filled. Generated pages read in memory as the run reads
// them, at 200, 300 and 400 dpi.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/sheetgen/page_reader.h"
#include "tools/sheetgen/sheet_generator.h"

namespace {

// A4 with one mark: rows of five touching boxes of 5 mm down the left from
// 55 to 247 mm, grids of digits down the columns near the top and along the
// rows near the foot, as the designer lays them out.
SheetDefinition OneMarkSheet() {
  SheetDefinition d;
  SheetPaperRow paper;
  paper.compensationMode = 1;
  paper.noiseSize = 2;
  d.papers.push_back(paper);
  char code[8];
  int n = 0;
  for (; n < 13; ++n) {
    std::snprintf(code, sizeof code, "%04d", n + 1);
    const std::string name = "Q" + std::to_string(n + 1);
    SheetFieldRow row = DesignedCheckFieldRow(code, name.c_str(), 40, 55 + 16 * n, 5, 1);
    row.gap = 0;
    d.fields.push_back(row);
  }
  std::snprintf(code, sizeof code, "%04d", ++n);
  SheetFieldRow age = DigitGridRow(code, "AGE", 110, 60, 2, "Ｙ");
  age.gap = age.arrayGap = 0;
  d.fields.push_back(age);
  std::snprintf(code, sizeof code, "%04d", ++n);
  SheetFieldRow year = DigitGridRow(code, "YEAR", 110, 225, 3, "Ｘ");
  year.gap = year.arrayGap = 0;
  d.fields.push_back(year);
  return d;
}

// A4 with one mark, as the designer lays out choices: rows of five
// touching boxes of 5 mm 7 mm apart, of one mark (left) and of up to five
// (right), and below them rows of five boxes 1 mm apart; specks up to
// `noiseSize` erased, boxes read at `threshold`.
SheetDefinition ChoicesSheet(int noiseSize, int threshold) {
  SheetDefinition d;
  SheetPaperRow paper;
  paper.compensationMode = 1;
  paper.noiseSize = noiseSize;
  d.papers.push_back(paper);
  char code[8];
  int n = 0;
  const auto add = [&](const char* prefix, int number, int xMm, int yMm, int most, int gap) {
    std::snprintf(code, sizeof code, "%04d", ++n);
    const std::string name = prefix + std::to_string(number);
    SheetFieldRow row = DesignedCheckFieldRow(code, name.c_str(), xMm, yMm, 5, most);
    row.gap = gap;
    row.threshold = threshold;
    d.fields.push_back(row);
  };
  for (int k = 0; k < 20; ++k) {
    add("S", k + 1, 40, 55 + 7 * k, 1, 0);
    add("M", k + 1, 75, 55 + 7 * k, 5, 0);
  }
  for (int k = 0; k < 6; ++k) add("P", k + 1, 40, 200 + 9 * k, 2, 1);
  return d;
}

struct Outlines {
  const char* what;
  bool onBoxes;
  OutlineStroke stroke;
  ScanTone tone;
};

TEST(OutlinedCopy, EveryBoxOfACopyOnItsPaperReadsAsFilled) {
  const Outlines outlines[] = {
      {"solid where the program prints them", false, OutlineStroke::kSolid, ScanTone::kNormal},
      {"solid on the boxes, heavy scan", true, OutlineStroke::kSolid, ScanTone::kHeavy},
      {"dotted on the boxes, light scan", true, OutlineStroke::kDotted, ScanTone::kLight},
      {"dashed on the boxes", true, OutlineStroke::kDashed, ScanTone::kNormal},
      {"dashed on the boxes, light scan", true, OutlineStroke::kDashed, ScanTone::kLight},
      {"dotted where the program prints them, heavy scan", false, OutlineStroke::kDotted,
       ScanTone::kHeavy},
  };
  const double scales[] = {0.99, 0.995, 1.005, 1.01, 1.015, 1.02, 1.025};
  const SheetDefinition sheet = OneMarkSheet();
  std::vector<SheetFieldSpec> fields;
  for (const SheetFieldRow& row : sheet.fields) fields.push_back(FieldSpecFromRow(row));
  uint32_t seed = 0;
  GeneratedSheet generated;  // each page drawn on the memory of the one before
  for (int dpi : {200, 300, 400}) {
    const ReferenceMarks references = RegisterCleanPage(sheet, "0001", dpi);
    for (const Outlines& o : outlines) {
      for (double scale : scales) {
        char percent[16];
        std::snprintf(percent, sizeof percent, "%.1f %%", scale * 100);
        SCOPED_TRACE(testing::Message() << dpi << " dpi, " << o.what << ", " << percent);
        SheetRandom random(++seed);
        SheetRequest request;
        request.dpi = dpi;
        request.seed = seed;
        request.ink = static_cast<Ink>(seed % 3);
        request.printedOutlines = !o.onBoxes;
        request.outlinesOnBoxes = o.onBoxes;
        request.outlineStroke = o.stroke;
        request.fills = RandomFills(sheet, "0001", 0.3, random);
        request.scan.scaleX = request.scan.scaleY = scale;
        request.scan.paperSize = true;
        request.scan.shiftXmm = random.Uniform(-1, 1);
        request.scan.shiftYmm = random.Uniform(-1, 1);
        request.scan.specks = random.Below(101);
        request.scan.tone = o.tone;
        GenerateSheet(sheet, request, &generated);
        ASSERT_EQ(generated.error, "");
        const PageReading read = ReadGeneratedPage(generated, sheet.papers[0], references, fields);
        ASSERT_TRUE(read.read) << "refused for " << read.offField << read.offImage;
        for (std::size_t f = 0; f < fields.size(); ++f) {
          EXPECT_EQ(read.marks[f], generated.expected[f].marks) << fields[f].name;
        }
      }
    }
  }
}

// How copies of the sheet of choices are outlined on their boxes' own
// rectangles and scanned: three steps of scale in each tone in turn.
struct CopyPrint {
  OutlineStroke stroke;
  std::vector<ScanTone> tones;
  int noiseSize, threshold;  // of the sheet
  uint32_t firstSeed;
};

// Copies of the sheet of choices outlined on the boxes' own rectangles, at
// every scale from 97 to 103 % in steps of 0.1 % (a fixed sample of about 24
// of them, the ends among them), at 200, 300 and 400 dpi in turn: rows of
// touching boxes, whose outline one box or one row off lies on lines too,
// and rows of boxes apart. The outlines show the scale; every box reads as
// filled, or the page is refused with a message naming the field.
void ExpectCopiesReadRightOrRefused(const CopyPrint& print) {
  const SheetDefinition sheet = ChoicesSheet(print.noiseSize, print.threshold);
  std::vector<SheetFieldSpec> fields;
  for (const SheetFieldRow& row : sheet.fields) fields.push_back(FieldSpecFromRow(row));
  const int resolutions[3] = {200, 300, 400};
  ReferenceMarks references[3];
  for (int r = 0; r < 3; ++r) references[r] = RegisterCleanPage(sheet, "0001", resolutions[r]);
  SheetRandom sample(20261215);
  int read = 0, step = 0;
  GeneratedSheet generated;  // each page drawn on the memory of the one before
  for (int permille = 970; permille <= 1030; ++permille) {
    if (permille != 970 && permille != 1030 && !sample.Chance(22.0 / 59)) continue;
    ++step;
    const int dpi = resolutions[step % 3];
    const ScanTone tone = print.tones[step / 3 % print.tones.size()];
    char what[64];
    std::snprintf(what, sizeof what, "%.1f %%, %d dpi%s", permille / 10.0, dpi,
                  tone == ScanTone::kHeavy   ? ", heavy scan"
                  : tone == ScanTone::kLight ? ", light scan"
                                             : "");
    SCOPED_TRACE(what);
    const uint32_t seed = print.firstSeed + step;
    SheetRandom random(seed);
    SheetRequest request;
    request.dpi = dpi;
    request.seed = seed;
    request.ink = static_cast<Ink>(seed % 3);
    request.outlinesOnBoxes = true;
    request.outlineStroke = print.stroke;
    request.fills = RandomFills(sheet, "0001", 0.3, random);
    request.scan.scaleX = request.scan.scaleY = permille / 1000.0;
    request.scan.paperSize = true;
    request.scan.shiftXmm = random.Uniform(-1, 1);
    request.scan.shiftYmm = random.Uniform(-1, 1);
    request.scan.specks = random.Below(101);
    request.scan.tone = tone;
    GenerateSheet(sheet, request, &generated);
    ASSERT_EQ(generated.error, "");
    const PageReading reading =
        ReadGeneratedPage(generated, sheet.papers[0], references[step % 3], fields);
    if (!reading.read) {
      EXPECT_TRUE(reading.RefusedWithMessage()) << "refused for a mark";
      continue;
    }
    ++read;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      EXPECT_EQ(reading.marks[f], generated.expected[f].marks) << fields[f].name;
    }
  }
  EXPECT_GE(read, step - 2) << "the outlines show the scale of nearly every copy";
}

// Solid (0.15 mm), scanned as they are or heavy.
TEST(OutlinedCopy, ACopyOutlinedOnItsBoxesReadsRightOrIsRefusedAtEveryScale) {
  ExpectCopiesReadRightOrRefused(
      {OutlineStroke::kSolid, {ScanTone::kNormal, ScanTone::kHeavy}, 2, 10, 900});
}

// Dashed (1.5 mm dashes 0.7 mm apart), scanned light (a thin line broken
// into pieces, at 200 dpi no larger than the specks the sheet erases) or
// heavy: a row's line is a row of pieces along it, each covering part of a
// side, and a row is placed on it, not on the lines of the rows beside it a
// few millimetres off. Read at the threshold of 50.
TEST(OutlinedCopy, ACopyOutlinedDashedOnItsBoxesReadsRightOrIsRefusedAtEveryScale) {
  ExpectCopiesReadRightOrRefused(
      {OutlineStroke::kDashed, {ScanTone::kLight, ScanTone::kHeavy}, 2, 50, 1900});
}

// Dotted (dots as thick as the line, 0.3 mm apart), every dot a speck the
// sheet erases, scanned light, as it is or heavy.
TEST(OutlinedCopy, ACopyOutlinedDottedOnItsBoxesReadsRightOrIsRefusedAtEveryScale) {
  ExpectCopiesReadRightOrRefused(
      {OutlineStroke::kDotted, {ScanTone::kLight, ScanTone::kNormal, ScanTone::kHeavy}, 2, 10,
       2900});
}

}  // namespace
