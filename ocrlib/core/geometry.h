// The integer geometry, the 256-unit character frame and the measures the
// shape checks share over stroke chains and contour rings.
#pragma once

#include <array>
#include <cstdint>

#include "ocrlib/core/stroke_models.h"

// ---- integer geometry (geometry.cpp) -----------------------------------------------
// Lengths are 256 x pixels, angles whole degrees. 64-bit intermediates keep
// every product exact; results beyond 32 bits saturate.
int32_t ApproxDistance(int32_t dx, int32_t dy);
int32_t ClampTableLookup(int32_t cosine256);       // 0..180
int32_t VectorAngle(int32_t x, int32_t y);         // -180..180
int32_t ArctanPercent(int32_t ratioHundredths);    // -90..90
struct GeoPoint {
  int16_t x, y;
};
int32_t AngleAtVertex(GeoPoint a, GeoPoint b, GeoPoint c);  // angle b-a-c, 0..180
int32_t IntSqrt(int32_t v);
void ShellSortIndices(const int32_t* keys, int n, uint32_t* order);
void ShellSortIndexArray(const int32_t* keys, int n, uint32_t* order);

// Constant tables of the integer geometry (geometry_tables.cpp).
// floor(256 x sqrt(a² + b²)), [a][b] for a, b = 0..31.
extern const std::array<std::array<int32_t, 32>, 32> kDistanceTable;
// round(256 x sqrt(1 + (i / 256)²)), i = 0..256.
extern const std::array<int32_t, 257> kDistanceRatioTable;
// round(acos((i - 256) / 256)) in degrees, i = 0..512; [513] = 0.
extern const std::array<int32_t, 514> kArccosTable;
// Arctangent in degrees of ratios 190..519 hundredths, by ratio / 10 - 19.
extern const std::array<int32_t, 33> kArctanTensTable;
// Arctangent in degrees of ratios 500..2299 hundredths, by ratio / 100 - 5.
extern const std::array<int32_t, 18> kArctanHundredsTable;

// ---- the character frame and the shared measures (shape_measures.cpp) ---------------
// The 256-unit character frame and the stroke measures that the shape checks
// share: every shape threshold of the checks is stated in frame units (the
// longer side of the live stroke points' box spans 0..256, y up).

// Lays the frame over the live stroke points, fills the features of every
// segment and places every feature point in the frame. Returns 0, or -1 (the
// unit frame left) when fewer than two live points or a box of no size.
int NormalizeStrokeFrame(const StrokeStepList* steps, StrokePointTable* points,
                         CharFrame* frame, StrokeGraph* graph, StrokeNodeLists* nodeLists);
// The frame of the live points of degree 1 or more; 0, or -1 with the unit
// frame (1, 0, 0, 0, 0).
int ComputeCharFrame(const StrokePointTable* points, CharFrame* frame);
void NormalizeSegmentFeatures(const StrokePointTable* points, const CharFrame* frame,
                              StrokeGraph* graph);
// Centre and size (pixels) of the box of the segment's piece ends.
void MeasureSegmentBox(const StrokePointTable* points, const CharFrame* frame,
                       const StrokeSegment* segment, int32_t* cx, int32_t* cy, int32_t* w,
                       int32_t* h);
// Frame position of pixel (x, y), rounded.
void NormalizePointToBox(const CharFrame* frame, int32_t x, int32_t y, int32_t* fx, int32_t* fy);
// Signed largest deviation (256 x pixels, positive right of first -> last,
// y up) of the listed points from the chord of the first and last, and the
// offset vector from the chord to that point. With weighted = 1 points near
// the chord ends count less. 0 with zero offsets for a chord of no length or
// when no point deviates.
int32_t MeasureChordDeviation(const StrokePointTable* points, const uint16_t* list, int count,
                              int32_t* dx, int32_t* dy, int weighted);

// ---- point-chain measures (chain_measures.cpp, corner_points.cpp) ------------------
// Directions 0..7 of the extreme-point searches: key and secondary per
// direction (x, y as the points hold them).
enum ExtremeDirection {
  kDirNegY = 0, kDirNegXY = 1, kDirNegX = 2, kDirYMinusX = 3,
  kDirPosY = 4, kDirPosXY = 5, kDirPosX = 6, kDirXMinusY = 7,
};

// The searches over stroke chains and contour rings: the point of the largest key wins, then the larger secondary
// value, then the first met.
struct DirectionKey {
  int64_t key;
  int64_t secondary;
  // True when this key beats `best` (a later point must be strictly better).
  bool Beats(const DirectionKey& best) const {
    return key > best.key || (key == best.key && secondary > best.secondary);
  }
};

// Key of (x, y) in direction 0..7 with the weight of the secondary value.
inline DirectionKey KeyInDirection(int direction, int64_t x, int64_t y, int64_t weight) {
  switch (direction) {
    case 0: return {-y, weight * x};
    case 1: return {-(x + y), weight * (x - y)};
    case 2: return {-x, weight * y};
    case 3: return {y - x, weight * (x + y)};
    case 4: return {y, weight * x};
    case 5: return {x + y, weight * (x - y)};
    case 6: return {x, weight * y};
    default: return {x - y, weight * (x + y)};
  }
}

inline bool IsDirection(int direction) { return direction >= 0 && direction <= 7; }

// Lays the segment's points out as one chain in the table's scratch chain.
// *overflow = 1 (count left as it was) when the chain does not fit.
void BuildChainPointList(const StrokeSegment* segment, StrokePointTable* points,
                         int32_t* overflow);
// Chord deviation of the segment's chain and its offset vector in frame
// units, plus 128 per the mode (1 deviation, 2 offsets, 3 all). Returns mode.
int MeasureChainNormalized(StrokePointTable* points, const CharFrame* frame,
                           const StrokeSegment* segment, int mode,
                           int32_t* deviation, int32_t* offsetX, int32_t* offsetY);
// Point index of the scratch chain's extreme in `direction`, -1 when empty.
int ExtremePointInDirection(const StrokePointTable* points, int direction,
                            int weight, int32_t* point);
int ExtremePointForCheck(const StrokePointTable* points, int direction, int32_t* point);
void MeasureExtremeDistances(StrokePointTable* points, const CharFrame* frame,
                             const StrokeSegment* segment, int32_t* xA, int32_t* yA,
                             int32_t* xB, int32_t* yB, int32_t* length,
                             int32_t* angle, int32_t* pair);
// corners: [0,1] key y - x, [2,3] x + y, [4,5] x - y, [6,7] -(x + y).
void FindCandidateCornerPoints(const StrokePointTable* points,
                               const ShapeCandidate* candidate, const int32_t* xs,
                               const int32_t* ys, int n, int normalise,
                               int32_t corners[8]);
void FindStrokeCornerPoints(const StrokePointTable* points, const StrokeSegment* segment,
                            int normalise, int32_t corners[8]);
// Over every contour point (y negated) and the n extra points.
void FindChainCornerPoints(const ContourSet* contours, const int32_t* xs,
                           const int32_t* ys, int n, int normalise, int32_t corners[8]);
void PolygonArea(const StrokePointTable* points, int32_t* area);
void SkewPointChain(StrokePointTable* points, int mode);
void DetectChainZigzag(StrokePointTable* points, const StrokeSegment* segment, int32_t* yes);
void DetectChainHook(StrokePointTable* points, const StrokeSegment* segment, int32_t* yes);

// ---- contour measures (contour_measures.cpp) ---------------------------------------
// Contour points hold image rows; these searches negate y before comparing.
const ContourPoint* FindContourExtremeInRange(const ContourPoint* start,
                                              const ContourPoint* end, int direction,
                                              int weight);
const ContourPoint* FindContourExtreme(const ContourPoint* start, int direction);
const ContourPoint* FindContourExtremeWeighted(const ContourPoint* start, int direction,
                                               int weight);
// 256 x pixels, on the stored coordinates; 0 when nothing deviates.
int32_t MaxContourChordDeviation(const ContourPoint* a, const ContourPoint* b);
int32_t NormalizedChordDeviationAt(const ContourPoint* a, const ContourPoint* b,
                                   int32_t* x, int32_t* y, const CharFrame* frame);
int32_t NormalizedChordDeviation(const ContourPoint* a, const ContourPoint* b,
                                 const CharFrame* frame);
// Centres of the holes no live stroke point was traced from; returns how many.
int FindHoleCentres(const StrokeStepList* steps, const ContourSet* contours,
                    const StrokePointTable* points, const CharFrame* frame,
                    int32_t* sizes, int32_t* xs, int32_t* ys, int max, int normalise);
void TestSingleLoopShape(const ContourSet* contours, const void* ignored, int32_t* yes);
