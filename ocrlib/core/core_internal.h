// The core of the MUPA32 library, below stroke analysis, the shape checks
// and the frame with its exports: the error stack and its codes, the records
// of one structural recognition attempt with their allocators, the neighbour
// map, the stroke models as loaded and the candidates matched against them,
// the fixed pools of the structure analysis, the integer geometry, the
// 256-unit character frame, the point-chain and contour measures, and the
// records of characters, boxes and lines the recognisers hand each other.
// Each topic has its header; this one gathers them.
//
// Layers, each using only those before it: core, strokes, checks, frame.
// Nothing here includes a header of the library above it.
//
// Everything here is process-wide and unlocked: calls into the library must
// not overlap. Results follow the library's rule: 0 (or a count, index or
// pointer) for success, -9 (or null) after a code was pushed on the error
// stack, -1 for success with warning codes left on the stack.
#pragma once

#include "ocrlib/core/char_records.h"
#include "ocrlib/core/error_stack.h"
#include "ocrlib/core/geometry.h"
#include "ocrlib/core/pools.h"
#include "ocrlib/core/stroke_models.h"
#include "ocrlib/core/stroke_records.h"
