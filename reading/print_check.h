// A page checked against its print before its record is stored: where its
// scale along the axes its marks leave open was taken from the printed
// outlines of its fields, every field's outlines must stand where that
// scale puts them. A scale that lays the outlines of a long grid of small
// boxes on lines a box or a side away (a copy whose dotted lines its
// resampling broke) fits the page nearly as well as its own, and its
// fields stand further off their outlines the further down the page they
// lie. Such a page is refused at the first field that stands off them,
// rather than read there.
#pragma once

#include <vector>

#include "reading/sheet_core.h"

// Whether the printed outlines of a check field of square boxes, laid out
// as `layout` at the page's placed scale, stand off the place that scale
// gives them: across the page, their left and right sides lie clearly
// better on lines more than 0.3 mm (and up to 0.8 mm) off it than within
// 0.3 mm; or the boxes it was read at (`readAt`) stand more than half a
// box across or down off that place. Only on a page of one or two marks
// (compensation `mode` 1 or 2) whose scale along the axes its marks leave
// open its outlines showed; a page printed in a drop-out colour shows none
// and is not checked.
bool FieldLeavesItsPrint(const PageScale& scale, int mode, const FieldBoxLayout& layout,
                         int boxCount, const std::vector<BoxRect>& readAt, int dpi);
