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
extern const TemplateElement kTwoOfOpenTop[];

extern const ShapeTemplate k01EightWritten[];
extern const ShapeTemplate k02TwoWritten[];
extern const ShapeTemplate k02FiveWritten[];
extern const ShapeTemplate k02ThreeOrSevenWritten[];
extern const ShapeTemplate k02SixLowWritten[];
extern const ShapeTemplate k02ThreeWritten[];
extern const ShapeTemplate k03FirstWritten[];
extern const ShapeTemplate k03TwoConfirmWritten[];
extern const ShapeTemplate k04JoinedWritten[];
extern const ShapeTemplate k04ZeroOrFourWritten[];
extern const ShapeTemplate k04ThreeConfirmWritten[];
extern const ShapeTemplate k05ZeroWritten[];
extern const ShapeTemplate k05SixWritten[];
extern const ShapeTemplate k06FiveOrFourWritten[];
extern const ShapeTemplate k06ZeroWritten[];
extern const ShapeTemplate k06SixWritten[];
extern const ShapeTemplate k06TwoWideWritten[];
extern const ShapeTemplate k06TwoNarrowWritten[];
extern const ShapeTemplate k06FourOpenWritten[];
extern const ShapeTemplate k07ZeroWritten[];
extern const ShapeTemplate k08TwoWritten[];
extern const ShapeTemplate k08TwoWideWritten[];
extern const ShapeTemplate k10FiveWritten[];
extern const ShapeTemplate k12FourWritten[];
extern const ShapeTemplate k15SixWritten[];
extern const ShapeTemplate k16SixOrEightWritten[];
extern const ShapeTemplate k16SixCheckWritten[];
extern const ShapeTemplate k16SixConfirmWritten[];
extern const ShapeTemplate k17EightWritten[];
extern const ShapeTemplate k18SixWritten[];
extern const ShapeTemplate k19EightWritten[];
extern const ShapeTemplate k20FiveOrNineWritten[];
extern const ShapeTemplate k20TwoWritten[];
extern const ShapeTemplate k03SevenWritten[];
