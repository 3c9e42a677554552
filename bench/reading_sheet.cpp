#include "bench/reading_sheet.h"

#include <cstdio>

namespace {

constexpr int kDotsPerMm = 4;

std::string FieldCode(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%04d", n);
  return text;
}

}  // namespace

SheetDefinition BenchmarkSheet() {
  SheetDefinition d;
  SheetPaperRow paper;
  paper.name = "BENCH";
  paper.outputTable = "BENCHOUT";
  paper.compensationMode = 3;
  paper.noiseSize = 2;
  paper.keyNumbering = 2;
  d.papers.push_back(paper);
  int code = 0;
  auto nextCode = [&code] { return FieldCode(++code); };
  // The corners where the marks are searched (up to 36 x 51 mm) hold no
  // field: a filled box there could pass for a mark.
  // Write-in fields at the foot of the sheet; the first is the key.
  const char* const writeIns[4] = {"ID", "NAME", "CLASS", "MEMO"};
  for (int i = 0; i < 4; ++i) {
    SheetFieldRow field = WriteInFieldRow(nextCode().c_str(), writeIns[i],
                                          (40 + 32 * i) * kDotsPerMm, 250 * kDotsPerMm,
                                          i == 0 ? 4 : 6);
    field.boxHeight = 7;
    field.gap = 0;
    field.edit = i == 0 ? "０埋" : "左詰";
    d.fields.push_back(field);
  }
  // 100 rows of 10 choices in three columns, between 52 and 243 mm down.
  for (int n = 0; n < 100; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "Q%03d", n + 1);
    SheetFieldRow field = CheckFieldRow(nextCode().c_str(), name, (15 + 65 * (n / 34)) * kDotsPerMm,
                                        52 * kDotsPerMm + 22 * (n % 34), 10, 4);
    field.gap = 1;
    field.threshold = 30;
    field.decimals = 10;  // any number of marks
    d.fields.push_back(field);
  }
  SheetKeyRow key;
  key.name = "ID";
  key.title = "ID";
  key.width = 4;
  d.keys.push_back(key);
  return d;
}

SheetDefinition DesignerDefaultsSheet() {
  SheetDefinition d;
  SheetPaperRow paper;
  paper.name = "DEFAULTS";
  paper.outputTable = "DEFAULTSOUT";
  paper.compensationMode = 2;  // the designer's: two marks
  paper.noiseSize = 2;         // and its specks erased
  d.papers.push_back(paper);
  int code = 0;
  // The corners where the marks are searched (up to 36 x 51 mm) hold no
  // field.
  for (int n = 0; n < 40; ++n) {
    const bool many = n >= 20;
    char name[8];
    std::snprintf(name, sizeof name, "%s%02d", many ? "M" : "S", n % 20 + 1);
    SheetFieldRow field =
        DesignedCheckFieldRow(FieldCode(++code).c_str(), name, many ? 75 : 40, 55 + 7 * (n % 20), 5, many ? 5 : 1);
    field.gap = 0;
    d.fields.push_back(field);
  }
  struct Grid {
    const char* name;
    int xMm, yMm, digits;
    const char* type;
  };
  for (const Grid& g : {Grid{"AGE", 110, 55, 2, "Ｙ"}, Grid{"CODE", 140, 55, 3, "Ｙ"},
                        Grid{"YEAR", 40, 200, 3, "Ｘ"}, Grid{"ROOM", 110, 200, 2, "Ｘ"}}) {
    SheetFieldRow grid = DigitGridRow(FieldCode(++code).c_str(), g.name, g.xMm, g.yMm, g.digits, g.type);
    grid.gap = 0;
    grid.arrayGap = 0;
    d.fields.push_back(grid);
  }
  return d;
}
