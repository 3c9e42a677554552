// What an eraser leaves of a fill: crumbs of its strokes, scattered over
// the box. A heavy scan thickens them, so that a box holds a little more
// than its threshold of them even once the grains are left out, and no
// size of piece tells them from the pieces a light scan breaks a light
// pen's stroke into. Their reach tells most: a person's mark, however
// light, runs across its box or down it, or comes in over its side, while
// crumbs stay short. A light pen's circle a light scan broke into short
// pieces is not told from them.
#pragma once

#include <cstdint>
#include <vector>

#include "reading/sheet_core.h"

// Whether a square box read marked at `density` (per mille, at
// `threshold`) may hold no more than an erased fill's crumbs: its density
// less than half its threshold over it, and its own ink in `looked` (its
// cells not in `notOwned`, sorted) in pieces none of which reaches half
// the width or half the height of its measure `measured`, followed beyond
// the box as far. Such a box is neither told marked nor empty: its page
// is refused, not read.
bool MayBeAFillRubbedOut(const BoxRect& measured, const BoxRect& looked,
                         const std::vector<int64_t>& notOwned, int density, int threshold);
