// Whether a page may be read with the marks it shows, and its compensation.
// A mark the compensation mode uses that is missing on the page (registered
// for the sheet, or printed where no position is registered yet) stops the
// sheet in operation, with its message naming the page; in design and test
// reading the page is read without compensation after a message. A page
// with no marks at all (a blank page, a back side in the stack) is such a
// page, and one whose image ends before a needed mark (a scan area smaller
// than the sheet's paper) is told as such.
#include <cstdio>
#include <string>

#include "designer/sheet_canvas.h"
#include "designer/sheet_settings.h"
#include "foundation/files.h"
#include "foundation/msgbox.h"
#include "reading/reading.h"

namespace {

constexpr char kCaption[] = "";

// Whether the needed mark `missing` stands where the page's image ends: a
// scan area smaller than the sheet's paper, not a lost mark.
bool BeyondImage(MissingMark missing) {
  return MarkBeyondImage(missing, g_cornerMarks, CurrentReferences(), CurrentScanArea(),
                         g_markSearchParameters.markSize);
}

// The error log's line of a missing mark, naming the page as its message
// does.
std::string MissingMarkLine(MissingMark missing) {
  if (missing == MissingMark::kNone) return "";
  const char* corner = missing == MissingMark::kTopLeft    ? "左上"
                       : missing == MissingMark::kTopRight ? "右上"
                                                           : "左下";
  const std::string page = PageName();
  return std::string("読み取ったイメージを補正するための") + corner +
         (BeyondImage(missing) ? "のマーク“■”が、イメージの外にあります。"
                               : "のマーク“■”を認識できません。") +
         (page.empty() ? "" : "(" + page + ")") + "\n";
}

const char* CornerHeading(MissingMark missing) {
  switch (missing) {
    case MissingMark::kTopLeft: return "シート左上の%s";
    case MissingMark::kTopRight: return "シート右上の%s";
    default: return "シート左下の%s";
  }
}

void WriteErrorLog(const char* format, const char* text) {
  if (g_resultLogs.err != INVALID_HANDLE_VALUE) WriteTextCrLf(g_resultLogs.err, format, text);
}

MissingMark MissingMarkOfPage() {
  return FindMissingMark(g_sheetSettings.compensationMode, g_cornerMarks, CurrentReferences());
}

// The message of a missing mark: in operation the sheet is not read, in
// design it is read without compensation. It names the page, and a mark
// the image ends before is told as lying outside it.
void ShowCornerMarkMessage(MissingMark missing, bool operation) {
  std::string text;
  if (BeyondImage(missing)) {
    const ScanArea image = CurrentScanArea();
    char lead[256];
    std::snprintf(lead, sizeof lead, "“■マーク”がイメージ（%d×%dドット）の外にありますので、%s\n\n", image.width,
                  image.height,
                  operation ? "処理を中断します。" : "スキャニングしたイメージの位置補正は行いません。");
    text = lead + ScanAreaAdvice();
  } else {
    text = std::string(operation ? "“■マーク”を認識できませんので、処理を中断します。"
                                 : "“■マーク”を認識できませんので、スキャニングしたイメージの"
                                   "位置補正は行いません。") +
           "\n\nシートが傾いて給紙されていないか、または、補正マークが「まだら模様」になっていないか"
           "確認してください。\nシート上の補正マークがくっきり写っていない場合は、「プリンタ」の問題"
           "が考えられます。\nシートの印刷に問題がない場合は、「スキャナ」の設定または精度に問題が"
           "ある可能性があります。";
  }
  const std::string page = PageName();
  const std::string shown = page.empty() ? text : text + "\n(" + page + ")";
  ShowWorkbenchMessage(kCaption, CornerHeading(missing), shown.c_str());
}

}  // namespace

std::string PageName() {
  const ReadingRun& run = g_readingRun;
  const bool paired = run.scanType == kScanPaired;
  const int side = paired && (run.currentSide == 1 || run.currentSide == 2) ? run.currentSide : 0;
  if (!run.pageSources[side].empty()) return run.pageSources[side];
  if (run.pageNumber > 0) {
    // Both sides of a paired sheet are read once its second page came.
    const int page = side == 1 ? run.pageNumber - 1 : run.pageNumber;
    char name[32];
    std::snprintf(name, sizeof name, "%dページ目", page);
    return name;
  }
  return run.pageFile;
}

void RefuseSheet(const char* cause) {
  ReadingRun& run = g_readingRun;
  // Whenever the refusal comes (a page refused as the scanner hands it
  // over is never read), the canvas keeps nothing of another sheet, also
  // behind the message that tells of it.
  ClearFieldResults();
  RepaintSheetCanvas();
  ++run.refusedSheets;
  run.refusedPages += run.scanType == kScanPaired && run.currentSide == 2 ? 2 : 1;
  if (g_resultLogs.err == INVALID_HANDLE_VALUE) return;
  if (run.pageNumber > 0 && run.scanType == kScanPaired) {
    WriteTextCrLf(g_resultLogs.err, "〔%d・%dページ目〕%s", run.pageNumber - 1, run.pageNumber, cause);
  } else if (run.pageNumber > 0) {
    WriteTextCrLf(g_resultLogs.err, "〔%dページ目〕%s", run.pageNumber, cause);
  } else {
    WriteTextCrLf(g_resultLogs.err, "〔%s〕%s", PageName().c_str(), cause);
  }
}

int CheckCornerMarksFound() {
  const MissingMark missing = MissingMarkOfPage();
  if (missing == MissingMark::kNone) return 0;
  WriteErrorLog("%s", MissingMarkLine(missing).c_str());
  return -1;
}

int ReportCornerMarks(int show) {
  const MissingMark missing = MissingMarkOfPage();
  if (missing == MissingMark::kNone) return 0;
  const bool operation = g_currentSheet.projectMode == kOperationMode;
  if (show == 1) ShowCornerMarkMessage(missing, operation);
  return operation ? -1 : 0;
}

int ComputeImageCompensation() {
  const int mode = g_sheetSettings.compensationMode;
  if (mode == 0) return 0;
  ReadingRun& run = g_readingRun;
  bool marksFailed = false;
  if (run.subMode == kMarkLogRun) {
    if (CheckCornerMarksFound() != 0) {
      WriteErrorLog("%s\n", run.message.c_str());
      return -1;
    }
  } else if (run.subMode == kAlignOnlyRun) {
    ShowRunMessage(run.message.c_str());
    if (CheckCornerMarksFound() != 0) {
      WriteErrorLog("%s\n", run.message.c_str());
      marksFailed = true;
    }
  }
  if (run.subMode != kMarkLogRun && ReportCornerMarks(0) != 0) {
    // Told as the sheet is refused, whichever way its page came (the
    // scanner, a dropped file): the run stops at it.
    const MissingMark missing = MissingMarkOfPage();
    RefuseSheet(MissingMarkLine(missing).c_str());
    ShowCornerMarkMessage(missing, true);
    return -1;
  }
  if (marksFailed) return 1;
  CurrentCompensation() =
      ComputeCompensationValues(mode, g_cornerMarks, CurrentReferences(), CurrentCompensation());
  return 0;
}
