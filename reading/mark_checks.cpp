// Whether a page may be read with the marks it shows, and its compensation.
// A mark the compensation mode uses, registered for the sheet and missing on
// the page stops the sheet in operation; in design and test reading the page
// is read without compensation after a message.
#include <cstdio>
#include <string>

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

std::string MissingMarkLine(MissingMark missing) {
  if (missing == MissingMark::kNone) return "";
  const char* corner = missing == MissingMark::kTopLeft    ? "左上"
                       : missing == MissingMark::kTopRight ? "右上"
                                                           : "左下";
  return std::string("読み取ったイメージを補正するための") + corner +
         (BeyondImage(missing) ? "のマーク“■”が、イメージの外にあります。\n"
                               : "のマーク“■”を認識できません。\n");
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

}  // namespace

void RefuseSheet(const char* cause) {
  ReadingRun& run = g_readingRun;
  // Whenever the refusal comes (a page refused as the scanner hands it
  // over is never read), the canvas keeps nothing of another sheet.
  ClearFieldResults();
  ++run.refusedSheets;
  run.refusedPages += run.scanType == kScanPaired && run.currentSide == 2 ? 2 : 1;
  if (g_resultLogs.err == INVALID_HANDLE_VALUE) return;
  if (run.pageNumber > 0 && run.scanType == kScanPaired) {
    WriteTextCrLf(g_resultLogs.err, "〔%d・%dページ目〕%s", run.pageNumber - 1, run.pageNumber, cause);
  } else if (run.pageNumber > 0) {
    WriteTextCrLf(g_resultLogs.err, "〔%dページ目〕%s", run.pageNumber, cause);
  } else {
    WriteTextCrLf(g_resultLogs.err, "〔%s〕%s", run.pageFile.c_str(), cause);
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
  if (show == 1 && BeyondImage(missing)) {
    const ScanArea image = CurrentScanArea();
    char text[1024];
    std::snprintf(text, sizeof text, "“■マーク”がイメージ（%d×%dドット）の外にありますので、%s\n\n%s\n(%s)",
                  image.width, image.height,
                  operation ? "処理を中断します。" : "スキャニングしたイメージの位置補正は行いません。",
                  ScanAreaAdvice().c_str(), RefusedPageName().c_str());
    ShowWorkbenchMessage(kCaption, CornerHeading(missing), text);
  } else if (show == 1) {
    const char* advice =
        "\n\nシートが傾いて給紙されていないか、または、補正マークが「まだら模様」になっていないか"
        "確認してください。\nシート上の補正マークがくっきり写っていない場合は、「プリンタ」の問題"
        "が考えられます。\nシートの印刷に問題がない場合は、「スキャナ」の設定または精度に問題が"
        "ある可能性があります。";
    const std::string text =
        std::string(operation ? "“■マーク”を認識できませんので、処理を中断します。"
                              : "“■マーク”を認識できませんので、スキャニングしたイメージの"
                                "位置補正は行いません。") +
        advice;
    ShowWorkbenchMessage(kCaption, CornerHeading(missing), text.c_str());
  }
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
    RefuseSheet(MissingMarkLine(MissingMarkOfPage()).c_str());
    return -1;
  }
  if (marksFailed) return 1;
  CurrentCompensation() =
      ComputeCompensationValues(mode, g_cornerMarks, CurrentReferences(), CurrentCompensation());
  return 0;
}
