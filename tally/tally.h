// Tabulation, graphs and printing. Every printed or exported report of the
// program (tallies, graphs, field lists, lists of records, printed screens
// and OCR sheets) goes through one process-wide output target: a preview on
// a window or device context, the printer, or a text (CSV) file.
//
// Global state (defined in the .cpp named beside each block):
//   g_reportOutput  the one report output context       (report_job.cpp)
// Everything runs on the GUI thread; there is one job at a time and no
// nesting. Functions return 0 (or a count or handle) on success and -1 on
// failure; a failure is reported once, in a message box, by the function
// that found it.
//
// The first part of this header is portable (the text routines and the
// arithmetic of report units and cells); the rest needs Windows.
//
// The declarations stand in headers by topic, each including the one before:
//   report_units.h, print_settings.h, tally_counts.h, graph_values.h and
//   sheet_units.h (portable); report_job.h, tally_graphs.h and
//   report_drawing.h (Windows).
#pragma once

#include "tally/report_units.h"
#include "tally/print_settings.h"
#include "tally/tally_counts.h"
#include "tally/graph_values.h"
#include "tally/sheet_units.h"

#if defined(_WIN32)
#include "tally/report_job.h"
#include "tally/tally_graphs.h"
#include "tally/report_drawing.h"
#endif  // _WIN32
