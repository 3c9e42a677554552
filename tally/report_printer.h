// The printer side of a report job (report_printer.cpp): the default
// printer, the print dialog and the abort dialog with its message pump.
#pragma once

#include <windows.h>

#include <string>

// DC of the default printer of the profile ("windows", "device"), created
// without a dialog; its name goes to `printerName`. Null after a message
// when there is no default printer or its DC cannot be created.
HDC CreateDefaultPrinterDC(std::string* printerName);
// The copies a job makes itself: as many as the print dialog asked for and
// the printer does not make, all pages in turn (collated) or each page
// repeated.
struct PrintCopies {
  int count = 1;
  bool collate = false;
};

// DC of the printer chosen in the print dialog, with the context's paper
// and orientation (none for kind "R"); the chosen printer's name goes to
// `printerName`, the copies the program makes to `copies`. Null when the
// user cancelled (no message) or after a message when the dialog failed.
HDC RunPrintDialog(char kindLetter, std::string* printerName, PrintCopies* copies);

// Copies of a printer job (report_copies.cpp). A job that makes copies
// draws each page on a recording of the printer's page, which the report
// DC is while the page is open.
// The copies of the job being opened (none left of the previous job).
void BeginReportCopies(const PrintCopies& copies);
// Whether the open printer job records its pages.
bool ReportRecordsCopies();
// Opens the recording of a page on the report DC. 0, or -1 when it cannot
// be made.
int BeginRecordedPage();
// Closes the page's recording (the printer DC is the report DC again) and,
// unless collated, prints its copies. 0, or -1 when the spooler refused a
// page.
int EndRecordedPage();
// Prints the collated copies of every recorded page, one whole document
// after another, and forgets the pages. 0, or -1 when the spooler refused a
// page.
int PlayCollatedCopies();
// Forgets the open recording and the recorded pages (an aborted job).
void DropRecordedPages();

// The modeless abort dialog "印  刷  処  理" owned by the context's owner
// window; its button sets the context's aborted flag.
void OpenAbortDialog();
// Destroys the abort dialog if it is still there.
void CloseAbortDialog();
// Handles waiting messages (the abort dialog's first) until the job is
// aborted or none is left.
void PumpAbortDialogMessages();
// Abort procedure of the printer DC: pumps and says whether to go on.
BOOL CALLBACK ReportAbortProc(HDC dc, int error);
// Lets the next printer job be stopped between pages (sheet printing): it
// shows the abort dialog although it was begun directly, and the dialog's
// button only asks it to stop, so the pages ended before are kept and
// printed when the job ends.
void OfferStopBetweenPages();
// 1 when the user asked such a job to stop (waiting messages are handled
// first), else 0.
int PrintJobStopRequested();
// Whether the next printer job was offered to be stopped between pages.
bool StopBetweenPagesOffered();
// Ends the offer as its job ends.
void EndStopBetweenPagesOffer();
