// Missing registration marks: what stops a sheet, what only tells, and what
// the error log says; the compensation of a page that may be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/sheet_settings.h"
#include "foundation/files.h"
#include "reading/reading.h"
#include "tests/platform/image_fixtures.h"
#include "tests/support/hook_recorder.h"

namespace {

// Each test gets a fresh error log in its own folder and globals set for a 300 dpi page read with
// three marks.
class MarkChecks : public testing::Test {
 protected:
  void SetUp() override {
    log_ = FreshFolder("markchecks") + "\\ERR.LOG";
    Reset();
  }
  // Runs even when a test fails midway, so the log's handle is never left open.
  void TearDown() override { CloseLog(); }
  // A fresh error log and the settings and marks of a 300 dpi page read
  // with three marks.
  void Reset() {
    // Closed before the delete so the old log can be removed and reopened empty.
    CloseLog();
    DeleteFileA(log_.c_str());
    g_resultLogs.err = OpenFileForAppend(log_.c_str());
    // Globals are replaced whole, so a case never sees the settings of the one before.
    g_sheetSettings = SheetSettings();
    g_sheetSettings.compensationMode = 3;
    g_readingRun = ReadingRun();
    g_readingRun.subMode = kStoredPageRun;
    ReferenceMarks& r = g_readingRun.references[0];
    // Reference marks against found ones: the shift is 128 - 118 = 10 across and 160 - 165 = -5
    // down, and the width ratio is (2376 - 128) / (2361 - 118) = 2248 / 2243, the numbers the
    // compensation test expects.
    r.x1 = 118, r.y1 = 165, r.x2 = 2361, r.y2 = 165, r.x3 = 118, r.y3 = 3388;
    g_cornerMarks = CornerMarkPositions();
    g_cornerMarks.topLeft = {128, 160};
    g_cornerMarks.topRight = {2376, 160};
    g_cornerMarks.bottomLeft = {128, 3373};
  }
  void CloseLog() {
    // Setting the handle back to INVALID_HANDLE_VALUE makes a second call do nothing, as TearDown
    // calls it after tests that already closed the log.
    if (g_resultLogs.err != INVALID_HANDLE_VALUE) CloseHandle(g_resultLogs.err);
    g_resultLogs.err = INVALID_HANDLE_VALUE;
  }
  std::string Log() const { return ReadBytes(log_); }
  std::string log_;
};

// Follows the message and comes before kPage in every box text these tests expect.
const char kAdvice[] =
    "\n\nシートが傾いて給紙されていないか、または、補正マークが「まだら模様」になっていないか"
    "確認してください。\nシート上の補正マークがくっきり写っていない場合は、「プリンタ」の問題"
    "が考えられます。\nシートの印刷に問題がない場合は、「スキャナ」の設定または精度に問題が"
    "ある可能性があります。";

// The message names the page it is about.
const char kPage[] = "\n(SCAN_300.BMP)";

// With the top-right mark cleared, design mode only tells and returns 0, while operation mode
// returns -1. `show` 0 keeps the box from being shown but does not change the result.
TEST_F(MarkChecks, AMissingMarkStopsOperationAndOnlyTellsInDesign) {
  g_cornerMarks.topRight = MarkPoint();
  g_readingRun.pageFile = "SCAN_300.BMP";
  struct Case {
    int projectMode;
    int show;
    int result;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {kDesignMode, 1, 0,
       {std::string("シート右上の“■マーク”を認識できませんので、スキャニングしたイメージの"
                    "位置補正は行いません。") + kAdvice + kPage}},
      {kDesignMode, 0, 0, {}},
      {kOperationMode, 1, -1,
       {std::string("シート右上の“■マーク”を認識できませんので、処理を中断します。") + kAdvice + kPage}},
      {kOperationMode, 0, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.projectMode << " show " << c.show);
    g_currentSheet.projectMode = c.projectMode;
    MessageBoxRecorder boxes;
    EXPECT_EQ(ReportCornerMarks(c.show), c.result);
    EXPECT_EQ(boxes.texts(), c.boxes);
  }
  // Only the check writes the log line: it names the page at its end, with no bracketed page
  // prefix.
  EXPECT_EQ(CheckCornerMarksFound(), -1);
  // Closed before reading, so the log is read as a finished file.
  CloseLog();
  EXPECT_EQ(Log(), "読み取ったイメージを補正するための右上のマーク“■”を認識できません。(SCAN_300.BMP)\r\n");
}

// A page refused for a missing mark is told as it is refused.
TEST_F(MarkChecks, CompensationBySubMode) {
  struct Case {
    const char* what;
    int projectMode, subMode;
    bool topLeftFound;
    int result;
    const char* log;
    bool told;
  };
  // Only the operation run of a stored page shows a box and starts its log line with the page in
  // brackets. The mark-log and align-only runs write the line followed by the run's message and
  // show no box, and align-only returns 1.
  const Case cases[] = {
      {"operation, marks found", kOperationMode, kStoredPageRun, true, 0, "", false},
      {"operation, top-left missing: the page refused", kOperationMode, kStoredPageRun, false, -1,
       "〔SCAN_300.BMP〕読み取ったイメージを補正するための左上のマーク“■”を認識できません。(SCAN_300.BMP)\r\n",
       true},
      {"design, top-left missing", kDesignMode, kStoredPageRun, false, 0, "", false},
      {"mark log", kOperationMode, kMarkLogRun, false, -1,
       "読み取ったイメージを補正するための左上のマーク“■”を認識できません。(SCAN_300.BMP)\r\nsheet 7\r\n", false},
      {"align only", kDesignMode, kAlignOnlyRun, false, 1,
       "読み取ったイメージを補正するための左上のマーク“■”を認識できません。(SCAN_300.BMP)\r\nsheet 7\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed per case: the case before may have cleared the top-left mark and written to the log.
    Reset();
    g_currentSheet.projectMode = c.projectMode;
    g_readingRun.subMode = c.subMode;
    g_readingRun.message = "sheet 7";
    g_readingRun.pageFile = "SCAN_300.BMP";
    if (!c.topLeftFound) g_cornerMarks.topLeft = MarkPoint();
    MessageBoxRecorder boxes;
    EXPECT_EQ(ComputeImageCompensation(), c.result);
    const std::vector<std::string> told = {std::string("シート左上の“■マーク”を認識できませんので、処理を中断します。") +
                                           kAdvice + kPage};
    EXPECT_EQ(boxes.texts(), c.told ? told : std::vector<std::string>{});
    // Compensation is checked only when the page may be read. With the top-left mark missing in
    // design mode, the page is read uncompensated: no shift and ratio 1.0.
    if (c.result == 0) {
      const ImageCompensation& got = CurrentCompensation();
      EXPECT_EQ(got.shiftX, c.topLeftFound ? 10 : 0);
      EXPECT_EQ(got.shiftY, c.topLeftFound ? -5 : 0);
      EXPECT_DOUBLE_EQ(got.widthRatio, c.topLeftFound ? 2248.0 / 2243 : 1.0);
    }
    CloseLog();
    EXPECT_EQ(Log(), c.log);
  }
}

}  // namespace
