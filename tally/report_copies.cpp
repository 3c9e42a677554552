// Copies of a printer job that the program makes itself: the print dialog
// hands the copies to the program whenever the printer does not make them,
// and a job is drawn once. While copies are asked for, each page is drawn
// into a recording of the printer's own page (an enhanced metafile whose
// reference is the printer DC, so measures and resolutions are the
// printer's) and played onto the printer as often as asked: each page
// straight after it is drawn, or, collated, the whole document over again
// when the job ends. A collated job keeps its pages until then.
#include <vector>

#include "foundation/test_hooks.h"
#include "tally/report_internal.h"
#include "tally/report_printer.h"

namespace {

struct RecordedCopies {
  int count = 1;
  bool collate = false;
  HDC printer = nullptr;       // the job's printer DC while a page records
  std::vector<HENHMETAFILE> pages;  // collated pages waiting for the end
};
RecordedCopies g_copies;

// What drawing has set on one DC and the next goes on with: colours,
// modes, the selected pen, brush and font.
void CopyDrawingState(HDC from, HDC to) {
  SetTextColor(to, GetTextColor(from));
  SetBkColor(to, GetBkColor(from));
  SetBkMode(to, GetBkMode(from));
  SetTextAlign(to, GetTextAlign(from));
  SetPolyFillMode(to, GetPolyFillMode(from));
  SetStretchBltMode(to, GetStretchBltMode(from));
  SetROP2(to, GetROP2(from));
  SelectObject(to, GetCurrentObject(from, OBJ_PEN));
  SelectObject(to, GetCurrentObject(from, OBJ_BRUSH));
  SelectObject(to, GetCurrentObject(from, OBJ_FONT));
}

// Leaves `dc` holding no object of the report's: a pen, brush or font the
// drawing deletes is selected in one DC only.
void SelectStockObjects(HDC dc) {
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

// One recorded page on the printer, in the printer's own pixels. 0, or -1
// when the spooler refused the page.
int PlayPage(HDC printer, HENHMETAFILE page) {
  if (StartPrinterPage(printer) <= 0) return -1;
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(page, sizeof header, &header);
  // The frame was the printer's page in hundredths of a millimetre; as
  // pixels of the recording it is the printable area pixel for pixel.
  const RECT whole{0, 0,
                   MulDiv(header.rclFrame.right, header.szlDevice.cx, header.szlMillimeters.cx * 100),
                   MulDiv(header.rclFrame.bottom, header.szlDevice.cy, header.szlMillimeters.cy * 100)};
  const int saved = SaveDC(printer);
  SetMapMode(printer, MM_TEXT);
  SetWindowOrgEx(printer, 0, 0, nullptr);
  SetViewportOrgEx(printer, 0, 0, nullptr);
  PlayEnhMetaFile(printer, page, &whole);
  RestoreDC(printer, saved);
  return EndPage(printer) > 0 ? 0 : -1;
}

void DeletePages() {
  for (HENHMETAFILE page : g_copies.pages) DeleteEnhMetaFile(page);
  g_copies.pages.clear();
}

// Ends the recording DC of the open page: the printer DC is the report DC
// again, with the state the page's drawing left. The page, or null.
HENHMETAFILE CloseRecording() {
  ReportOutputContext& r = g_reportOutput;
  if (!g_copies.printer) return nullptr;
  HDC recording = r.dc;
  r.dc = g_copies.printer;
  g_copies.printer = nullptr;
  CopyDrawingState(recording, r.dc);
  SelectStockObjects(recording);
  return CloseEnhMetaFile(recording);
}

}  // namespace

void BeginReportCopies(const PrintCopies& copies) {
  DeletePages();
  g_copies.count = copies.count > 1 ? copies.count : 1;
  g_copies.collate = copies.collate;
  g_copies.printer = nullptr;
}

bool ReportRecordsCopies() { return g_reportOutput.mode == kReportPrinter && g_copies.count > 1; }

int BeginRecordedPage() {
  ReportOutputContext& r = g_reportOutput;
  HDC printer = r.dc;
  const RECT frame{0, 0, GetDeviceCaps(printer, HORZSIZE) * 100, GetDeviceCaps(printer, VERTSIZE) * 100};
  HDC recording = CreateEnhMetaFileA(printer, nullptr, &frame, nullptr);
  if (!recording) return -1;
  CopyDrawingState(printer, recording);
  SelectStockObjects(printer);
  g_copies.printer = printer;
  r.dc = recording;
  return 0;
}

int EndRecordedPage() {
  HENHMETAFILE page = CloseRecording();
  if (!page) return -1;
  if (g_copies.collate) {
    g_copies.pages.push_back(page);
    return 0;
  }
  int rc = 0;
  for (int copy = 0; copy < g_copies.count && rc == 0; ++copy) rc = PlayPage(g_reportOutput.dc, page);
  DeleteEnhMetaFile(page);
  return rc;
}

int PlayCollatedCopies() {
  int rc = 0;
  for (int copy = 0; copy < g_copies.count && rc == 0; ++copy) {
    for (size_t k = 0; k < g_copies.pages.size() && rc == 0; ++k) {
      rc = PlayPage(g_reportOutput.dc, g_copies.pages[k]);
    }
  }
  DeletePages();
  return rc;
}

void DropRecordedPages() {
  if (HENHMETAFILE page = CloseRecording()) DeleteEnhMetaFile(page);
  DeletePages();
}
