// Pages of the reading accuracy benchmark whose image is not the page
// scanned at its scale: copies on paper of their own size, pages scanned over
// an area longer, shorter or narrower than the paper, skewed pages in images
// that hold them whole.
#pragma once

#include <cstdint>

// Reads `pages` such pages of the seeds after `after`, as the run reads a
// page, and prints their figures by case and resolution and the target:
// every box read as filled or the page refused with its message, none
// refused for a missing mark. True when it is met.
bool ReportScanAreaPages(long pages, uint32_t after);
