// Two-sided sheets of two marks fed to operation runs as a sheet feeder
// delivers them: each side skewed and stretched or shrunk across, its image
// as wide as the page's scale and as long as its paper, its corners cut off.
// The front of a paired scan is turned straight in its file before the run
// tells the sides apart; it must still be read as the page it was scanned:
// stored as filled, or refused with a message whose figures are the page's
// own, never with the size of the canvas it was turned onto.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "designer/sheet_settings.h"
#include "foundation/sjis_text.h"
#include "reading/reading.h"
#include "tests/reading/run_fixture.h"
#include "tests/support/test_pictures.h"
#include "tools/sheetgen/page_reader.h"

namespace {

constexpr double kMmPerInch = 25.4;

// A4 turned, two marks, front and back: rows of five touching boxes of 5 mm
// down to 183 mm on each side and a grid of two digits near the front's top,
// in a drop-out colour (no outline to follow), the key numbered by the run;
// the marks registered from clean pages at 200 and 300 dpi.
SheetDefinition TwoSidedSheet() {
  SheetDefinition d = NumberedKeySheet("SIDES", "SIDESOUT");
  SheetPaperRow& front = d.papers[0];
  front.compensationMode = 2;
  front.orientation = "横";
  front.scanType = 3;
  SheetPaperRow back = front;
  back.side = "0002";
  d.papers.push_back(back);
  int code = 1;
  for (const char* side : {"0001", "0002"}) {
    for (int n = 0; n < 5; ++n) {
      char number[8], name[8];
      std::snprintf(number, sizeof number, "%04d", ++code);
      std::snprintf(name, sizeof name, "%s%d", side[3] == '1' ? "F" : "B", n + 1);
      SheetFieldRow row = DesignedCheckFieldRow(number, name, 60 + 40 * (n % 2), 55 + 32 * n, 5, 1);
      row.side = side;
      row.gap = 0;
      d.fields.push_back(row);
    }
  }
  SheetFieldRow age = DigitGridRow("0020", "AGE", 180, 60, 2, "Ｙ");
  age.gap = age.arrayGap = 0;
  d.fields.push_back(age);
  AddIdKeyAndMarks(&d, {200, 300}, "0001");
  for (int dpi : {200, 300}) d.marks.push_back(RegisteredMarkRow(d, "0002", dpi));
  return d;
}

// The percentage a message states after `label` ("縦“"), or -1.
double StatedPercent(const std::string& message, const std::string& label) {
  const std::size_t at = message.find(label);
  return at == std::string::npos ? -1 : std::strtod(message.c_str() + at + label.size(), nullptr);
}

// What the reader makes of a side's page in memory, read as one side of a
// paired scan (as the reading accuracy benchmark and the corpus reader
// read pages): whether it reads the page.
class PageInMemory {
 public:
  PageInMemory(const SheetDefinition& definition, const std::string& side, int dpi)
      : paper_(*definition.Paper(side)), references_(RegisterCleanPage(definition, side, dpi)) {
    for (const SheetFieldRow* row : definition.FieldsOf(side)) {
      if (row->name == "ID") continue;  // numbered by the run
      for (const SheetFieldSpec& spec : FieldSpecsFromRow(*row)) fields_.push_back(spec);
    }
    pairedSide_ = side == "0001" ? 1 : 2;
  }
  bool Reads(const GeneratedSheet& page) const {
    SheetImage image = SheetImageFromGenerated(page);
    return ReadPageInMemory(&image, paper_, references_, fields_, pairedSide_).read;
  }

 private:
  SheetPaperRow paper_;
  ReferenceMarks references_;
  std::vector<SheetFieldSpec> fields_;
  int pairedSide_ = 0;
};

class SkewedSides : public ReadingStoreTest {};

// Skewed 0 to 2 degrees in steps of 0.25 (either way in turn), scaled 98
// to 102 % across in steps of 0.5 %, at 200 and 300 dpi. A sheet whose
// pages the reader reads in memory is stored as filled; a refusal names the
// scale the marks measure across, or the image's size: as wide as the
// page's scale and 100 % down, the image being exactly as long as its
// paper.
TEST_P(SkewedSides, ASkewedSheetScaledAcrossIsReadOrRefusedWithItsOwnFigures) {
  const SheetDefinition definition = TwoSidedSheet();
  ASSERT_NO_FATAL_FAILURE(StartOperationScan(definition, KeyedOutputColumns(definition)));
  const std::string table = definition.papers[0].outputTable;
  const std::string log = Path("log\\SHEET_ERR.LOG");
  std::size_t stored = 0;
  int number = 0, refused = 0;
  for (int dpi : {200, 300}) {
    g_readingRun.dpi = dpi;
    const double paperWide = 297 * dpi / kMmPerInch, paperLong = 210 * dpi / kMmPerInch;
    const PageInMemory inMemory[2] = {{definition, "0001", dpi}, {definition, "0002", dpi}};
    for (int quarter = 0; quarter <= 8; ++quarter) {
      for (int permille = 980; permille <= 1020; permille += 5) {
        ++number;
        const double skew = (number % 2 ? 0.25 : -0.25) * quarter;
        SCOPED_TRACE(testing::Message() << dpi << " dpi, skew " << skew << ", " << permille / 10.0
                                        << " % across");
        std::vector<GeneratedSheet> pages;
        for (const char* side : {"0001", "0002"}) {
          SheetRequest request;
          request.side = side;
          request.dpi = dpi;
          request.seed = static_cast<uint32_t>(number);
          request.fills = side[3] == '1'
                              ? std::vector<FieldFill>{{"F1", {number % 5}}, {"F3", {(number + 2) % 5}},
                                                       {"F5", {(number + 4) % 5}},
                                                       {"AGE", {number % 10, 10 + number * 3 % 10}}}
                              : std::vector<FieldFill>{{"B2", {(number + 1) % 5}}, {"B5", {(number + 3) % 5}}};
          request.scan.skewDegrees = skew;
          request.scan.scaleX = permille / 1000.0;
          request.scan.shiftXmm = 0.5;
          request.scan.shiftYmm = -0.4;
          pages.push_back(GenerateSheet(definition, request));
          ASSERT_EQ(pages.back().error, "");
          ASSERT_TRUE(WriteSheetBmp(FeedPath(pages.size() == 1 ? "PAGE00001.BMP" : "PAGE00002.BMP"),
                                    pages.back()));
        }
        DeleteFileA(log.c_str());
        ForgetBoxes();
        ASSERT_EQ(RunSheetReading(), 0);
        const auto rows = Rows(kOutputDb, table.c_str(), "ID");
        if (Boxes().empty()) {
          ASSERT_EQ(rows.size(), ++stored) << ReadBytes(log);
          for (const GeneratedSheet& page : pages) {
            for (const ExpectedField& field : page.expected) {
              if (field.name == "ID") continue;
              EXPECT_EQ(rows.back().at(field.name), WideTextToNarrow(field.value.c_str())) << field.name;
            }
          }
          continue;
        }
        ++refused;
        ASSERT_EQ(Boxes().size(), 1u) << testing::PrintToString(Boxes());
        const std::string message = Boxes()[0];
        // A sheet whose pages the reader reads in memory is read by the run.
        EXPECT_FALSE(inMemory[0].Reads(pages[0]) && inMemory[1].Reads(pages[1])) << message;
        EXPECT_EQ(rows.size(), stored) << "nothing of a refused sheet is stored";
        EXPECT_NE(ReadBytes(log), "") << message;
        // The figures it states are the page's: across as its marks measure
        // it or its image is wide, down its image's length.
        const double imageAcross = 100 * pages[0].width / paperWide;
        const double imageDown = 100 * pages[0].height / paperLong;
        const double down = StatedPercent(message, "縦“");
        const double across = StatedPercent(message, "横“");
        const double byMarks = StatedPercent(message, "補正マークの間隔から、シートが“");
        if (down >= 0) {
          EXPECT_NEAR(down, imageDown, 0.1) << message;
        }
        if (across >= 0) {
          EXPECT_NEAR(across, imageAcross, 0.1) << message;
        }
        if (byMarks >= 0) {
          EXPECT_NEAR(byMarks, permille / 10.0, 0.15) << message;
        }
        for (const int page : {1, 2}) DeleteFileA(FeedPath("PAGE0000" + std::to_string(page) + ".BMP").c_str());
      }
    }
  }
  std::printf("%d sheets: %zu stored, %d refused\n", number, stored, refused);
}

INSTANTIATE_TEST_SUITE_P(Databases, SkewedSides, testing::Values(kDbKindFile), KindName);

}  // namespace
