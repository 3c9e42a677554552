// What the recognisers hand each other for characters, boxes and lines: the
// candidates of one character, the exports' per-character results, the run
// a recognition call hands down, the segmentation records with their box
// operations, the candidates along a line and the paths through a lattice
// of boxes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ocrlib/core/error_stack.h"
#include "ocrlib/mupa32.h"

// ---- candidates of one character (char_records.cpp) -----------------------------------
// Every recogniser leaves its answer for one character as a ranked list of at
// most 15 candidates in a CharWorkRecord; the drivers merge the lists of the
// pattern classifier and the structural recogniser into the record they
// return.
struct PatternClassRecord;  // the pattern section's records (frame_internal.h)

// One (low, peak, high) triple each for the relative aspect, area and
// vertical position of a character in a run of characters, in 256ths; a
// triple of three zeros has no data.
struct PatternItem {
  uint16_t aspect[3];
  uint16_t area[3];
  uint16_t position[3];
};
static_assert(sizeof(PatternItem) == 18, "item layout");

// Sources of a candidate.
constexpr uint16_t kSourcePattern = 2;
constexpr uint16_t kSourceFinal = 64;  // no further merging
constexpr uint8_t kEmptyCodeByte = 0xFF;
constexpr int kMaxCandidates = 15;

struct RecogCandidate {
  uint32_t typeBits;  // the class's kType bit
  uint8_t lead, trail;  // Shift-JIS; 0xFF 0xFF an empty place
  uint16_t source;      // 2 pattern, 64 final, 1/4/8/16/32 structural kinds
  const PatternClassRecord* classRef;
  const PatternItem* patternRef;  // the first of itemCount pattern items
  uint16_t itemCount;
  int16_t model;        // stroke model behind a structural answer, -1 none
  int32_t distance1;    // smaller is better; 0x7FFFFFFF when cleared
  int32_t distance2;
  uint16_t code() const { return static_cast<uint16_t>(lead << 8 | trail); }
  bool empty() const { return lead == kEmptyCodeByte && trail == kEmptyCodeByte; }
};

struct CharWorkRecord {
  RecogCandidate candidates[kMaxCandidates];  // best first
  int16_t count;  // valid candidates; a reader takes a negative value as 0
  MupaRect box;
  uint8_t shapeGroup;  // 0..15, from the pattern classifier
  uint8_t confidence;  // 1..100 of the answer, 0 none
};

constexpr int32_t kNoDistance = 0x7FFFFFFF;

void ClearCandidate(RecogCandidate* candidate);
void ClearCharRecord(CharWorkRecord* record);
void CopyCharRecord(const CharWorkRecord& source, CharWorkRecord* destination);
// Confidence 0..100 of a similarity 0..25600: 100 - k for the first k whose
// threshold lies below it; a similarity that passes no threshold (8095 or
// less) has confidence 0.
void ScoreToConfidence(int32_t similarity, uint8_t* confidence);
// The thresholds: T[k] = floor(25600 x ((100 - k) / 100)^(1/4)), T[0] = 25599.
const std::array<uint16_t, 100>& ConfidenceTable();

// The twelve small-kana pairs of katakana (lead byte 0x83), large form first.
constexpr int kSmallKanaPairs = 12;
extern const uint8_t kLargeKanaTrail[kSmallKanaPairs];
extern const uint8_t kSmallKanaTrail[kSmallKanaPairs];
// Pair index of a large katakana, -1 when the code is none.
int SmallKanaPairOf(uint16_t code);

// ---- per-character results of the exports ---------------------------------------------
constexpr int kResultCandidates = 10;
constexpr uint16_t kNoCandidate = 0xFFFF;
constexpr uint16_t kEndRecordCode = 0x000A;  // ends a field's or a line's results

// What a driver fills for one character; the exports widen it into a
// MupaCharResult.
struct RecogCharResult {
  struct Candidate {
    uint16_t code;  // Shift-JIS, kNoCandidate when unused
    uint8_t score;
  } candidates[kResultCandidates];
  uint8_t confidence;  // 0..100
  uint8_t failed;      // 1 not recognised
  MupaRect box;
};

// A result holding `code` alone (kNoCandidate for none) over `box`.
void SetSingleResult(RecogCharResult* result, uint16_t code, const MupaRect& box);

// ---- what a recognition call hands its recognisers -------------------------------------
struct DictBlock;  // a loaded dictionary (frame_internal.h)

// The caller's image as a run sees it (the polarity is the export's concern).
struct RunImage {
  int16_t width, height;
  uint16_t bitsPerPixel;
  int16_t bytesPerLine;
  int16_t dpi;
  uint8_t* bits;
};

struct RecogRunBlock {
  RunImage image;
  MupaRect rect;             // line, one character, segmentation
  const MupaRect* cells;     // field: the caller's cells
  uint16_t cellCount;
  MupaRecogOptions options;  // the caller's markers and mode, nothing else
  uint16_t dictCount;        // always 1 from the exports
  DictBlock* const* dicts;
};

inline bool PixelIsBlack(const RunImage& image, int x, int y) {
  const uint8_t* row = image.bits + static_cast<ptrdiff_t>(y) * image.bytesPerLine;
  return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// One character recognised by the dictionary's current character types into
// `record` (cleared by the caller): 0, or -9 with the reason on the stack.
// The frame hands its recogniser down to the layers below through this.
using CharRecogniser = int (*)(RecogRunBlock* run, CharWorkRecord* record);

// ---- segmentation records and box operations (box_records.cpp) ------------------------
// A line or field is cut into character boxes from its connected components:
// the components (at most 4020), the candidate or final boxes built of them
// (rows, at most 200 and a scratch row) and, on the general path, the
// lattice of box boundaries. Boxes are inclusive (left, top, right, bottom)
// in page coordinates; a record's box is always its first field.
constexpr int kMaxComponents = 4020;
constexpr int kMaxBoxRows = 201;      // 200 boxes and one scratch row
constexpr int kMaxRowComponents = 20;
constexpr int kMaxBoxes = 100;        // the most a caller may ask for
constexpr uint16_t kRowOrdinary = 64;
constexpr uint16_t kRowTooWide = 65535;
constexpr uint16_t kComponentTaken = 65535;

struct ComponentRecord {
  MupaRect box;
  int16_t width, height;
  int16_t number;      // its label while extracted, later its position
  uint16_t boxNumber;  // box of the type-driven grouping, 0 none; 65535 taken by a merge
};
static_assert(sizeof(ComponentRecord) == 16, "component record layout");

struct SegmentHeader {
  MupaRect box;  // of all components
  int16_t componentCount;
  int16_t boxCount;
  uint16_t unused;
  uint16_t pitch;  // of the general path
  uint16_t size;
};

// One candidate or final box (a cell of the line path).
struct CharBoxRow {
  MupaRect box;
  int16_t width, height;
  uint16_t number;        // its index, or its box number while grouping
  uint16_t state;         // kRowOrdinary, or kRowTooWide; the line path's cell kind
  uint16_t widestGap;     // between its joined components, 0 when they touch
  uint16_t chosen;        // 1 in the chosen sequence (the selected cell)
  uint16_t componentCount;
  uint16_t components[kMaxRowComponents];  // indices, in order
};
static_assert(sizeof(CharBoxRow) == 62, "row layout: 31 words");

// box := (32767, 32767, 0, 0), ready for uniting.
void ResetUnionBox(MupaRect* box);
// destination := the bounding box of a and b (the destination may be either);
// returns the new bottom.
int UniteBoxes(const MupaRect& a, const MupaRect& b, MupaRect* destination);
// Width and height from the box.
void MeasureRow(CharBoxRow* row);

// A byte matrix: one byte a pixel, 1 black, `width` bytes a row.
// Every black page pixel inside the component's box sets its matrix byte,
// relative to `origin` (left, top); rows and columns past the matrix are left.
void CopyComponentPixels(const RunImage& page, int originX, int originY,
                         const ComponentRecord& component, uint8_t* matrix, int width,
                         int height);
// Clears the matrix, then copies the pixels of every component whose box
// number is the row's number (with the row's left and top as origin).
void CopyBoxComponents(const RunImage& page, const CharBoxRow& row,
                       const ComponentRecord* components, int componentCount, uint8_t* matrix,
                       int width, int height);
// ORs the box's part of the matrix (relative to the origin, below `height`)
// into a 1-bit bitmap of (width + 7) / 8 bytes a row, the first byte in the
// most significant bit; past the matrix's right edge nothing is read.
void PackBoxBits(int originX, int originY, const MupaRect& box, const uint8_t* matrix,
                 uint8_t* bitmap, int width, int height);

// Results of a line (RecogCharResult), an array of `capacity` entries.
// Entries after the position move down one place; the last slot stays.
void RemoveLineResult(RecogCharResult* results, int capacity, int position);
// Entries from the position to capacity - 3 move up one place (the one at
// capacity - 2 is lost, the last slot never written); then the result goes in.
void InsertLineResult(const RecogCharResult& result, RecogCharResult* results, int capacity,
                      int position);
// Consecutive commas and full stops ("，" "．") right before the position and
// from it on (up to capacity - 2).
void CountPunctuationAround(const RecogCharResult* results, int capacity, int position,
                            int* before, int* after);
// Gives piece k of n the k-th of n slices of the first piece's extent and
// stores each slice's centre.
void DivideCellBox(RecogCharResult* pieces, int n, int* centres);
// Replaces the result at *position by the m - 1 pieces recognition found in
// its cell, keeping commas and full stops that lay in the cell between the
// pieces whose slices surround them; *position ends after the last piece.
void SplicePieces(RecogCharResult* pieces, int m, RecogCharResult* results, int capacity,
                  int* position);

// ---- candidates along a line (line_context.cpp) -----------------------------------------
// Two passes over the records of a field or line in reading order (a record
// with an all-zero box holds no character): candidates re-ranked by how well
// the box fits each candidate's pattern item within a run of similar boxes,
// then context rules by character class moving a candidate of the expected
// class to the top.
void RerankByBoxGeometry(CharWorkRecord* records, int count);
struct CharRunStats {
  int consumed, boxed;
  int top, bottom, width, height;
};
// The run of boxed characters from `start` on.
CharRunStats FindCharRun(const CharWorkRecord* records, int start, int count);
void RerankByRunGeometry(CharWorkRecord* record, const CharRunStats& run);
constexpr uint16_t kTripleRejected = 65527;
constexpr uint16_t kTripleUnscored = 65535;
// Adds the value's membership of the (low, peak, high) triple to *score, or
// rejects (65527, which stays).
void ScoreAgainstTriple(int value, const uint16_t triple[3], uint16_t* score);
void ReorderCandidatesByContext(CharWorkRecord* records, int count);
// Class letter of a Shift-JIS code: _ y z d h c N k n A s j.
char ClassifySjisChar(uint8_t lead, uint8_t trail);
// Moves the first candidate after the first whose class is `wanted` (a
// wanted "c" takes "N" too) to the top; *current becomes `wanted` when one
// moved.
void PromoteCandidateOfClass(CharWorkRecord* record, char wanted, char* current);

// ---- paths through a lattice of boxes --------------------------------------------------
// Lists every path of edges from node `from` to node `to`, depth first, each
// node's edges in their order: edgesFrom(node) gives a node's edge numbers,
// endOf(edge) the node an edge leads to (edges beyond `to` are passed over).
// Returns false when `limit` paths were listed and one more was found (the
// paths listed so far stay).
template <class EdgesFrom, class EndOf>
bool ListLatticePaths(int from, int to, int limit, EdgesFrom edgesFrom, EndOf endOf,
                      std::vector<std::vector<int>>* paths) {
  std::vector<int> path;
  std::vector<std::pair<int, size_t>> stack = {{from, 0}};  // node, its next edge
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    const auto& edges = edgesFrom(node);
    if (next >= edges.size()) {
      stack.pop_back();
      if (!path.empty()) path.pop_back();
      continue;
    }
    const int edge = edges[next++];
    const int end = endOf(edge);
    if (end > to) continue;
    path.push_back(edge);
    if (end < to) {
      stack.push_back({end, 0});
      continue;
    }
    if (static_cast<int>(paths->size()) == limit) return false;
    paths->push_back(path);
    path.pop_back();
  }
  return true;
}
