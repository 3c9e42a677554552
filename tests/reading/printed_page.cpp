/*
 * Provides the helpers for tests of printed sheets. A 1-bit page is probed pixel by pixel for a
 * box's density and for frame lines just outside it. PrintWithMargins turns each requested dpi's
 * single rendered page into a 1-bit sheet. PrintedSheetTest writes and prints a sheet, saves each
 * page, and checks its registration marks. MeasuredBoxes lays a field's boxes out shifted by how
 * far the found top-left mark lies from the designed one.
 */
#include "tests/reading/printed_page.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "tests/support/required_service.h"
#include "tests/support/test_pictures.h"
#include "tools/print_round_trip/round_trip.h"
#include "tools/sheetgen/page_reader.h"

namespace {

constexpr int kDotsPerMm = 4;  // sheet dots of a grid unit, each 1/100 inch

}  // namespace

int PrintedPage::DensityPerMille(const BoxRect& box) const {
  long black = 0, all = 0;
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) black += Black(x, y), ++all;
  }
  // Rounds 1000·black/all half up: 1 black of 3 gives (2000+3)/6 = 333, and 1 of 2000 gives 1. A
  // box of no pixels gives 0.
  return all ? static_cast<int>((2000 * black + all) / (2 * all)) : 0;
}

bool PrintedPage::FramedOutside(const BoxRect& box, int reach, char side) const {
  const bool vertical = side == 'L' || side == 'R';
  const int from = vertical ? box.top : box.left, to = vertical ? box.bottom : box.right;
  // Only the middle half of the side is scanned, a quarter trimmed at each end, so lines crossing
  // at the corners do not count.
  const int quarter = (to - from) / 4;
  for (int d = 1; d <= reach; ++d) {
    // A probe off the page reads white, because Black bounds-checks.
    const int at = side == 'L' ? box.left - d : side == 'R' ? box.right + d
                 : side == 'T' ? box.top - d : box.bottom + d;
    int black = 0;
    for (int k = from + quarter; k <= to - quarter; ++k) {
      black += vertical ? Black(at, k) : Black(k, at);
    }
    // Three quarters of the scanned run must be black: for a side from 0 to 40, pixels 10 to 30
    // are scanned and 16 of those 21 must be black.
    if (4 * black >= 3 * (to - from - 2 * quarter + 1)) return true;
  }
  return false;
}

int PrintWithMargins(const std::vector<int>& dpis, std::vector<GeneratedSheet>* pages,
                     std::string* fault) {
  std::vector<std::vector<PdfPage>> rendered;
  if (PrintPlainSheets(kMarginsPrinter, 600, dpis, &rendered, fault) != 0) return -1;
  for (const std::vector<PdfPage>& job : rendered) {
    // One sheet rendering to other than one page fails the whole print.
    if (job.size() != 1) {
      *fault = std::to_string(job.size()) + " pages printed for one sheet";
      return -1;
    }
    // 128 is the halfway threshold of a scanner.
    pages->push_back(PrintedPageOf(job[0], 128));
  }
  return 0;
}

void KeepPicture(const GeneratedSheet& page, const char* name) {
  char folder[MAX_PATH] = "";
  // With the variable unset, no picture is written.
  if (GetEnvironmentVariableA("SHEETDESK_PICTURES", folder, MAX_PATH) == 0) return;
  std::vector<std::uint8_t> rgb;
  for (unsigned char black : page.black) {
    const std::uint8_t g = black ? 0 : 255;
    rgb.insert(rgb.end(), {g, g, g});
  }
  WritePng(std::string(folder) + "\\" + name, page.width, page.height, rgb);
}

ReferenceMarks ExpectMarksInPlace(const SheetDefinition& sheet, const GeneratedSheet& printed) {
  const ReferenceMarks found = RegisterCleanPage(sheet, "0001", printed.dpi, &printed);
  const ReferenceMarks designed = RegisterCleanPage(sheet, "0001", printed.dpi);
  // The marks may stand up to 2 pixels from the designed ones.
  EXPECT_NEAR(found.x1, designed.x1, 2);
  EXPECT_NEAR(found.y1, designed.y1, 2);
  EXPECT_NEAR(found.x2, designed.x2, 2);
  EXPECT_NEAR(found.y2, designed.y2, 2);
  return found;
}

std::vector<BoxRect> MeasuredBoxes(const SheetDefinition& sheet, const SheetFieldRow& row,
                                   const GeneratedSheet& printed) {
  const int dpi = printed.dpi;
  const ReferenceMarks found = RegisterCleanPage(sheet, "0001", dpi, &printed);
  const ReferenceMarks designed = RegisterCleanPage(sheet, "0001", dpi);
  SheetScale scale;
  // A grid unit is 1/100 inch, so 300 dpi gives 3 dots a unit.
  scale.dotsX = scale.dotsY = dpi / 100;
  scale.unit = kDotsPerMm;
  ImageCompensation shift;
  shift.shiftX = found.x1 - designed.x1;
  shift.shiftY = found.y1 - designed.y1;
  const SheetFieldSpec spec = FieldSpecFromRow(row);
  return LayoutFieldBoxes(ComputeFieldLayout(spec, scale, shift), spec.boxCount, dpi);
}

void PrintedSheetTest::SetUp() {
  ReadingDbTest::SetUp();
  // A base setup that skipped or failed fatally must not go on to probe the printer.
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string why = MarginsPrinterMissing();
  if (!why.empty()) SKIP_WITHOUT_SERVICE(why);
}

std::vector<GeneratedSheet> PrintedSheetTest::PrintAtEachDpi(const SheetDefinition& sheet, const char* picture) {
  WriteDefinition(sheet);
  BuildCanvas();
  std::vector<GeneratedSheet> pages;
  std::string fault;
  if (PrintWithMargins({200, 300, 400}, &pages, &fault) != 0) {
    ADD_FAILURE() << fault << testing::PrintToString(Boxes());
    // Returning no pages makes the callers' loops check nothing after the failure.
    return {};
  }
  for (const GeneratedSheet& page : pages) {
    SCOPED_TRACE(page.dpi);
    KeepPicture(page, (std::string(picture) + "_" + std::to_string(page.dpi) + ".png").c_str());
    ExpectMarksInPlace(sheet, page);
  }
  return pages;
}
