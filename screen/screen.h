// The screen engine: every data-driven screen of the program, the menu
// included. Five window slots bind windows to ranges of one global item
// table; painting walks a slot's items through one drawing context.
//
// Global state (defined in the .cpp named beside each block):
//   g_windowSlots   five slots, state -9 when free      (window_slots.cpp)
//   g_screenItems   at most 2100 items of all slots      (item_table.cpp)
//   g_screen        the engine's one copy of focus, mouse and metrics state
//                                                        (window_slots.cpp)
//   g_ruledLines    300 ruled lines of all slots, and the line editing
//                   state                                (ruled_lines.cpp)
//   g_designSelection, g_designWorkRect, g_sheetPaper, g_sheetCanvas
//                   the design view's values             (design_view.cpp)
//   g_screenDefs, g_sheetDefinition
//                   what opening a screen keeps          (screen_tables.cpp)
//   g_list          the list screen and its query        (list_dataset.cpp)
//   g_workbench, g_workbenchMetrics
//                   the workbench's button bar           (work_buttons.cpp)
// Everything runs on the GUI thread. Each function that returns 0/-1 (or a
// code) says what every result means and whether a failure was already
// reported: a reported failure was shown once, in a message box, by the
// function that found it, and callers do not report it again; a search that
// finds nothing is quiet.
//
// The declarations stand in headers by topic, each including the one before:
//   screen_slots.h   fixed values, item records, window slots
//   ruled_lines.h    ruled lines and the design view
//   screen_fields.h  item table, fields, values, focus, keys, mouse, pop-ups
//   screen_open.h    screen definitions, key bar, work windows
//   list_dataset.h   list columns, data sets, query, scrolling
//   screen_paint.h   drawing context and painting
#pragma once

#include "screen/screen_slots.h"
#include "screen/ruled_lines.h"
#include "screen/screen_fields.h"
#include "screen/screen_open.h"
#include "screen/list_dataset.h"
#include "screen/screen_paint.h"
