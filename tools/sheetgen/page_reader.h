// Generated pages read in memory the way the reading run reads a scanned
// page: specks erased, marks searched, the page turned straight (or round)
// and searched again, compensated against the reference marks and every
// check field measured. The benchmarks and the tests of the generator use
// it; the run itself goes through files and the imaging library.
#pragma once

#include <string>
#include <vector>

#include "reading/sheet_core.h"
#include "tools/sheetgen/sheet_generator.h"

// A generated page as a loaded sheet image (black first, as scanners write).
SheetImage SheetImageFromGenerated(const GeneratedSheet& sheet);
// The same into `image`, on the memory of the page it held.
void SheetImageFromGenerated(const GeneratedSheet& sheet, SheetImage* image);

// The box reader's view of a field row, as the sheet canvas builds it.
SheetFieldSpec FieldSpecFromRow(const SheetFieldRow& row);
// The fields a row puts on the sheet, as the sheet canvas unrolls them:
// the row's own, or for a row repeated down the sheet (配列開始 and more
// than one of 配列個数, not a grid of choices) each copy, a box and
// 配列行間 lower than the one before, named by its number ("Q01", "Q100").
std::vector<SheetFieldSpec> FieldSpecsFromRow(const SheetFieldRow& row);
// The grid scale of a side at a resolution.
SheetScale SheetScaleFor(const SheetPaperRow& paper, int dpi);

struct PageReading {
  bool read = false;             // false: a needed mark was missing, or a field
                                 // lay beyond the image (`offImage`), stood
                                 // off its boxes (`offField`) or off the
                                 // place its page's scale gives its
                                 // outlines (`offPrint`), or a box of it
                                 // may hold an erased fill's crumbs
                                 // (`rubbedOut`), or a one-mark page's
                                 // lines showed it turned (`turnedOff`)
  MissingMark missing = MissingMark::kNone;
  bool markBeyondImage = false;  // the missing mark stands where the image ends
  std::string offImage;          // the field the run refuses the page for: a
                                 // box of it lies beyond the page's image
  std::string offField;          // the field the run refuses the page for: it
                                 // does not follow the page's scale
  std::string offPrint;          // the field the run refuses the page for: its
                                 // outlines stand off where the scale they
                                 // showed puts them
  std::string rubbedOut;         // the field the run refuses the page for: a
                                 // box of it read marked may hold no more
                                 // than an erased fill's crumbs
  int rubbedOutBox = -1;         // that box, from 0
  std::string turnedOff;         // the field the run refuses the page for: the
                                 // turn its rows' lines show moves its boxes
                                 // off their place (a page of one mark)
  double turnDegrees = 0;        // that turn
  PageScale scale;               // along the axes the marks leave open
  double tilt = 0;
  int turnedHundredths = 0;      // how far the page was turned
  ImageCompensation compensation;
  std::vector<std::string> marks;  // "1" or " " a box, field by field
  std::vector<std::vector<int>> densities;  // their densities in per mille
  // The boxes measured, field by field, on the page as turned straight:
  // where recognised characters of a write-in field would come from.
  std::vector<std::vector<BoxRect>> boxes;
  std::vector<GlassStreak> streaks;  // cleared from the page before its fields

  // Refused with a message that names what the page lacks or cannot
  // follow (a field or mark beyond its image, a field off its scale or off
  // its print, a field a turn moves) or cannot tell (a box of crumbs), not
  // for a mark it lost.
  bool RefusedWithMessage() const {
    return !offImage.empty() || !offField.empty() || !offPrint.empty() || !rubbedOut.empty() ||
           !turnedOff.empty() || markBeyondImage;
  }
};

// Reads `page` (changed on the way: specks erased, turned) against the
// references registered for it, its scale along the axes its marks leave
// open taken from what it shows, as the run takes it; `fields` in the order
// of the result.
// `pairedSide` 1 or 2 reads it as that side of a two-sided operation scan,
// whose marks must agree with the side's printing. `placedAt`, where given,
// is taken for the scale the page shows (a wrong one, to see what refuses
// the page).
PageReading ReadPageInMemory(SheetImage* page, const SheetPaperRow& paper,
                             const ReferenceMarks& references,
                             const std::vector<SheetFieldSpec>& fields, int pairedSide = 0,
                             const PageScale* placedAt = nullptr);

// Reads a generated page as ReadPageInMemory reads its image, the image
// drawn on the memory of the one read before on the thread: tests reading
// page after page need no fresh memory for each.
PageReading ReadGeneratedPage(const GeneratedSheet& generated, const SheetPaperRow& paper,
                              const ReferenceMarks& references,
                              const std::vector<SheetFieldSpec>& fields, int pairedSide = 0,
                              const PageScale* placedAt = nullptr);

// The references a clean page of the definition registers: its marks as
// the mark search finds them, and the paper's grid scale. With
// `printedPage`, the page the program printed is registered instead.
ReferenceMarks RegisterCleanPage(const SheetDefinition& definition, const std::string& side,
                                 int dpi, const GeneratedSheet* printedPage = nullptr);
// The references of a side with no position registered yet, as the run
// loads them: none registered, the places where the paper prints its marks,
// and the paper's grid scale.
ReferenceMarks UnregisteredReferences(const SheetPaperRow& paper, int dpi);
// The MUPA_HMK row of those references: what the designer stores when it
// registers a clean page of the side at `dpi` (or `printedPage`).
SheetMarkRow RegisteredMarkRow(const SheetDefinition& definition, const std::string& side,
                               int dpi, const GeneratedSheet* printedPage = nullptr);
// Gives `definition` the key "ID" of four characters, and the marks of
// `side` registered at each of `dpis`.
void AddIdKeyAndMarks(SheetDefinition* definition, const std::vector<int>& dpis,
                      const std::string& side = "0001");
