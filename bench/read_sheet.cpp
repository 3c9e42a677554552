/*
 * Builds the reader's view of a sheet side, generates and reads a page in memory, and tallies the
 * result box by box.
 */
#include "bench/read_sheet.h"

#include <cstdio>
#include <utility>

SideFields FieldsOfSide(const SheetDefinition& sheet, const std::string& side) {
  SideFields fields;
  const std::vector<const SheetFieldRow*> rows = sheet.FieldsOf(side);
  // expected keeps each check field's index among all the side's fields, so CountPage can find
  // that field in generated.expected.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]->IsCheck()) continue;
    fields.specs.push_back(FieldSpecFromRow(*rows[i]));
    fields.expected.push_back(i);
  }
  // Only 200, 300 and 400 dpi are registered; a request at another resolution makes references.at
  // throw std::out_of_range.
  for (int dpi : {200, 300, 400}) fields.references[dpi] = RegisterCleanPage(sheet, side, dpi);
  return fields;
}

MarkedSheet WithMarks(SheetDefinition sheet, int marks) {
  // The mark count is set before FieldsOfSide so that the references are registered with that many
  // marks.
  sheet.papers[0].compensationMode = marks;
  SideFields fields = FieldsOfSide(sheet, "0001");
  return {std::move(sheet), std::move(fields)};
}

SheetRequest PageRequest(uint32_t seed, int dpi) {
  SheetRequest request;
  request.seed = seed;
  request.dpi = dpi;
  // The ink is (seed / 3) % 3, so seeds 6 to 8 share ink 2.
  request.ink = static_cast<Ink>((seed / 3) % 3);
  return request;
}

PageReading ReadGeneratedPage(const SheetDefinition& sheet, const SideFields& fields,
                              const SheetRequest& request, GeneratedSheet* generated,
                              int backMode) {
  *generated = GenerateSheet(sheet, request);
  SheetImage page = SheetImageFromGenerated(*generated);
  return ReadPageInMemory(&page, *sheet.Paper(request.side), fields.references.at(request.dpi),
                          fields.specs, backMode);
}

void CountPage(const SideFields& fields, const GeneratedSheet& generated, const PageReading& read,
               const char* kind, const char* title, uint32_t seed, int dpi, PageCounts* tally) {
  ++tally->pages;
  if (!read.read) {
    ++(read.RefusedWithMessage() ? tally->refused : tally->noMark);
    return;
  }
  // read.marks and read.densities are indexed in the same order as fields.specs.
  for (std::size_t f = 0; f < fields.specs.size(); ++f) {
    const ExpectedField& expected = generated.expected[fields.expected[f]];
    for (std::size_t b = 0; b < expected.marks.size(); ++b) {
      ++tally->boxes;
      if (read.marks[f][b] == expected.marks[b]) continue;
      // Counting goes on past ten wrong boxes; only the printing stops there.
      if (++tally->wrong <= 10) {
        std::printf("%s page %u (%s, %d dpi), %s box %zu: read '%c' (%d), filled '%c'\n", kind,
                    seed, title, dpi, expected.name.c_str(), b + 1, read.marks[f][b],
                    read.densities[f][b], expected.marks[b]);
      }
    }
  }
}
