// Pages of the reading accuracy benchmark whose boxes touch: boxes of 4 x 3
// mm read at the threshold of 50, each field with a person's line along one
// side inside a box and a fill that runs over into an empty touching box.
#pragma once

#include <cstdint>

// Counts of one kind of page at one resolution.
struct TouchingCounts {
  long pages = 0;
  long boxes = 0, wrong = 0;  // boxes filled or left empty (not the lines), read otherwise
  long overruns = 0, overrunsRead = 0;  // of them the empty boxes run into, read marked
  // Lines along a side, by what the same line reads through the box's
  // middle: above the threshold by more than a pixel's width of the
  // thinnest pen makes of it (a mark), below it by as much (too faint to be
  // one), or in between (either way); and those read otherwise along the
  // side (none in between).
  long sideLines = 0, faintLines = 0, nearThreshold = 0, sideLinesWrong = 0;
  long refused = 0;       // for a missing mark
  long scaleRefused = 0;  // with their message: a field cannot follow the scale

  TouchingCounts& operator+=(const TouchingCounts& other) {
    pages += other.pages, boxes += other.boxes, wrong += other.wrong;
    overruns += other.overruns, overrunsRead += other.overrunsRead;
    sideLines += other.sideLines, faintLines += other.faintLines;
    nearThreshold += other.nearThreshold, sideLinesWrong += other.sideLinesWrong;
    refused += other.refused, scaleRefused += other.scaleRefused;
    return *this;
  }
};

// Two or three marks, drop-out or outlined; and two marks, drop-out, copied
// 99.3 to 100.8 % onto paper of its own size.
constexpr int kTouchingKinds = 5;
struct TouchingTally {
  TouchingCounts of[kTouchingKinds][3];  // by kind and resolution (200, 300, 400 dpi)
};

// Reads the pages of seeds first, first + step, ... below end.
TouchingTally ReadTouchingBoxPages(uint32_t first, uint32_t end, uint32_t step);
void AddTouchingTally(TouchingTally* total, const TouchingTally& tally);
// Prints the figures by kind and resolution; true when no box filled or
// left empty was read otherwise, at most one line along a side in 1,000
// read otherwise than through the middle, and no page lost a mark.
bool ReportTouchingBoxPages(const TouchingTally& tally);
