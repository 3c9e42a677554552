// Shape templates written from the outlines of the training writings that
// reach each structure procedure's set (the builder's digit writings and the
// pen kit's training digits): left and right outline of the chain, 12
// direction characters each, described by runs of directions. A template
// stands only where no training writing of another digit that reaches its
// set matches it, and only for runs seen in at least two writings.
#pragma once

#include "ocrlib/strokes/strokes_internal.h"

// The 2 of an open top, which the first set of that chain takes before the
// written 1s and 7s.

extern const ShapeTemplate k02FiveWritten[];
extern const ShapeTemplate k03TwoConfirmWritten[];
extern const ShapeTemplate k04JoinedWritten[];
extern const ShapeTemplate k04ThreeConfirmWritten[];
extern const ShapeTemplate k06SixWritten[];
extern const ShapeTemplate k08TwoWideWritten[];
extern const ShapeTemplate k15SixWritten[];
extern const ShapeTemplate k16SixCheckWritten[];
extern const ShapeTemplate k16SixConfirmWritten[];
extern const ShapeTemplate k18SixWritten[];
extern const ShapeTemplate k03SevenWritten[];
