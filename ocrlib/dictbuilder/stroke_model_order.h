// Re-ordering a stroke model's strokes and points. The class-check rows read
// a candidate's strokes and points by number (S0, S1, ..., F1, F2, ...) in
// the order of the models they were written for; a model derived from a
// glyph numbers them in the order extraction found them. Re-numbered, the
// same model matches every writing exactly as before, and a row's check
// then reads the stroke it means.
#pragma once

#include <vector>

#include "ocrlib/frame/frame_internal.h"

// The model with stroke order[k] as its stroke k, every reference to a
// stroke by number (paths, point alternatives) renumbered alike. `order`
// must be a permutation of the model's strokes.
ModelRecordFile ReorderModelStrokes(const ModelRecordFile& model, const std::vector<int>& order);

// The model with point order[k] as its point k (a permutation).
ModelRecordFile ReorderModelPoints(const ModelRecordFile& model, const std::vector<int>& order);

// Stroke orders worth trying for the model, each a permutation, none twice,
// the model's own order first: every order of a model of up to
// `everyOrderUpTo` strokes; for more, the strokes sorted left to right, top
// to bottom, top to bottom then left to right, and longest first. With
// `everyOrderUpTo` 1 or less, the model's own order alone.
std::vector<std::vector<int>> StrokeOrdersToTry(const ModelRecordFile& model, int everyOrderUpTo);

// Point orders worth trying: the model's own, then the points sorted top to
// bottom and left to right (none twice).
std::vector<std::vector<int>> PointOrdersToTry(const ModelRecordFile& model);
