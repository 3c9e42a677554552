// Reads pages the reading accuracy benchmark saved (SHEETDESK_SAVED_PAGES,
// bench/saved_page.h) as ReadPageInMemory reads a page, one after the other,
// the reading alone instrumented under callgrind: built in the tree of
// another commit whose ReadPageInMemory takes the same records, it counts
// that commit's reader on this tree's pages (docs/reading-speed.md).
// Prints each page's pixel hash and how it was read, then the boxes read
// otherwise than filled; exits 1 when a file is no saved page.
//
//   saved_pages_read page...
#include <cinttypes>
#include <cstdio>

#include "bench/callgrind_toggle.h"
#include "bench/saved_page.h"
#include "tools/sheetgen/page_reader.h"

namespace {

// FNV-1a over the pixels, as the reading dump names a page.
uint64_t PixelHash(const std::vector<uint8_t>& pixels) {
  uint64_t hash = 1469598103934665603ull;
  for (uint8_t byte : pixels) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

}  // namespace

int main(int argc, char** argv) {
  long pages = 0, refused = 0, boxes = 0, wrong = 0;
  SavedPage page;
  // The first page a process reads pays for memory the reader sets up once
  // (some 45 M instructions, most of them clearing the sheet matrix): it is
  // read once uncounted first, as the benchmark registers its clean pages
  // before the first page it counts.
  if (argc > 1 && LoadReadingPage(argv[1], &page)) {
    ReadPageInMemory(&page.image, page.paper, page.references, page.fields, page.pairedSide);
  }
  for (int i = 1; i < argc; ++i) {
    if (!LoadReadingPage(argv[i], &page)) {
      std::fprintf(stderr, "saved_pages_read: %s is no saved page\n", argv[i]);
      return 1;
    }
    const uint64_t hash = PixelHash(page.image.pixels);
    CALLGRIND_START_INSTRUMENTATION;
    const PageReading read =
        ReadPageInMemory(&page.image, page.paper, page.references, page.fields, page.pairedSide);
    CALLGRIND_STOP_INSTRUMENTATION;
    ++pages;
    if (!read.read) {
      ++refused;
      std::printf("%s %016" PRIx64 " refused\n", argv[i], hash);
      continue;
    }
    long pageWrong = 0;
    for (std::size_t f = 0; f < page.filled.size() && f < read.marks.size(); ++f) {
      for (std::size_t b = 0; b < page.filled[f].size(); ++b) {
        ++boxes;
        pageWrong += read.marks[f][b] != page.filled[f][b];
      }
    }
    wrong += pageWrong;
    std::printf("%s %016" PRIx64 " read, %ld boxes read wrongly\n", argv[i], hash, pageWrong);
  }
  std::printf("%ld pages, %ld refused, %ld boxes, %ld read wrongly\n", pages, refused, boxes, wrong);
  return 0;
}
