// Graph colours as texts and the geometry of pie and radar graphs.
#pragma once

#include "tally/tally_counts.h"

// ---------------------------------------------------------------------------
// Graph colours (graph_color_text.cpp, portable; the table GCOLOR and the
// working colours in graph_colors.cpp)

// Graph types of the colour table: a row each ("%02d").
constexpr int kGraphBar = 1;
constexpr int kGraphChoice = 2;
constexpr int kGraphPie = 3;
constexpr int kGraphRadar = 4;
// Colour slots of a graph type: one per choice; 29 for "無回答" and 30
// for "ｵｰﾊﾞｰ".
constexpr int kGraphColorSlots = 30;
constexpr int kNoAnswerSlot = 29;
constexpr int kOverSlot = 30;
// Fill patterns: 0 to 5 the hatch styles (horizontal, vertical, forward and
// backward diagonal, cross, diagonal cross), and these two.
constexpr int kFillSolid = -1;
constexpr int kFillNone = -2;

struct GraphColor {
  int colorCode = 0;  // of ColorFromCode
  int pattern = kFillSolid;
};

// A stored colour text: "NN" (colour code - 100) or "NN-PP" (and fill
// pattern + 1, 00 solid). Texts that are not of that form give colour 0
// (black) and a solid fill.
GraphColor ParseGraphColorText(const char* text);
// The text a graph type stores for a colour: "%02d" for radar graphs,
// "%02d-%02d" for the others.
std::string FormatGraphColorText(int graphType, GraphColor color);
// The colour of a slot (1 to 30) in a new row of a graph type: code i + 100
// up to slot 20, then i + 80; diagonal cross hatching, but solid radar lines
// whose slots above 3 take the code 3 lower.
GraphColor DefaultGraphColor(int graphType, int slot);
// The slot of a choice: 29 for the label "無回答", 30 for "ｵｰﾊﾞｰ", else its
// number.
int GraphSlotOfChoice(int choice, const char* label);

// What the graph-colour window shows and stores while a person chooses: the
// colour number (1 to 21), the pattern number (0 to 6), the text of its
// "選択を有効にする" button and the number of choices made.
struct GraphColorChoice {
  int color = 1;
  int pattern = 0;
  std::string selected;
  int changes = 0;
};
// The choice as the window opens on a slot's colour text.
GraphColorChoice StartGraphColorChoice(const char* text);
// A colour button (1 to 21) or a pattern button (0 to 6) pressed.
void ChooseGraphColor(GraphColorChoice& choice, int color);
void ChooseGraphPattern(GraphColorChoice& choice, int pattern);

// ---------------------------------------------------------------------------
// Geometry of pie and radar graphs (graph_geometry.cpp, portable). Report
// units with y growing downwards; the first boundary or axis points straight
// up and the next follow clockwise.

struct GraphPoint {
  int x = 0;
  int y = 0;
};
// (x + cos a x radius, y + sin a x radius), each product truncated.
GraphPoint GraphPointAt(int x, int y, double angle, double radius);

// Where a pie's slices and labels go.
struct PieLayout {
  // boundary[i] starts choice i (1 to n); boundary[n + 1] is boundary[1].
  std::vector<GraphPoint> boundary;
  std::vector<bool> painted;       // [i]: a share of 0.2 or more
  std::vector<bool> labelled;      // [i]: a share of 0.1 or more
  std::vector<double> labelRadius; // [i]: 3r/4, r moved out, r/2
  std::vector<GraphPoint> anchor;  // [i]: the label's centre
};
// The layout of a pie of centre (x, y), radius r and shares[1..n] of
// shares[0] (at most 128 choices). An empty layout for a whole of 0 or
// less, or no choice.
PieLayout LayoutPieGraph(int x, int y, int r, int n, const double* shares);

// Radii of a radar's rings of 10 %, 20 %, ... up to the scale maximum (a
// fraction, 1.0 = 100 %; outside 0 to 1 taken as 1).
std::vector<int> RadarRingRadii(double maximum, int r);
// Whether ring j (from 1) bears its label: every ring up to a maximum of
// 0.5, else the rings of 20, 40, 60, 80 and 100 %.
bool RadarRingLabelled(double maximum, int j);
// Distance from the centre of a share (percent) on an axis of length r.
int RadarSeriesRadius(double share, double maximum, int r);
