// The margins and scale ratio blank sheets are printed with: two sets in
// the MUPA_PAP row "0001", set 1 (左側余白１, 上部余白１, 割合１) for
// printers and set 2 for PDF output, chosen by ＰＤＦ出力. The print window
// edits them; the workbench shows the set in use beside its message line.
#pragma once

#include <string>

struct PrintMarginSet {
  int left = 0, top = 0, ratio = 0;
};
struct PrintMarginSets {
  PrintMarginSet printer, pdf;
  int pdfOutput = 0;  // 1: the PDF set is shown and used
};
// The set shown and printed with for `pdf`, its ratio defaulted when 0 or
// less (100 for printers, 103 for PDF).
PrintMarginSet ShownMarginSet(const PrintMarginSets& sets, bool pdf);
// "ＰＤＦ出力 左側:%d 上部:%d 割合:%d％" or "プリンタ出力 ...": the set in use.
std::string PrintMarginsText(const PrintMarginSets& sets);

// Both sets from the current row of a MUPA_PAP slot (Windows build).
PrintMarginSets ReadPrintMarginSets(int paperSlot);
// Shows the set in use in the workbench's field NIMSG (empty without the
// paper row of "0001").
void ShowPrintMargins();
