// The reading run's steps on a page in memory, for benchmarks and tests.
#include "tools/sheetgen/page_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/component_eraser.h"
#include "reading/page_turn.h"
#include "reading/print_check.h"

namespace {

// Sheet dots a millimetre, as the sheet canvas lays a sheet out.
constexpr int kGridDotsPerMm = 4;

// Maps the row's edit word to the one-letter edit code the box reader takes; five words have their
// own letter, and any other word gives 'L'.
char EditLetterFromWord(const std::string& word) {
  if (word == "０埋") return 'Z';
  if (word == "Ｂ除") return 'D';
  if (word == "右詰") return 'R';
  if (word == "ﾁｪｯｸ") return 'C';
  if (word == "BMAP") return 'I';
  return 'L';
}

// Clears g_markSearchSettings before filling it, so no setting left by an earlier paper or side
// carries over. Both callers here call this just before FindCorrectionMarks, so the mark search
// runs with this side's settings.
void UseSearchSettingsOf(const SheetPaperRow& paper, const ReferenceMarks& references) {
  g_markSearchSettings = {};
  g_markSearchSettings.compensationMode = paper.compensationMode;
  g_markSearchSettings.bottomMarkDrop = BottomMarkDrop(references);
}

// Turns the page by `hundredths` of a degree anticlockwise, as the run
// turns its page file.
void TurnPage(SheetImage* page, int hundredths) {
  SheetImage turned;
  TurnSheetImage(*page, hundredths, &turned);
  GiveBackPixelBuffer(std::move(page->pixels));
  *page = std::move(turned);
  // Re-points the bitmap at the buffer the page now owns, so bits never refers to the buffer just
  // given back.
  page->bitmap.bits = page->pixels.data();
}

// Eight pixels of a byte each (black not 0), the first in the lowest byte,
// as the bits of one byte, set for black, the first the highest.
uint8_t BitsOfEight(uint64_t eight) {
  // Worked bytes: 0x01 gives 0x01 + 0x7F = 0x80, which sets bit 7; 0x80 brings its own bit 7
  // through the OR; only 0x00 gives 0x7F and leaves it clear. So eight black pixels give 0xFF, and
  // only the first black gives 0x80.
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  // 1 in each byte not 0 (no carry leaves a byte) ...
  const uint64_t black = (((eight & kLow7) + kLow7) | eight) >> 7 & 0x0101010101010101ull;
  // ... whose pixel k the multiplier moves to bit 7 - k of the top byte,
  // where no two meet and nothing carries.
  return static_cast<uint8_t>(black * 0x8040201008040201ull >> 56);
}

// The registration squares the side's paper prints, in millimetres.
std::vector<RegistrationSquare> PrintedSquares(const SheetPaperRow& paper) {
  int widthMm = 0, heightMm = 0;
  PaperSizeMm(paper, &widthMm, &heightMm);
  // A zero margin stays 0 rather than becoming 2; a set one grows by 2, e.g. markMarginX 5 is
  // passed as 7.
  return RegistrationSquares(paper.compensationMode, widthMm, heightMm,
                             paper.markMarginX ? paper.markMarginX + 2 : 0,
                             paper.markMarginY ? paper.markMarginY + 2 : 0, false);
}

}  // namespace

SheetImage SheetImageFromGenerated(const GeneratedSheet& sheet) {
  SheetImage image;
  SheetImageFromGenerated(sheet, &image);
  return image;
}

void SheetImageFromGenerated(const GeneratedSheet& sheet, SheetImage* into) {
  SheetImage& image = *into;
  image.fileWidth = sheet.width;
  SheetBitmap& b = image.bitmap;
  // The width is rounded up to a multiple of 32 pixels, so each line is whole 32-bit words: a
  // 2481-pixel sheet gives 2496 and bytesPerLine 312.
  b.width = static_cast<int16_t>((sheet.width + 31) / 32 * 32);
  b.height = static_cast<int16_t>(sheet.height);
  b.bytesPerLine = static_cast<int16_t>(b.width / 8);
  b.dpi = static_cast<int16_t>(sheet.dpi);
  b.polarity = 0;
  // Black pixels come out as cleared bits (the ~ below), so starting every byte at 0xFF leaves the
  // padding past the sheet's width white.
  image.pixels.assign(static_cast<std::size_t>(b.bytesPerLine) * sheet.height, 0xFF);
  // Taken only after assign, which may move the buffer.
  b.bits = image.pixels.data();
  // E.g. width 2481 gives 310 whole bytes, with one pixel left for the tail byte.
  const int whole = sheet.width / 8;  // bytes of eight pixels on the page
  for (int y = 0; y < sheet.height; ++y) {
    const uint8_t* black = sheet.black.data() + static_cast<std::size_t>(y) * sheet.width;
    uint8_t* row = b.bits + static_cast<std::size_t>(y) * b.bytesPerLine;
    for (int k = 0; k < whole; ++k) {
      uint64_t eight;
      // memcpy reads the eight pixel bytes whatever their alignment; on a little-endian host the
      // first pixel lands in the lowest byte, as BitsOfEight takes it.
      std::memcpy(&eight, black + 8 * k, sizeof eight);
      row[k] = static_cast<uint8_t>(~BitsOfEight(eight));
    }
    // Only the width % 8 leftover pixels are copied, and the rest of the eight stay 0, so they
    // come out white. With 2481 pixels, one byte is copied and row[310] is written.
    if (whole * 8 < sheet.width) {
      uint64_t eight = 0;  // the pixels past the page's edge white
      std::memcpy(&eight, black + 8 * whole, static_cast<std::size_t>(sheet.width - 8 * whole));
      row[whole] = static_cast<uint8_t>(~BitsOfEight(eight));
    }
  }
}

// Copies the row's place, box size, count and gap as they stand, and turns its words into the
// reader's letters and codes. Threshold, shape and array settings are set only for check rows,
// decimals only for the others.
SheetFieldSpec FieldSpecFromRow(const SheetFieldRow& row) {
  SheetFieldSpec spec;
  spec.name = row.name;
  spec.editLetter = EditLetterFromWord(row.edit);
  // Two type words give 'F' and 'Z'; every other type, the two grid types included, gives 'X'.
  spec.inputLetter = row.type == "一括" ? 'F' : row.type == "全長" ? 'Z' : 'X';
  spec.typeMask = row.mask;
  spec.column = row.x;
  spec.row = row.y;
  spec.boxWidth = row.boxWidth;
  spec.boxHeight = row.boxHeight;
  spec.boxCount = row.count;
  spec.pitch = row.gap;
  spec.markType = row.markType;
  // Two char-type words give 2 and 3; any other gives 1.
  spec.checkKind = row.charType == "数値" ? 2 : row.charType == "ﾌﾗｸﾞ" ? 3 : 1;
  spec.condition = row.condition;
  spec.codePattern = row.overlay;
  if (row.IsCheck()) {
    // A threshold of 0 falls back to 10.
    spec.threshold = row.threshold == 0 ? 10 : row.threshold;
    spec.boxShape = row.shape == "Ｍ" ? 23 : row.shape == "Ｃ" ? 24 : 0;
    // arrayDirection is nonzero only for the two grid types; at 0 the arrayRows and rowStep keep
    // their defaults.
    spec.arrayDirection = row.type == "Ｘ" ? 2 : row.type == "Ｙ" ? 3 : 0;
    if (spec.arrayDirection && row.arrayCount >= 1) {
      // arrayRows is capped at the box count, e.g. arrayCount 5 with count 3 gives 3.
      spec.arrayRows = row.arrayCount < row.count ? row.arrayCount : row.count;
      spec.rowStep = row.arrayGap;
    }
  } else {
    spec.boxShape = 20;
    spec.decimals = row.decimals;
  }
  return spec;
}

std::vector<SheetFieldSpec> FieldSpecsFromRow(const SheetFieldRow& row) {
  const SheetFieldSpec spec = FieldSpecFromRow(row);
  const bool grid = row.type == "Ｘ" || row.type == "Ｙ";
  // One spec comes back when the row is a grid (its array settings already sit in that spec), has
  // no first member number, or repeats fewer than two times.
  if (grid || row.firstMember < 0 || row.arrayCount < 2) return {spec};
  std::vector<SheetFieldSpec> members;
  for (int k = 0; k < row.arrayCount; ++k) {
    const int number = row.firstMember + k;
    char name[96];
    // Numbers below 100 get two digits, others three: name Q with number 7 gives "Q07", and with
    // 100 gives "Q100".
    std::snprintf(name, sizeof name, number < 100 ? "%s%02d" : "%s%03d", row.name.c_str(), number);
    SheetFieldSpec member = spec;
    member.name = name;
    // Each copy sits lower by box height plus gap, in millimetres times 4 grid dots: boxHeight 5
    // and arrayGap 3 put copy k = 2 at y + 64.
    member.row = row.y + (row.boxHeight + row.arrayGap) * kGridDotsPerMm * k;
    members.push_back(std::move(member));
  }
  return members;
}

SheetScale SheetScaleFor(const SheetPaperRow& paper, int dpi) {
  // The dpi picks one of the paper's three ratios: 300 the second, 400 the third, and any other
  // (200 included) the first.
  const int code = dpi == 300 ? 2 : dpi == 400 ? 3 : 1;
  return {DotsPerUnit(paper.ratioX[code - 1], dpi), DotsPerUnit(paper.ratioY[code - 1], dpi),
          paper.gridShiftX, paper.gridShiftY, 4};
}

namespace {

// The FNV-1a hash of a page's pixels, which names the page in a dump.
uint64_t PageHash(const SheetImage& page) {
  uint64_t hash = 1469598103934665603ull;
  // Every byte of the buffer is hashed, the padding past the width included.
  for (uint8_t byte : page.pixels) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// Appends a line of what was read of a page to the file that
// SHEETDESK_READING_DUMP names (nothing when unset): its hash, the
// outcome, the scale and turn, and every field's marks, densities and
// boxes. Two builds that dump the same lines for the same pages read
// them alike, box for box.
void DumpReading(uint64_t pageHash, const PageReading& read) {
  const char* path = std::getenv("SHEETDESK_READING_DUMP");
  // The dump is skipped when the variable is unset or set to nothing.
  if (!path || !*path) return;
  // A page refused for a missing mark returns before marks is sized, so its line ends after the
  // turn, with no field parts.
  std::string line = std::to_string(pageHash) + " read " + std::to_string(read.read) +
                     " missing " + std::to_string(static_cast<int>(read.missing)) + " beyond " +
                     std::to_string(read.markBeyondImage) + " off '" + read.offImage + "' '" +
                     read.offField + "' scale " + std::to_string(read.scale.x.placed) + " " +
                     std::to_string(read.scale.y.placed) + " turned " +
                     std::to_string(read.turnedHundredths);
  // densities and boxes are indexed by f alongside marks; ReadPage sizes all three together.
  for (std::size_t f = 0; f < read.marks.size(); ++f) {
    line += " | " + read.marks[f] + " :";
    for (int d : read.densities[f]) line += " " + std::to_string(d);
    for (const BoxRect& b : read.boxes[f]) {
      line += " " + std::to_string(b.left) + "," + std::to_string(b.top) + "," +
              std::to_string(b.right) + "," + std::to_string(b.bottom);
    }
  }
  line += "\n";
  // One write of the whole line, so that jobs appending to one file keep
  // their lines whole.
  if (FILE* out = std::fopen(path, "a")) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fclose(out);
  }
}

// Runs the steps in the run's order. Specks are erased and marks found; for modes 2 and 3 the page
// is turned and searched again. Marks are held to the paired side, the image is unpacked and
// streaks are cleared. A missing mark then ends the reading. Otherwise compensation is computed,
// check fields' outlines are gathered to judge the scale, and fields are read top down. The first
// field off the image, off the scale or off its print refuses the page.
PageReading ReadPage(SheetImage* page, const SheetPaperRow& paper,
                     const ReferenceMarks& references, const std::vector<SheetFieldSpec>& fields,
                     int pairedSide, const PageScale* placedAt) {
  PageReading result;
  SheetBitmap& b = page->bitmap;
  // evidence gathers what JudgePageScale weighs: mode, dpi, image size and turn, paper size, mark
  // size, mark spacing and the outlines collected below.
  PageEvidence evidence;
  evidence.mode = paper.compensationMode;
  evidence.dpi = b.dpi;
  // fileWidth rather than the bitmap width, so the padding up to 32 pixels is not counted as
  // image.
  evidence.image = {page->fileWidth, b.height};
  PaperSizeMm(paper, &evidence.paperWidthMm, &evidence.paperHeightMm);
  const std::vector<RegistrationSquare> squares = PrintedSquares(paper);
  // With no printed squares the mark size is 0; otherwise the first square's size is used.
  evidence.markSizeMm = squares.empty() ? 0 : squares.front().size;
  const int speck = SpeckSizeForNoise(paper.noiseSize, b.dpi);
  // A speck size of 0 or less skips erasing.
  if (speck > 0) {
    SpeckImage pixels{b.width, b.height, b.bytesPerLine, b.polarity == 0, b.bits, b.dpi};
    EraseSpecks(pixels, 0, 0, b.width - 1, b.height - 1, speck, nullptr);
  }
  UseSearchSettingsOf(paper, references);
  FindCorrectionMarks(page->bitmap, 1);
  result.tilt = g_cornerMarks.tilt;
  const int mode = paper.compensationMode;
  // Only modes 2 and 3 turn the page. An upside-down page turns 180 degrees beyond its tilt, e.g.
  // tilt 0.35 gives 180.35, so turnedHundredths is 18035.
  if (mode == 2 || mode == 3) {
    const double angle = g_cornerMarks.upsideDown ? g_cornerMarks.tilt + 180 : g_cornerMarks.tilt;
    if (angle != 0) {
      result.turnedHundredths = static_cast<int>(std::lround(angle * 100));
      TurnPage(page, result.turnedHundredths);
      // The marks are searched again, since the first search found them on the page before the
      // turn.
      FindCorrectionMarks(page->bitmap, 2);
    }
  }
  HoldMarksToSide(&g_cornerMarks, pairedSide, result.turnedHundredths != 0);
  // Unpacking comes after any turn, so it unpacks the turned image.
  UnpackSheetImage(page->bitmap, kUnpackWholeImage);
  SetSheetSpeckSize(speck);
  result.streaks = ClearGlassStreaks(page->bitmap);
  evidence.image.turnedDegrees = result.turnedHundredths / 100.0;
  // On a missing mark, read stays false and no field is measured; only whether that mark stands
  // past the image edge is worked out.
  result.missing = FindMissingMark(mode, g_cornerMarks, references);
  if (result.missing != MissingMark::kNone) {
    result.markBeyondImage = MarkBeyondImage(result.missing, g_cornerMarks, references, evidence.image,
                                             g_markSearchParameters.markSize);
    return result;
  }
  // This is compensation from the marks alone; for modes 1 and 2 it is scaled again once the
  // page's scale is judged.
  result.compensation = ComputeCompensationValues(mode, g_cornerMarks, references, {});
  evidence.marksApart = MarksApart(g_cornerMarks);
  SheetScale scale = SheetScaleFor(paper, page->bitmap.dpi);
  // A registered dots value replaces the paper's; 0 means none was registered.
  scale.dotsX = references.dotsX != 0 ? references.dotsX : scale.dotsX;
  scale.dotsY = references.dotsY != 0 ? references.dotsY : scale.dotsY;
  // From the top of the page down, as the reading run takes them: the
  // outlines' survey samples the boxes in this order too.
  std::vector<std::size_t> order(fields.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // stable_sort keeps fields on the same row in their given order; results stay indexed by each
  // field's place in `fields` through i.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return fields[a].row < fields[b].row; });
  for (std::size_t i : order) {
    const SheetFieldSpec& field = fields[i];
    const FieldBoxLayout layout = ComputeFieldLayout(field, scale, result.compensation);
    // Only laid-out fields with checkFlag 1 and densityKind 3 give outlines to the evidence.
    if (layout.skipped || layout.checkFlag != 1 || layout.densityKind != 3) continue;
    const std::vector<BoxRect> rects = PrintedOutlineRects(layout, field.boxCount, page->bitmap.dpi);
    evidence.outlines.insert(evidence.outlines.end(), rects.begin(), rects.end());
    const std::vector<BoxRect> boxes = OuterFieldBoxes(layout, field.boxCount);
    evidence.boxOutlines.insert(evidence.boxOutlines.end(), boxes.begin(), boxes.end());
  }
  result.scale =
      placedAt ? *placedAt : JudgePageScale(evidence, result.compensation, g_cornerMarks.topLeft);
  // Mode 3 keeps the compensation from the marks alone.
  if (mode == 1 || mode == 2) {
    result.compensation = ScaledCompensation(result.compensation, references, result.scale.x.placed,
                                             result.scale.y.placed);
  }
  // read is set before the fields, so each refusal below only clears it. The vectors are sized to
  // all fields, so a skipped field, or one after a refusal, keeps empty entries.
  result.read = true;
  result.marks.resize(fields.size());
  result.densities.resize(fields.size());
  result.boxes.resize(fields.size());
  RowLineSlopes slopes;
  for (std::size_t i : order) {
    const SheetFieldSpec& field = fields[i];
    // The layout is computed again with the compensation as now scaled, so it can differ from the
    // one used for evidence.
    const FieldBoxLayout layout = ComputeFieldLayout(field, scale, result.compensation);
    if (layout.skipped) continue;
    FieldBoxReading reading = ReadFieldBoxes(layout, field.boxCount, page->bitmap.dpi);
    // A box past the image, allowing the dpi's slack, ends the reading at once; fields lower down
    // stay unread.
    if (!BoxesOnImage(reading.boxes, evidence.image, ImageEdgeSlack(page->bitmap.dpi))) {
      result.read = false;
      result.offImage = field.name;
      return result;
    }
    const FieldPlacing placing{field, scale, result.compensation, references};
    if (FieldStandsOffThePage(result.scale, mode, placing, layout, reading, g_cornerMarks.topLeft,
                              page->bitmap.dpi)) {
      result.read = false;
      result.offField = field.name;
      return result;
    }
    if (FieldLeavesItsPrint(result.scale, mode, layout, field.boxCount, reading.boxes,
                            page->bitmap.dpi)) {
      result.read = false;
      result.offPrint = field.name;
      return result;
    }
    // Only the first field with a rubbed-out box is kept, and reading goes on, so a later field
    // off its place still refuses the page first.
    if (reading.rubbedOutBox >= 0 && result.rubbedOut.empty()) {
      result.rubbedOut = field.name;
      result.rubbedOutBox = reading.rubbedOutBox;
    }
    slopes.AddField(mode, layout, reading.boxes, page->bitmap.dpi);
    result.marks[i] = std::move(reading.value);
    // densities arrives as comma-separated text; atoi reads each number up to its comma, so
    // "12,850,3" gives 12, 850 and 3.
    for (std::size_t at = 0; at < reading.densities.size();) {
      result.densities[i].push_back(std::atoi(reading.densities.c_str() + at));
      const std::size_t comma = reading.densities.find(',', at);
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    result.boxes[i] = std::move(reading.boxes);
  }
  // A page of one mark fed turned is refused at the first field the turn
  // moves off its place, before what its boxes hold is judged.
  if (slopes.Turn(&result.turnDegrees)) {
    // Fields are tried top down, so turnedOff names the highest field the turn moves.
    for (std::size_t i : order) {
      if (TurnMovesBoxes(result.turnDegrees, g_cornerMarks.topLeft, result.boxes[i],
                         page->bitmap.dpi)) {
        result.read = false;
        result.turnedOff = fields[i].name;
        return result;
      }
    }
  }
  // A box of crumbs refuses the page once every field stood on its print.
  if (!result.rubbedOut.empty()) result.read = false;
  return result;
}

}  // namespace

PageReading ReadPageInMemory(SheetImage* page, const SheetPaperRow& paper,
                             const ReferenceMarks& references,
                             const std::vector<SheetFieldSpec>& fields, int pairedSide,
                             const PageScale* placedAt) {
  // The hash is taken before reading, since ReadPage erases specks and may turn the page; with the
  // variable unset it stays 0 and DumpReading writes nothing.
  const uint64_t hash = std::getenv("SHEETDESK_READING_DUMP") ? PageHash(*page) : 0;
  PageReading result = ReadPage(page, paper, references, fields, pairedSide, placedAt);
  DumpReading(hash, result);
  return result;
}

PageReading ReadGeneratedPage(const GeneratedSheet& generated, const SheetPaperRow& paper,
                              const ReferenceMarks& references,
                              const std::vector<SheetFieldSpec>& fields, int pairedSide,
                              const PageScale* placedAt) {
  // One image per thread, so tests reading on several threads never share it.
  thread_local SheetImage image;
  SheetImageFromGenerated(generated, &image);
  return ReadPageInMemory(&image, paper, references, fields, pairedSide, placedAt);
}

// Generates the side's clean page (or the given printed one) and runs the first mark search on it,
// unturned. It stores the three corners found with the paper's grid scale. An unknown side or a
// generator error returns the references as constructed.
ReferenceMarks RegisterCleanPage(const SheetDefinition& definition, const std::string& side,
                                 int dpi, const GeneratedSheet* printedPage) {
  ReferenceMarks references;
  const SheetPaperRow* paper = definition.Paper(side);
  if (!paper) return references;
  SheetRequest request;
  request.side = side;
  request.dpi = dpi;
  request.printedPage = printedPage;
  // Drawn on the memory of the page registered before.
  thread_local GeneratedSheet clean;
  thread_local SheetImage image;
  GenerateSheet(definition, request, &clean);
  if (!clean.error.empty()) return references;
  SheetImageFromGenerated(clean, &image);
  // references are still unfilled here, so the bottom mark drop is worked out from unregistered
  // references.
  UseSearchSettingsOf(*paper, references);
  FindCorrectionMarks(image.bitmap, 1);
  const CornerMarkPositions& m = g_cornerMarks;
  // Three corners are stored: top left, top right and bottom left.
  references.x1 = m.topLeft.x, references.y1 = m.topLeft.y;
  references.x2 = m.topRight.x, references.y2 = m.topRight.y;
  references.x3 = m.bottomLeft.x, references.y3 = m.bottomLeft.y;
  const SheetScale scale = SheetScaleFor(*paper, dpi);
  references.dotsX = scale.dotsX;
  references.dotsY = scale.dotsY;
  references.gridShiftX = paper->gridShiftX;
  references.gridShiftY = paper->gridShiftY;
  return references;
}

// No page is generated: the mark places come from where the paper prints its squares.
ReferenceMarks UnregisteredReferences(const SheetPaperRow& paper, int dpi) {
  ReferenceMarks references;
  const SheetScale scale = SheetScaleFor(paper, dpi);
  references.dotsX = scale.dotsX;
  references.dotsY = scale.dotsY;
  references.gridShiftX = paper.gridShiftX;
  references.gridShiftY = paper.gridShiftY;
  SetPrintedMarkPlaces(paper.compensationMode, PrintedSquares(paper), dpi, &references);
  return references;
}

SheetMarkRow RegisteredMarkRow(const SheetDefinition& definition, const std::string& side,
                               int dpi, const GeneratedSheet* printedPage) {
  const ReferenceMarks r = RegisterCleanPage(definition, side, dpi, printedPage);
  SheetMarkRow row;
  row.side = side;
  // Unlike SheetScaleFor, any dpi other than 200 and 400 maps to code 2, e.g. 300 and 600 both
  // give 2.
  row.resolutionCode = dpi == 200 ? 1 : dpi == 400 ? 3 : 2;
  row.x1 = r.x1, row.y1 = r.y1, row.x2 = r.x2, row.y2 = r.y2;
  row.x3 = r.x3, row.y3 = r.y3;
  return row;
}

void AddIdKeyAndMarks(SheetDefinition* definition, const std::vector<int>& dpis,
                      const std::string& side) {
  SheetKeyRow key;
  key.name = "ID";
  key.width = 4;
  definition->keys.push_back(key);
  // The ID key is already on the definition when each dpi's marks are registered, one row per dpi
  // in the order given.
  for (int dpi : dpis) definition->marks.push_back(RegisteredMarkRow(*definition, side, dpi));
}
