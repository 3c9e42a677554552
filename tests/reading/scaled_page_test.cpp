// Pages scaled where their registration marks do not measure it, fed to
// operation runs at 200, 300 and 400 dpi into the output table on both
// databases: each sheet's values stored as filled, or the sheet refused
// with a message and its page's line in the error log, nothing of it
// stored and the sheet left in the feeder. The sheets are the designer's
// boxes in a drop-out colour (no outline to follow) from near the marks to
// the foot of the paper, their key numbered by the run, the marks
// registered from a clean page at each resolution.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "designer/sheet_settings.h"
#include "foundation/sjis_text.h"
#include "reading/reading.h"
#include "tests/reading/run_fixture.h"
#include "tests/support/test_pictures.h"
#include "tools/sheetgen/page_reader.h"

namespace {

using testing::HasSubstr;

const std::vector<int> kDpis = {200, 300, 400};

// An A4 sheet of `mode` marks: rows of five touching boxes of 5 mm down to
// 247 mm, a grid of two digits near the top and one of three at the foot;
// with `foot` a row of three boxes from 7.5 mm above the paper's foot,
// lower than a third mark (FOOT). On A4 turned (`landscape`) the rows end
// at 183 mm and the grid of three digits stands at 150 mm.
SheetDefinition DeepSheet(int mode, bool foot = false, bool landscape = false) {
  SheetDefinition d = NumberedKeySheet("DEEP", "DEEPOUT");
  d.papers[0].compensationMode = mode;
  if (landscape) d.papers[0].orientation = "横";
  for (int n = 0; n < (landscape ? 5 : 7); ++n) {
    char code[8], name[8];
    std::snprintf(code, sizeof code, "%04d", n + 2);
    std::snprintf(name, sizeof name, "Q%d", n + 1);
    SheetFieldRow row = DesignedCheckFieldRow(code, name, 40, 55 + 32 * n, 5, 1);
    row.gap = 0;
    d.fields.push_back(row);
  }
  SheetFieldRow age = DigitGridRow("0010", "AGE", 110, 60, 2, "Ｙ");
  age.gap = age.arrayGap = 0;
  d.fields.push_back(age);
  SheetFieldRow year = DigitGridRow("0011", "YEAR", 110, landscape ? 150 : 225, 3, "Ｘ");
  year.gap = year.arrayGap = 0;
  d.fields.push_back(year);
  if (foot) {
    SheetFieldRow row = DesignedCheckFieldRow("0012", "FOOT", 100, 280, 3, 1);
    row.gap = 0;
    d.fields.push_back(row);
  }
  AddIdKeyAndMarks(&d, kDpis);
  return d;
}

struct Scan {
  const char* what;
  double scaleX, scaleY;
  bool paperSize;       // the image keeps the paper's size: a copy on its paper
  const char* message;  // the start of the refusal's box; empty: stored as filled
  const char* logLine;
  double runOn = 0;          // the scan area runs on below the page by this share
                             // (negative: ends that much short of its foot)
  bool skewedWhole = false;  // skewed 1.2 to 1.7 degrees in an image that holds it whole
  double runOnRight = 0;     // the same right of the page
  const char* linePrefix = "〔1ページ目〕「";  // how the refusal's line in the log begins
  bool skewedCut = false;  // skewed 1.0 to 1.7 degrees in an image of the page's size
                           // (its length the paper's), its corners cut off
  double skewedWholeBy = 0;  // skewed this far, either way in turn, in an image that
                             // holds it whole
};

class ScaledPages : public ReadingStoreTest {
 protected:
  // Each scan at each resolution, one sheet a run: stored as filled, or
  // refused as the scan says.
  void ReadEachScan(const SheetDefinition& definition, const std::vector<Scan>& scans) {
    ASSERT_NO_FATAL_FAILURE(StartOperationScan(definition, KeyedOutputColumns(definition)));
    const std::string table = definition.papers[0].outputTable;
    const std::string log = Path("log\\SHEET_ERR.LOG");
    const int mode = definition.papers[0].compensationMode;
    std::size_t stored = 0;
    int number = 0;
    for (const Scan& scan : scans) {
      for (int dpi : kDpis) {
        SCOPED_TRACE(testing::Message() << scan.what << ", " << dpi << " dpi");
        SheetRequest request;
        request.dpi = dpi;
        request.seed = static_cast<uint32_t>(++number);
        request.fills = {{"Q1", {number % 5}}, {"Q4", {(number + 2) % 5}}, {"Q7", {(number + 4) % 5}},
                         {"AGE", {number % 10, 10 + number * 3 % 10}}, {"YEAR", {3, 10 + number % 10, 27}}};
        request.scan.scaleX = scan.scaleX;
        request.scan.scaleY = scan.scaleY;
        request.scan.paperSize = scan.paperSize;
        request.scan.runOn = scan.runOn;
        request.scan.runOnRight = scan.runOnRight;
        request.scan.wholeSkew = scan.skewedWhole || scan.skewedWholeBy > 0;
        // A page of one mark is read as it lies.
        const double skew = scan.skewedWholeBy > 0 ? scan.skewedWholeBy
                            : scan.skewedWhole     ? 1.2 + 0.25 * (number % 3)
                            : scan.skewedCut       ? 1.0 + 0.35 * (number % 3)
                            : number % 2           ? 0.3
                                                   : 0.4;
        request.scan.skewDegrees = mode == 1 ? 0 : (number % 2 ? skew : -skew);
        request.scan.shiftXmm = 0.5;
        request.scan.shiftYmm = -0.4;
        const GeneratedSheet sheet = GenerateSheet(definition, request);
        ASSERT_EQ(sheet.error, "");
        ASSERT_TRUE(WriteSheetBmp(FeedPath("PAGE00001.BMP"), sheet));
        DeleteFileA(log.c_str());
        ForgetBoxes();
        g_readingRun.dpi = dpi;
        ASSERT_EQ(RunSheetReading(), 0);
        const auto rows = Rows(kOutputDb, table.c_str(), "ID");
        const std::string errors = ReadBytes(log);
        if (!*scan.message) {
          EXPECT_TRUE(Boxes().empty()) << testing::PrintToString(Boxes());
          ASSERT_EQ(rows.size(), ++stored) << errors;
          for (const ExpectedField& field : sheet.expected) {
            if (field.name == "ID") continue;
            EXPECT_EQ(rows.back().at(field.name), WideTextToNarrow(field.value.c_str())) << field.name;
          }
          continue;
        }
        ASSERT_EQ(Boxes().size(), 1u) << testing::PrintToString(Boxes());
        EXPECT_EQ(Boxes()[0].rfind(scan.message, 0), 0u) << Boxes()[0];
        EXPECT_THAT(errors, HasSubstr(scan.linePrefix));
        EXPECT_THAT(errors, HasSubstr(scan.logLine));
        EXPECT_EQ(rows.size(), stored) << "nothing of a refused sheet is stored";
        EXPECT_NE(GetFileAttributesA(FeedPath("PAGE00001.BMP").c_str()), INVALID_FILE_ATTRIBUTES)
            << "the refused sheet stays in the feeder";
        DeleteFileA(FeedPath("PAGE00001.BMP").c_str());
      }
    }
  }
};

// One mark measures no scale: a page scanned larger shows it in its image,
// which is larger than its paper, and its boxes, printed in a drop-out
// colour, cannot follow it. A scanner set to a paper shorter than the
// sheet's cuts its lowest field, which the refusal names.
TEST_P(ScaledPages, AOneMarkPageScannedLargerOrCutShortIsRefused) {
  ReadEachScan(DeepSheet(1),
               {{"1.5 % larger", 1.015, 1.015, false, "イメージの大きさから、シートが横“101.5％”、縦“101.5％”",
                 "の枠が見つからず、イメージの大きさの示す横“101.5％”、縦“101.5％”に欄を合わせられません。"},
                {"3 % larger", 1.03, 1.03, false, "イメージの大きさから、シートが横“103.",
                 "の枠が見つからず、イメージの大きさの示す横“103."},
                {"at its size", 1, 1, false, "", ""},
                {"20 % shorter", 1, 1, false, "「YEAR」の枠がイメージ（", "「YEAR」の枠がイメージ（", -0.2}});
}

// Two marks measure the scale across the page; down it the page shows its
// own: a sheet feeder scales a page across only (its image as wide as the
// marks measure, as long as its paper), a copy scales it both ways. An
// image as wide as its paper shows nothing down the page: a copy on its
// paper scaled further across than a sheet feeder strays, and a page
// scanned over an area longer than its paper, are refused. A skewed page
// in an image that holds it whole is read at its scale, not the skew's.
TEST_P(ScaledPages, ATwoMarkPageIsReadAtTheScaleItShowsDownThePage) {
  const char* const copyMessage = "補正マークの間隔から、シートが“";
  const char* const copyLine = "の枠が見つからず、補正マークの示す大きさ“";
  ReadEachScan(DeepSheet(2),
               {{"0.8 % across only", 1.008, 1, false, "", ""},
                {"3 % across only", 1.03, 1, false, "", ""},
                {"3 % smaller across only", 0.97, 1, false, "", ""},
                {"0.8 % both ways", 1.008, 1.008, false, "", ""},
                {"3 % both ways", 1.03, 1.03, false, "", ""},
                {"a copy 2.5 % larger on its paper", 1.025, 1.025, true, "補正マークの間隔から、シートが“102.",
                 "の枠が見つからず、補正マークの示す大きさ“102."},
                {"a copy 1.5 % smaller on its paper", 0.985, 0.985, true, copyMessage, copyLine},
                {"a copy 1 % smaller on its paper", 0.99, 0.99, true, copyMessage, copyLine},
                {"a copy 1 % larger on its paper", 1.01, 1.01, true, copyMessage, copyLine},
                {"a copy 1.5 % larger on its paper", 1.015, 1.015, true, copyMessage, copyLine},
                {"a copy 2 % larger on its paper", 1.02, 1.02, true, copyMessage, copyLine},
                {"at its size, the scan area 1 % longer", 1, 1, false, "イメージの大きさから、シートが横“",
                 "の枠が見つからず、イメージの大きさの示す横“", 0.01},
                {"at its size, the scan area 2 % longer", 1, 1, false, "イメージの大きさから、シートが横“",
                 "の枠が見つからず、イメージの大きさの示す横“", 0.02},
                {"2.5 % larger, skewed", 1.025, 1.025, false, "", "", 0, true},
                {"2.5 % smaller, skewed", 0.975, 0.975, false, "", "", 0, true}});
}

// A page scaled across only, skewed 1 to 1.7 degrees either way, its
// corners cut off. In an image of the page's size, as wide as the marks
// measure and as long as its paper, it shows its scale down, whatever the
// skew, and is read. In one of the paper's size it shows nothing down: it
// is refused with the scale across its marks measure (a copy's), never
// with a length the skew makes.
TEST_P(ScaledPages, ASkewedTwoMarkPageScaledAcrossOnlyIsNeverTakenForALengthTheSkewMakes) {
  const char* const copyMessage = "補正マークの間隔から、シートが“";
  const char* const copyLine = "の枠が見つからず、補正マークの示す大きさ“";
  std::vector<Scan> scans = {{"2 % smaller across, skewed", 0.98, 1, false, "", ""},
                             {"2 % larger across, skewed", 1.02, 1, false, "", ""},
                             {"2.5 % smaller across, skewed", 0.975, 1, false, "", ""},
                             {"2.5 % larger across, skewed", 1.025, 1, false, "", ""},
                             {"2 % smaller across on its paper, skewed", 0.98, 1, true, copyMessage,
                              copyLine},
                             {"1.5 % smaller across on its paper, skewed", 0.985, 1, true, copyMessage,
                              copyLine}};
  for (Scan& scan : scans) scan.skewedCut = true;
  ReadEachScan(DeepSheet(2), scans);
}

// A sheet on A4 turned, narrowed across only and held whole in its image,
// skewed so far either way that the turned page comes out as wide as its
// paper: its image is longer than the paper by the skew alone. The page may
// be the one held whole, at its printed length, or a copy in a longer scan
// area: it is read, or refused with its scale across (a copy's), never
// with the length the skew makes.
TEST_P(ScaledPages, ALandscapePageHeldWholeAsWideAsItsPaperIsNeverTakenForTheLengthItsSkewMakes) {
  const char* const copyMessage = "補正マークの間隔から、シートが“";
  const char* const copyLine = "の枠が見つからず、補正マークの示す大きさ“";
  std::vector<Scan> scans = {
      {"2 % smaller across, held whole, skewed 1.6 degrees", 0.98, 1, false, copyMessage, copyLine},
      {"2 % smaller across, held whole, skewed 1.7 degrees", 0.98, 1, false, copyMessage, copyLine},
      {"1.5 % smaller across, held whole, skewed 1.2 degrees", 0.985, 1, false, copyMessage,
       copyLine}};
  const double skews[] = {1.6, 1.7, 1.2};
  for (std::size_t i = 0; i < scans.size(); ++i) scans[i].skewedWholeBy = skews[i];
  ReadEachScan(DeepSheet(2, false, true), scans);
}

// Three marks measure both ways; a copy 3 % larger or smaller is read from
// its registered top-left mark, its key grid too.
TEST_P(ScaledPages, AThreeMarkPageScaledThreePercentIsReadAsFilled) {
  ReadEachScan(DeepSheet(3), {{"3 % larger", 1.03, 1.03, false, "", ""},
                              {"3 % smaller", 0.97, 0.97, false, "", ""}});
}

// A scanner set to a paper shorter than the sheet's (Letter for A4) cuts
// the page's foot: a two-mark page whose fields all lie in the image is
// stored, one that cuts a field is refused naming it, rather than read as
// empty.
TEST_P(ScaledPages, ATwoMarkPageCutShortIsStoredOnlyWhenItsImageHoldsEveryField) {
  const char* const yearMessage = "「YEAR」の枠がイメージ（";
  ReadEachScan(DeepSheet(2), {{"Letter for A4", 1, 1, false, "", "", -0.06, false, 0.03},
                              {"20 % shorter", 1, 1, false, yearMessage, yearMessage, -0.2},
                              {"15 % longer", 1, 1, false, "", "", 0.15}});
}

// A three-mark page whose image ends above its bottom mark is refused
// saying so, not as a page whose mark is lost; one whose image runs on
// below its paper (Legal for A4) or ends just below the mark is read from
// the mark where it stands.
TEST_P(ScaledPages, AThreeMarkPageIsReadFromItsBottomMarkWhereverItsImageEnds) {
  ReadEachScan(DeepSheet(3),
               {{"3 % shorter", 1, 1, false, "", "", -0.03},
                {"20 % longer", 1, 1, false, "", "", 0.2},
                {"Letter for A4", 1, 1, false, "シート左下の“■マーク”がイメージ（",
                 "左下のマーク“■”が、イメージの外にあります。", -0.06, false, 0.03,
                 "〔1ページ目〕読み取ったイメージを補正するための左下"}});
}

// A field lower than a three-mark sheet's bottom mark: a scan area ending
// between the two holds the mark, and the page is refused naming the field,
// not stored with it read as empty.
TEST_P(ScaledPages, AThreeMarkPageCutShortBelowItsBottomMarkIsRefusedNamingTheFieldBelow) {
  ReadEachScan(DeepSheet(3, true), {{"at its size", 1, 1, false, "", ""},
                                    {"3 % shorter", 1, 1, false, "「FOOT」の枠がイメージ（",
                                     "「FOOT」の枠がイメージ（", -0.03}});
}

INSTANTIATE_ON_BOTH_DATABASES(ScaledPages);

}  // namespace
