// What the benchmarks and tests fill a sheet with, and how it is scanned,
// chosen at random from a seed.
#include "tools/sheetgen/sheet_generator.h"

#include <algorithm>

// Skew, the two scale factors and the two shifts come from Uniform in the order shown, and the
// speck count from Below(201).
ScanDegradation RandomDegradation(SheetRandom& random) {
  ScanDegradation scan;
  scan.skewDegrees = random.Uniform(-1.5, 1.5);
  scan.scaleX = random.Uniform(0.97, 1.03);
  scan.scaleY = random.Uniform(0.97, 1.03);
  scan.shiftXmm = random.Uniform(-2, 2);
  scan.shiftYmm = random.Uniform(-2, 2);
  scan.specks = random.Below(201);
  return scan;
}

// Only check fields of the side are filled; each box is marked with chance `share`. A field with
// decimals above 0 takes at most that many marks, so decimals 1 keeps only the first box drawn.
std::vector<FieldFill> RandomFills(const SheetDefinition& definition, const std::string& side,
                                   double share, SheetRandom& random) {
  std::vector<FieldFill> fills;
  for (const SheetFieldRow* field : definition.FieldsOf(side)) {
    if (!field->IsCheck()) continue;
    FieldFill fill;
    fill.name = field->name;
    fill.stroke = random.Chance(0.8) ? PenStroke::kScribble : PenStroke::kCircle;
    for (int box = 0; box < field->count; ++box) {
      if (field->decimals > 0 && static_cast<int>(fill.boxes.size()) >= field->decimals) break;
      if (random.Chance(share)) fill.boxes.push_back(box);
    }
    fills.push_back(fill);
  }
  return fills;
}

// Erased fills go only into boxes that `fills` leaves empty, so an erased fill never lies under a
// real one. Boxes out of range in `fills` are ignored, and a field with no erased box gets no
// entry.
std::vector<FieldFill> ErasedFills(const SheetDefinition& definition, const std::string& side,
                                   const std::vector<FieldFill>& fills, double share,
                                   SheetRandom& random) {
  std::vector<FieldFill> erased;
  for (const SheetFieldRow* field : definition.FieldsOf(side)) {
    if (!field->IsCheck()) continue;
    std::vector<bool> filled(field->count, false);
    for (const FieldFill& fill : fills) {
      if (fill.name != field->name) continue;
      for (int box : fill.boxes) {
        if (box >= 0 && box < field->count) filled[box] = true;
      }
    }
    FieldFill rubbed{field->name, {}, PenStroke::kScribble};
    rubbed.erased = true;
    for (int box = 0; box < field->count; ++box) {
      if (!filled[box] && random.Chance(share)) rubbed.boxes.push_back(box);
    }
    if (!rubbed.boxes.empty()) erased.push_back(rubbed);
  }
  return erased;
}

// Gives the box next to `box` on `side`, or -1 past the field's edge. For 6 boxes of type Ｘ with
// arrayCount 2, rows is 2 and line is 3, so box 4 has 3 on its left, 5 on its right, 1 on top and
// -1 below.
int BoxBeside(const SheetFieldRow& field, int box, BoxSide side) {
  const int n = field.count;
  const int direction = field.IsCheck() ? field.type == "Ｘ" ? 2 : field.type == "Ｙ" ? 3 : 0 : 0;
  const int rows = direction && field.arrayCount >= 1 ? std::min(field.arrayCount, n) : 0;
  // Along a line of boxes the index moves by one; from line to line by a
  // line's length. A row of choices is one row.
  const bool rowByRow = direction != 3 || rows == 0;
  // For type Ｙ a line is `rows` boxes long and runs down: with 6 boxes and arrayCount 2, box 3 has
  // 2 on top and 1 on its left.
  const int line = rows == 0 ? n : direction == 2 ? std::max(1, (n + rows - 1) / rows) : rows;
  const BoxSide before = rowByRow ? BoxSide::kLeft : BoxSide::kTop;
  const BoxSide after = rowByRow ? BoxSide::kRight : BoxSide::kBottom;
  if (side == before) return box % line > 0 ? box - 1 : -1;
  if (side == after) return box % line + 1 < line && box + 1 < n ? box + 1 : -1;
  const bool lineBefore = side == (rowByRow ? BoxSide::kTop : BoxSide::kLeft);
  const int other = lineBefore ? box - line : box + line;
  return other >= 0 && other < n ? other : -1;
}

// Draws an overrun box with a side that has a neighbour, then a side-line box clear of both whose
// neighbour on its side is not the overrun box. The remaining free boxes get plain fills with
// chance 0.15.
SideLineFills SideLineAndOverrunFills(const SheetFieldRow& field, SheetRandom& random) {
  SideLineFills plan;
  const int n = field.count;
  const auto anySide = [&random] { return static_cast<BoxSide>(random.Below(4)); };
  int overrun = -1;
  BoxSide side = BoxSide::kLeft;
  // Draws again until BoxBeside finds a neighbour on the drawn side.
  while (plan.runInto < 0) {
    overrun = random.Below(n);
    side = anySide();
    plan.runInto = BoxBeside(field, overrun, side);
  }
  plan.fills.push_back({field.name, {overrun}, PenStroke::kOverrun, side});
  BoxSide lineSide = BoxSide::kLeft;
  int beside = -1;
  do {
    plan.sideLine = random.Below(n);
    lineSide = anySide();
    beside = BoxBeside(field, plan.sideLine, lineSide);
  } while (plan.sideLine == overrun || plan.sideLine == plan.runInto || beside == overrun);
  plan.fills.push_back({field.name, {plan.sideLine}, PenStroke::kSideLine, lineSide});
  FieldFill others{field.name, {}, random.Chance(0.8) ? PenStroke::kScribble : PenStroke::kCircle};
  // With decimals set, plain fills stop once they and the two special fills reach it: decimals 3
  // leaves room for one.
  const int most = field.decimals > 0 ? field.decimals : n;
  for (int box = 0; box < n && 2 + static_cast<int>(others.boxes.size()) < most; ++box) {
    const bool free =
        box != overrun && box != plan.runInto && box != plan.sideLine && box != beside;
    if (free && random.Chance(0.15)) others.boxes.push_back(box);
  }
  plan.fills.push_back(others);
  return plan;
}
