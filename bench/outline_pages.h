// Pages of the reading accuracy benchmark printed with their boxes'
// outlines where this program does not print them, and copies of outlined
// sheets of one mark on paper of their own size.
#pragma once

#include <cstdint>

// Reads `pages` such pages of the seeds after `after`, as the run reads a
// page, and prints their figures by case and resolution and the target:
// every box read as filled or the page refused with its message, none
// refused for a missing mark. True when it is met.
bool ReportOutlinePages(long pages, uint32_t after);
