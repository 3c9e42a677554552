// A page as the reading accuracy benchmark reads it, saved to a file with
// all it is read against, so that the reader of another commit, whose page
// generator draws other pages, reads the very pages this tree's benchmark
// reads (bench/saved_pages_read.cpp). Only what ReadPageInMemory takes is
// saved, in the layout of the records as they stand.
#pragma once

#include <string>
#include <vector>

#include "reading/sheet_core.h"
#include "tools/sheetgen/sheet_generator.h"

struct SavedPage {
  SheetImage image;  // as scanned, before the reading changed it
  SheetPaperRow paper;
  ReferenceMarks references;
  std::vector<SheetFieldSpec> fields;
  int pairedSide = 0;
  std::vector<std::string> filled;  // each field's boxes as filled, "1" or " " a box
};

// Whether the page was written to / read from `path` whole.
bool SaveReadingPage(const std::string& path, const SavedPage& page);
bool LoadReadingPage(const std::string& path, SavedPage* page);
