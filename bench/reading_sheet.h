// The sheets of the reading benchmarks.
#pragma once

#include "tools/sheetgen/sheet_generator.h"

// A4, read at 300 dpi with three registration marks, 100 check fields of 10
// boxes in three columns and 4 write-in fields (the first the key, numbered
// by the run).
SheetDefinition BenchmarkSheet();

// A4 with two registration marks, its fields as the sheet designer makes
// them when nothing but names, box counts, the most marks and rows is typed:
// boxes of 5 mm that touch, the threshold of 10, 20 choices of one and 20
// of many (5 boxes each), and grids of digits arranged down and across.
SheetDefinition DesignerDefaultsSheet();
