// A sheet's side as the reading benchmarks read it: generated, read in
// memory as the run reads a page, and counted box by box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bench/page_table.h"
#include "tools/sheetgen/page_reader.h"
#include "tools/sheetgen/sheet_generator.h"

// One side's check fields as the reader takes them, with their positions
// among the expected fields of a generated page, and the side's marks
// registered at 200, 300 and 400 dpi.
struct SideFields {
  std::vector<SheetFieldSpec> specs;
  std::vector<std::size_t> expected;
  std::map<int, ReferenceMarks> references;  // by dpi
};
SideFields FieldsOfSide(const SheetDefinition& sheet, const std::string& side);

// A one-sided sheet given `marks` registration marks, with its fields as
// the reader takes them.
struct MarkedSheet {
  SheetDefinition sheet;
  SideFields fields;
};
MarkedSheet WithMarks(SheetDefinition sheet, int marks);

// The request of the page of `seed` at `dpi`: the ink light, normal or
// heavy by the seed, nothing filled and no degradation yet.
SheetRequest PageRequest(uint32_t seed, int dpi);

// Generates `request`'s page of `sheet` into `generated` and reads it as
// the run reads a page of the first side (`backMode` as ReadPageInMemory).
PageReading ReadGeneratedPage(const SheetDefinition& sheet, const SideFields& fields,
                              const SheetRequest& request, GeneratedSheet* generated,
                              int backMode = 0);

// Counts a page into `tally`: refused (with its message or for a missing
// mark), or every box read against what was filled. Prints the first ten
// boxes read wrongly, `kind` and `title` naming the page.
void CountPage(const SideFields& fields, const GeneratedSheet& generated, const PageReading& read,
               const char* kind, const char* title, uint32_t seed, int dpi, PageCounts* tally);
