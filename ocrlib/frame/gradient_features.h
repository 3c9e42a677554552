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
// from `limit` up (the sum stops there: a search for the nearest of many
// leaves most of them after their first directions).
int32_t GradientDistance(const uint8_t* a, const uint8_t* b, int32_t limit = INT32_MAX);
