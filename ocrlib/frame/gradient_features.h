// Gradient direction features of one character: a second description of
// its shape, measured only when the pattern classifier finds characters
// nearly equally close, and compared with the training samples' own.
//
// The character is moved and scaled by its ink's centre and spread (so a
// long tail or a stray flag does not shrink the rest), its strokes' edges
// split into eight directions, and each direction pooled over 8 x 8 blurred
// zones: 512 values, their square roots scaled to unit length and to a byte.
#pragma once

#include <climits>
#include <cstdint>

#include "ocrlib/core/core_internal.h"

constexpr int kGradientDirections = 8;
constexpr int kGradientZones = 8;  // a side
constexpr int kGradientFeatures = kGradientDirections * kGradientZones * kGradientZones;

struct GradientFeatureVector {
  uint8_t values[kGradientFeatures];  // direction-major, then zone rows
};

// Measures the ink inside `rect` (clipped to the image). 0; -1 when the
// rectangle holds no ink.
int MeasureGradientFeatures(const RunImage& image, const MupaRect& rect,
                            GradientFeatureVector* out);

// Squared distance of two vectors; where it reaches `limit`, some value
// from `limit` up (the sum stops there, looked at every
// kGradientLimitStep values: a search for the nearest of many leaves most
// of them before their last values).
constexpr int kGradientLimitStep = 32;
int32_t GradientDistance(const uint8_t* a, const uint8_t* b, int32_t limit = INT32_MAX);

// A search through many vectors first measures each on a few axes along
// which the vectors spread most (their leading principal axes): the
// distance along those axes never exceeds the whole, so a vector already
// that far from the one sought is passed over without reading its values
// (a dictionary's exemplars fill many megabytes, which no cache holds).
// The axes are found on loading, from up to kGradientAxisSamples of the
// vectors; how well they are found decides only how many vectors are
// passed over, never a distance.
constexpr int kGradientAxes = 32;
constexpr int kGradientAxisSamples = 2048;
struct GradientAxes {
  float mean[kGradientFeatures];
  float axes[kGradientAxes][kGradientFeatures];  // orthonormal
};
void FindGradientAxes(const uint8_t* vectors, uint32_t count, GradientAxes* out);
// The vector's place on the axes, relative to their mean.
void ProjectGradient(const GradientAxes& axes, const uint8_t* vector, float out[kGradientAxes]);

// The nearest of `count` vectors to `a`, or `limit` when none is nearer
// than `limit`: vector e is `vectors` + e * kGradientFeatures, its place
// on the axes `places` + e * kGradientAxes; `place` is `a`'s.
int32_t NearestGradientDistance(const uint8_t* a, const float place[kGradientAxes],
                                const uint8_t* vectors, const float* places, uint32_t count,
                                int32_t limit);

// The order in which a search compares the values of many vectors: those
// that spread widest among the vectors first (most variance, ties by
// index), so that the sum of a far vector reaches the nearest found in
// fewer values. A distance is the same in any order of its values. With
// the values checked every 32 rather than every 64 in their measured
// order, the distances of the nearest-exemplar searches on the held-out
// characters of the three dictionaries took 30 % fewer instructions.
void OrderGradientFeaturesBySpread(const uint8_t* vectors, uint32_t count,
                                   uint16_t order[kGradientFeatures]);
// `out`[k] = `in`[`order`[k]]; `in` and `out` may be the same.
void PermuteGradientFeatures(const uint16_t order[kGradientFeatures], const uint8_t* in,
                             uint8_t* out);
