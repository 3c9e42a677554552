// The data of the written templates (shape_templates_written.h).
#include "ocrlib/strokes/shape_templates_written.h"

namespace {

// Zero-filled template with null pattern pointers that ends every ShapeTemplate table below, since
// the tables carry no length of their own. The same name also exists in the anonymous namespace of
// shape_template_sets.cpp; each copy is private to its own file, so the two never clash when
// linked.
constexpr ShapeTemplate kEndOfTemplates = {nullptr, nullptr, nullptr, nullptr, 0, 0};
// Splits a pattern into its two outlines. Elements before it describe the left outline and
// elements after it the right, in the order set out in shape_template_sets.cpp. Its range ':'..':'
// lies outside the direction characters '0'..'8'.
constexpr TemplateElement kSeparator = {':', ':', 1, 1};
// All-zero element that closes each pattern. Every pattern in this file holds exactly one
// kSeparator before it.
constexpr TemplateElement kEndOfPattern = {0, 0, 0, 0};

// Each element is a range of direction characters, low then high, followed by two bounds, lower
// first; no pair in this file is reversed. The five templates set '0'..'4' (moving left or
// straight down) against '5'..'8' (moving right), and on every side the pieces alternate between
// the two ranges. Here the left outline goes left, right, left, right and the right outline goes
// right, left, right, left.
constexpr TemplateElement k02Five_5_0[] = {
    {'0', '4', 1, 5}, {'5', '8', 1, 5}, {'0', '4', 2, 5}, {'5', '8', 1, 3}, kSeparator,
    {'5', '8', 1, 4}, {'0', '4', 3, 7}, {'5', '8', 1, 5}, {'0', '4', 1, 5}, kEndOfPattern};
// Unlike 5_0, this right outline opens with the '0'..'4' range and has only three pieces against
// four on the left.
constexpr TemplateElement k02Five_5_1[] = {{'0', '4', 3, 6}, {'5', '8', 2, 6}, {'0', '4', 1, 4},
                                           {'5', '8', 1, 2}, kSeparator,       {'0', '4', 4, 8},
                                           {'5', '8', 1, 5}, {'0', '4', 2, 4}, kEndOfPattern};
// Three pieces on each side, which makes this the shortest of the four five patterns (5_0 has 4+4,
// 5_1 has 4+3 and 5_3 has 3+4).
constexpr TemplateElement k02Five_5_2[] = {{'0', '4', 3, 8}, {'5', '8', 2, 5}, {'0', '4', 2, 6},
                                           kSeparator,       {'0', '4', 4, 8}, {'5', '8', 2, 5},
                                           {'0', '4', 1, 5}, kEndOfPattern};
constexpr TemplateElement k02Five_5_3[] = {{'0', '4', 3, 6}, {'5', '8', 2, 5}, {'0', '4', 2, 6},
                                           kSeparator,       {'5', '8', 1, 3}, {'0', '4', 4, 6},
                                           {'5', '8', 1, 5}, {'0', '4', 2, 4}, kEndOfPattern};
// The two-confirm patterns split the directions at a different point: '0'..'3' against '4'..'8'.
// Straight down therefore counts with the right-going moves here, not with the left-going ones as
// in the five, six and seven tables.
constexpr TemplateElement k03TwoConfirm_2_0[] = {
    {'0', '3', 1, 3}, {'4', '8', 3, 5}, {'0', '3', 3, 6}, {'4', '8', 1, 4}, kSeparator,
    {'4', '8', 1, 6}, {'0', '3', 2, 7}, {'4', '8', 3, 5}, kEndOfPattern};
// 2_1 and 2_2 share this left outline exactly. Only the right outline tells them apart: here it
// has four pieces ending on '0'..'3', while in 2_2 it has three pieces ending on '4'..'8'.
constexpr TemplateElement k03TwoConfirm_2_1[] = {
    {'0', '3', 1, 2}, {'4', '8', 4, 6}, {'0', '3', 5, 6}, kSeparator,   {'4', '8', 1, 4},
    {'0', '3', 3, 6}, {'4', '8', 2, 4}, {'0', '3', 1, 4}, kEndOfPattern};
constexpr TemplateElement k03TwoConfirm_2_2[] = {
    {'0', '3', 1, 2}, {'4', '8', 4, 6}, {'0', '3', 5, 6}, kSeparator,
    {'4', '8', 2, 5}, {'0', '3', 3, 7}, {'4', '8', 3, 5}, kEndOfPattern};
// Joined-four patterns, eighteen in all, using '0'..'3' and '4'..'8'. Every left outline in this
// table opens with a '0'..'3' piece. Some bounds are very wide, such as 1..9 on both '0'..'3'
// pieces of the right outline here.
constexpr TemplateElement k04Joined_4_0[] = {
    {'0', '3', 4, 8}, {'4', '8', 1, 4}, {'0', '3', 1, 2}, {'4', '8', 1, 6}, kSeparator,
    {'4', '8', 1, 6}, {'0', '3', 1, 9}, {'4', '8', 1, 2}, {'0', '3', 1, 9}, kEndOfPattern};
constexpr TemplateElement k04Joined_4_1[] = {{'0', '3', 3, 8}, {'4', '8', 1, 5}, {'0', '3', 1, 2},
                                             {'4', '8', 1, 7}, kSeparator,       {'4', '8', 1, 3},
                                             {'0', '3', 1, 3}, {'4', '8', 1, 4}, {'0', '3', 1, 4},
                                             {'4', '8', 1, 3}, {'0', '3', 1, 6}, kEndOfPattern};
// The left outline has just two pieces, one of each range, while the right outline alternates
// through four.
constexpr TemplateElement k04Joined_4_2[] = {{'0', '3', 3, 7}, {'4', '8', 5, 9}, kSeparator,
                                             {'4', '8', 1, 8}, {'0', '3', 1, 8}, {'4', '8', 1, 7},
                                             {'0', '3', 1, 6}, kEndOfPattern};
constexpr TemplateElement k04Joined_4_3[] = {
    {'0', '3', 4, 7}, {'4', '8', 5, 8}, kSeparator,       {'4', '8', 1, 4}, {'0', '3', 1, 3},
    {'4', '8', 1, 4}, {'0', '3', 1, 4}, {'4', '8', 1, 5}, {'0', '3', 1, 2}, kEndOfPattern};
// The right outline is two pieces, and the second allows 9..11 in the '0'..'3' range; 4_6 ends in
// the same way with 10..11.
constexpr TemplateElement k04Joined_4_4[] = {{'0', '3', 5, 7},  {'4', '8', 2, 5}, {'0', '3', 1, 2},
                                             {'4', '8', 1, 1},  kSeparator,       {'4', '8', 1, 3},
                                             {'0', '3', 9, 11}, kEndOfPattern};
constexpr TemplateElement k04Joined_4_5[] = {{'0', '3', 6, 7}, {'4', '8', 2, 4}, {'0', '3', 1, 3},
                                             kSeparator,       {'4', '8', 1, 5}, {'0', '3', 1, 8},
                                             {'4', '8', 1, 3}, {'0', '3', 1, 7}, kEndOfPattern};
constexpr TemplateElement k04Joined_4_6[] = {{'0', '3', 6, 8}, {'4', '8', 2, 5}, {'0', '3', 1, 3},
                                             kSeparator,       {'4', '8', 1, 2}, {'0', '3', 10, 11},
                                             kEndOfPattern};
constexpr TemplateElement k04Joined_4_7[] = {{'0', '3', 6, 8}, {'4', '8', 2, 3}, {'0', '3', 2, 3},
                                             kSeparator,       {'0', '3', 4, 6}, {'4', '8', 1, 2},
                                             {'0', '3', 5, 7}, kEndOfPattern};
constexpr TemplateElement k04Joined_4_8[] = {{'0', '3', 3, 6},  {'4', '8', 6, 9}, kSeparator,
                                             {'4', '8', 6, 10}, {'0', '3', 1, 2}, {'4', '8', 1, 4},
                                             kEndOfPattern};
constexpr TemplateElement k04Joined_4_9[] = {{'0', '3', 3, 6}, {'4', '8', 1, 5}, {'0', '3', 1, 2},
                                             {'4', '8', 1, 7}, kSeparator,       {'4', '8', 1, 4},
                                             {'0', '3', 1, 4}, {'4', '8', 1, 5}, {'0', '3', 1, 5},
                                             {'4', '8', 1, 5}, kEndOfPattern};
// The right outline is a single '0'..'3' piece whose two bounds are both 12, so it admits one
// value only. 4_14 and k03Seven_7_1 end with right outlines of the same single-piece form over
// other ranges.
constexpr TemplateElement k04Joined_4_10[] = {{'0', '3', 6, 7},   {'4', '8', 2, 4},
                                              {'0', '3', 2, 3},   kSeparator,
                                              {'0', '3', 12, 12}, kEndOfPattern};
// Both right pieces allow 1..11, the widest spans in this table, so this pattern leans almost
// entirely on its left outline.
constexpr TemplateElement k04Joined_4_11[] = {{'0', '3', 4, 7},  {'4', '8', 5, 8},  kSeparator,
                                              {'4', '8', 1, 11}, {'0', '3', 1, 11}, kEndOfPattern};
constexpr TemplateElement k04Joined_4_12[] = {{'0', '3', 6, 7}, {'4', '8', 2, 4}, {'0', '3', 1, 2},
                                              {'4', '8', 1, 1}, kSeparator,       {'0', '3', 3, 6},
                                              {'4', '8', 1, 3}, {'0', '3', 5, 6}, kEndOfPattern};
constexpr TemplateElement k04Joined_4_13[] = {{'0', '3', 4, 6}, {'4', '8', 6, 8}, kSeparator,
                                              {'4', '8', 1, 1}, {'0', '3', 1, 2}, {'4', '8', 1, 1},
                                              {'0', '3', 1, 2}, {'4', '8', 1, 2}, {'0', '3', 3, 3},
                                              {'4', '8', 2, 3}, kEndOfPattern};
// Every bound pair in this pattern is equal, so each piece admits one value: 4 and then 8 on the
// left, and 12 on the right.
constexpr TemplateElement k04Joined_4_14[] = {
    {'0', '3', 4, 4}, {'4', '8', 8, 8}, kSeparator, {'4', '8', 12, 12}, kEndOfPattern};
constexpr TemplateElement k04Joined_4_15[] = {{'0', '3', 6, 6}, {'4', '8', 6, 6}, kSeparator,
                                              {'4', '8', 1, 4}, {'0', '3', 1, 4}, {'4', '8', 2, 2},
                                              {'0', '3', 1, 4}, {'4', '8', 1, 4}, kEndOfPattern};
// The right outline has eight alternating pieces, the most of any pattern in this table; 4_13
// comes next with seven.
constexpr TemplateElement k04Joined_4_16[] = {{'0', '3', 5, 6}, {'4', '8', 6, 7}, kSeparator,
                                              {'4', '8', 1, 1}, {'0', '3', 1, 2}, {'4', '8', 1, 3},
                                              {'0', '3', 1, 2}, {'4', '8', 1, 3}, {'0', '3', 1, 3},
                                              {'4', '8', 1, 2}, {'0', '3', 1, 2}, kEndOfPattern};
constexpr TemplateElement k04Joined_4_17[] = {{'0', '3', 6, 7}, {'4', '8', 5, 6}, kSeparator,
                                              {'0', '3', 2, 4}, {'4', '8', 1, 1}, {'0', '3', 2, 7},
                                              {'4', '8', 1, 3}, {'0', '3', 1, 4}, kEndOfPattern};
// The three-confirm patterns use three ranges: '0'..'3', a lone straight-down '4'..'4', and
// '5'..'8'. Straight-down pieces sit between the others, and none in this table allows more than
// 2. In all thirty patterns the left outline ends on a '5'..'8' piece and the right outline on a
// '0'..'3' piece.
constexpr TemplateElement k04ThreeConfirm_3_0[] = {
    {'5', '8', 2, 3}, {'0', '3', 2, 3}, {'5', '8', 2, 3}, {'0', '3', 3, 4},
    {'5', '8', 1, 2}, kSeparator,       {'5', '8', 1, 4}, {'0', '3', 2, 4},
    {'5', '8', 1, 4}, {'4', '4', 1, 2}, {'0', '3', 2, 4}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_1[] = {
    {'5', '8', 3, 3}, {'0', '3', 1, 2}, {'5', '8', 2, 3}, {'0', '3', 3, 4},
    {'5', '8', 1, 2}, kSeparator,       {'0', '3', 4, 4}, {'5', '8', 2, 4},
    {'4', '4', 1, 2}, {'0', '3', 3, 5}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_2[] = {
    {'0', '3', 1, 2}, {'5', '8', 2, 3}, {'0', '3', 1, 2}, {'5', '8', 2, 3},
    {'0', '3', 3, 3}, {'5', '8', 1, 1}, kSeparator,       {'0', '3', 4, 4},
    {'5', '8', 3, 4}, {'4', '4', 1, 2}, {'0', '3', 2, 4}, kEndOfPattern};
// This left outline recurs unchanged in 3_6, 3_16, 3_21 and 3_29, so only their right outlines
// tell these five patterns apart.
constexpr TemplateElement k04ThreeConfirm_3_3[] = {
    {'5', '8', 3, 3}, {'0', '3', 2, 2}, {'5', '8', 2, 2}, {'4', '4', 1, 1},
    {'0', '3', 3, 3}, {'5', '8', 1, 1}, kSeparator,       {'0', '3', 4, 4},
    {'5', '8', 3, 4}, {'4', '4', 1, 2}, {'0', '3', 3, 4}, kEndOfPattern};
// One of the four patterns in this table, with 3_8, 3_14 and 3_17, that holds no straight-down
// piece on either side.
constexpr TemplateElement k04ThreeConfirm_3_4[] = {
    {'5', '8', 2, 4}, {'0', '3', 1, 3}, {'5', '8', 1, 3}, {'0', '3', 3, 4},
    {'5', '8', 1, 2}, kSeparator,       {'5', '8', 1, 4}, {'0', '3', 2, 4},
    {'5', '8', 1, 4}, {'0', '3', 3, 5}, kEndOfPattern};
// Here the straight-down piece follows the second '0'..'3' piece instead of coming before it as in
// 3_3. 3_20 and 3_22 share this left outline.
constexpr TemplateElement k04ThreeConfirm_3_5[] = {
    {'5', '8', 3, 3}, {'0', '3', 2, 2}, {'5', '8', 2, 2}, {'0', '3', 3, 3}, {'4', '4', 1, 1},
    {'5', '8', 1, 1}, kSeparator,       {'5', '8', 1, 4}, {'0', '3', 2, 3}, {'5', '8', 2, 4},
    {'4', '4', 1, 2}, {'0', '3', 2, 4}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_6[] = {
    {'5', '8', 3, 3}, {'0', '3', 2, 2}, {'5', '8', 2, 2}, {'4', '4', 1, 1}, {'0', '3', 3, 3},
    {'5', '8', 1, 1}, kSeparator,       {'5', '8', 1, 3}, {'0', '3', 3, 4}, {'5', '8', 2, 4},
    {'4', '4', 1, 2}, {'0', '3', 2, 4}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_7[] = {
    {'0', '3', 1, 2}, {'5', '8', 2, 3}, {'0', '3', 1, 3}, {'5', '8', 1, 3}, {'0', '3', 2, 4},
    {'5', '8', 1, 2}, kSeparator,       {'5', '8', 1, 4}, {'0', '3', 2, 4}, {'5', '8', 1, 3},
    {'4', '4', 1, 2}, {'0', '3', 1, 4}, kEndOfPattern};
// There is no straight-down piece on either side. The right outline, 4..4, 3..4, 4..5, is the one
// 3_16 and 3_17 also use.
constexpr TemplateElement k04ThreeConfirm_3_8[] = {
    {'0', '3', 1, 2}, {'5', '8', 2, 2}, {'0', '3', 2, 2}, {'5', '8', 2, 3},
    {'0', '3', 3, 3}, {'5', '8', 1, 2}, kSeparator,       {'0', '3', 4, 4},
    {'5', '8', 3, 4}, {'0', '3', 4, 5}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_9[] = {
    {'5', '8', 3, 3}, {'0', '3', 2, 2}, {'5', '8', 2, 2}, {'0', '3', 3, 4},
    {'5', '8', 1, 2}, kSeparator,       {'4', '4', 1, 1}, {'0', '3', 3, 3},
    {'5', '8', 2, 4}, {'4', '4', 1, 2}, {'0', '3', 3, 5}, kEndOfPattern};
// Two straight-down pieces on the right, one before the first '0'..'3' piece and one before the
// last.
constexpr TemplateElement k04ThreeConfirm_3_10[] = {
    {'5', '8', 2, 3}, {'0', '3', 1, 2}, {'5', '8', 1, 2}, {'0', '3', 3, 5}, {'5', '8', 1, 2},
    kSeparator,       {'5', '8', 2, 3}, {'4', '4', 1, 1}, {'0', '3', 1, 2}, {'5', '8', 1, 3},
    {'4', '4', 1, 2}, {'0', '3', 2, 4}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_11[] = {
    {'0', '3', 1, 1}, {'5', '8', 2, 3}, {'0', '3', 1, 2}, {'5', '8', 2, 2}, {'4', '4', 1, 1},
    {'0', '3', 3, 3}, {'5', '8', 1, 1}, kSeparator,       {'0', '3', 4, 4}, {'5', '8', 3, 3},
    {'4', '4', 1, 2}, {'0', '3', 3, 4}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_12[] = {
    {'0', '3', 1, 2}, {'5', '8', 1, 3}, {'0', '3', 1, 2}, {'5', '8', 2, 2}, {'4', '4', 1, 1},
    {'0', '3', 2, 3}, {'5', '8', 1, 2}, kSeparator,       {'4', '4', 1, 2}, {'0', '3', 2, 3},
    {'5', '8', 3, 4}, {'4', '4', 1, 2}, {'0', '3', 2, 4}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_13[] = {
    {'0', '3', 1, 3}, {'5', '8', 2, 2}, {'0', '3', 2, 2}, {'5', '8', 1, 3}, {'0', '3', 3, 3},
    {'5', '8', 1, 2}, kSeparator,       {'5', '8', 1, 3}, {'4', '4', 1, 2}, {'0', '3', 1, 3},
    {'5', '8', 1, 4}, {'0', '3', 2, 5}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_14[] = {
    {'0', '3', 1, 1}, {'5', '8', 2, 3}, {'0', '3', 1, 2}, {'5', '8', 2, 3},
    {'0', '3', 3, 4}, {'5', '8', 1, 2}, kSeparator,       {'5', '8', 2, 4},
    {'0', '3', 2, 2}, {'5', '8', 2, 4}, {'0', '3', 3, 6}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_15[] = {
    {'5', '8', 2, 3}, {'0', '3', 2, 2}, {'5', '8', 1, 2}, {'0', '3', 4, 4}, {'5', '8', 1, 3},
    kSeparator,       {'5', '8', 1, 4}, {'0', '3', 1, 3}, {'4', '4', 1, 1}, {'5', '8', 1, 3},
    {'4', '4', 1, 2}, {'0', '3', 2, 4}, kEndOfPattern};
// Same left outline as 3_3. The right outline drops 3_3's straight-down piece, and its last
// '0'..'3' bounds shift from 3..4 to 4..5.
constexpr TemplateElement k04ThreeConfirm_3_16[] = {
    {'5', '8', 3, 3}, {'0', '3', 2, 2}, {'5', '8', 2, 2}, {'4', '4', 1, 1},
    {'0', '3', 3, 3}, {'5', '8', 1, 1}, kSeparator,       {'0', '3', 4, 4},
    {'5', '8', 3, 4}, {'0', '3', 4, 5}, kEndOfPattern};
// There is no straight-down piece on either side, and the right outline matches those of 3_8 and
// 3_16 element for element.
constexpr TemplateElement k04ThreeConfirm_3_17[] = {
    {'5', '8', 3, 3}, {'0', '3', 2, 2}, {'5', '8', 2, 2}, {'0', '3', 3, 4}, {'5', '8', 1, 2},
    kSeparator,       {'0', '3', 4, 4}, {'5', '8', 3, 4}, {'0', '3', 4, 5}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_18[] = {
    {'0', '3', 1, 2}, {'5', '8', 1, 2}, {'0', '3', 2, 2}, {'5', '8', 2, 3}, {'0', '3', 2, 4},
    {'5', '8', 1, 2}, kSeparator,       {'5', '8', 1, 2}, {'4', '4', 1, 1}, {'0', '3', 2, 3},
    {'5', '8', 1, 4}, {'4', '4', 1, 2}, {'0', '3', 2, 4}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_19[] = {
    {'5', '8', 2, 3}, {'0', '3', 2, 2}, {'5', '8', 2, 2}, {'0', '3', 3, 3}, {'4', '4', 1, 1},
    {'5', '8', 1, 2}, kSeparator,       {'5', '8', 2, 3}, {'4', '4', 1, 1}, {'0', '3', 1, 3},
    {'5', '8', 1, 3}, {'4', '4', 1, 2}, {'0', '3', 3, 4}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_20[] = {
    {'5', '8', 3, 3}, {'0', '3', 2, 2}, {'5', '8', 2, 2}, {'0', '3', 3, 3},
    {'4', '4', 1, 1}, {'5', '8', 1, 1}, kSeparator,       {'0', '3', 4, 4},
    {'5', '8', 2, 4}, {'4', '4', 1, 2}, {'0', '3', 3, 4}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_21[] = {
    {'5', '8', 3, 3}, {'0', '3', 2, 2}, {'5', '8', 2, 2}, {'4', '4', 1, 1}, {'0', '3', 3, 3},
    {'5', '8', 1, 1}, kSeparator,       {'4', '4', 1, 1}, {'0', '3', 3, 3}, {'5', '8', 3, 4},
    {'4', '4', 1, 2}, {'0', '3', 3, 3}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_22[] = {
    {'5', '8', 3, 3}, {'0', '3', 2, 2}, {'5', '8', 2, 2}, {'0', '3', 3, 3},
    {'4', '4', 1, 1}, {'5', '8', 1, 1}, kSeparator,       {'5', '8', 1, 3},
    {'0', '3', 3, 3}, {'5', '8', 2, 4}, {'0', '3', 3, 4}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_23[] = {
    {'0', '3', 1, 1}, {'5', '8', 2, 2}, {'4', '4', 1, 1}, {'0', '3', 1, 1}, {'5', '8', 3, 3},
    {'0', '3', 3, 3}, {'5', '8', 1, 1}, kSeparator,       {'0', '3', 4, 4}, {'5', '8', 3, 4},
    {'4', '4', 1, 2}, {'0', '3', 3, 3}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_24[] = {
    {'0', '3', 1, 1}, {'5', '8', 1, 2}, {'0', '3', 1, 3}, {'4', '4', 1, 1}, {'5', '8', 1, 2},
    {'0', '3', 3, 4}, {'5', '8', 1, 2}, kSeparator,       {'5', '8', 1, 4}, {'0', '3', 3, 5},
    {'5', '8', 1, 2}, {'0', '3', 3, 6}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_25[] = {
    {'0', '3', 1, 2}, {'5', '8', 1, 2}, {'0', '3', 2, 2}, {'5', '8', 1, 2}, {'4', '4', 1, 1},
    {'0', '3', 3, 3}, {'5', '8', 1, 1}, kSeparator,       {'5', '8', 1, 2}, {'0', '3', 2, 3},
    {'5', '8', 1, 4}, {'0', '3', 4, 6}, kEndOfPattern};
// Both sides carry straight-down pieces, two on the left and one on the right.
constexpr TemplateElement k04ThreeConfirm_3_26[] = {
    {'5', '8', 2, 3}, {'0', '3', 1, 2}, {'4', '4', 1, 1}, {'5', '8', 2, 2}, {'0', '3', 3, 3},
    {'4', '4', 1, 1}, {'5', '8', 1, 1}, kSeparator,       {'5', '8', 3, 3}, {'0', '3', 2, 3},
    {'5', '8', 2, 3}, {'4', '4', 1, 1}, {'0', '3', 2, 3}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_27[] = {
    {'0', '3', 1, 2}, {'5', '8', 2, 3}, {'0', '3', 1, 1}, {'4', '4', 1, 1}, {'5', '8', 2, 2},
    {'0', '3', 3, 3}, {'5', '8', 1, 1}, kSeparator,       {'0', '3', 4, 4}, {'5', '8', 3, 4},
    {'4', '4', 1, 1}, {'0', '3', 3, 4}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_28[] = {
    {'0', '3', 1, 2}, {'5', '8', 2, 3}, {'0', '3', 1, 1}, {'5', '8', 3, 3}, {'0', '3', 3, 3},
    {'5', '8', 1, 1}, kSeparator,       {'0', '3', 3, 3}, {'4', '4', 1, 1}, {'5', '8', 3, 4},
    {'4', '4', 1, 1}, {'0', '3', 3, 4}, kEndOfPattern};
constexpr TemplateElement k04ThreeConfirm_3_29[] = {
    {'5', '8', 3, 3}, {'0', '3', 2, 2}, {'5', '8', 2, 2}, {'4', '4', 1, 1}, {'0', '3', 3, 3},
    {'5', '8', 1, 1}, kSeparator,       {'5', '8', 2, 3}, {'0', '3', 2, 3}, {'4', '4', 1, 1},
    {'5', '8', 2, 3}, {'4', '4', 1, 2}, {'0', '3', 2, 3}, kEndOfPattern};
// The six patterns of kSet06Six, like those of k15Six and k18Six, set '0'..'4' against '5'..'8'.
// The left outline here is only two pieces, the first allowing 7..11.
constexpr TemplateElement k06Six_6_0[] = {{'0', '4', 7, 11}, {'5', '8', 1, 5}, kSeparator,
                                          {'0', '4', 4, 6},  {'5', '8', 2, 6}, {'0', '4', 2, 5},
                                          kEndOfPattern};
constexpr TemplateElement k06Six_6_1[] = {{'0', '4', 4, 8}, {'5', '8', 1, 1}, {'0', '4', 1, 5},
                                          {'5', '8', 2, 3}, kSeparator,       {'0', '4', 4, 6},
                                          {'5', '8', 3, 4}, {'0', '4', 3, 5}, kEndOfPattern};
// The wide-two patterns, used by kSet08TwoWide with kOutline5, alternate '0'..'4' and '5'..'8' on
// both sides.
constexpr TemplateElement k08TwoWide_2_0[] = {{'0', '4', 2, 5}, {'5', '8', 2, 5}, {'0', '4', 5, 6},
                                              kSeparator,       {'5', '8', 1, 3}, {'0', '4', 3, 6},
                                              {'5', '8', 2, 4}, {'0', '4', 1, 4}, kEndOfPattern};
constexpr TemplateElement k08TwoWide_2_1[] = {
    {'0', '4', 1, 4}, {'5', '8', 3, 5}, {'0', '4', 4, 6}, {'5', '8', 1, 3}, kSeparator,
    {'5', '8', 1, 3}, {'0', '4', 3, 7}, {'5', '8', 3, 4}, {'0', '4', 1, 3}, kEndOfPattern};
// This table is paired with kOutline09 in kSet15Six. Its bounds are among the widest of the six
// patterns, for example 5..11 and 1..7 on the left here.
constexpr TemplateElement k15Six_6_0[] = {{'0', '4', 5, 11}, {'5', '8', 1, 7}, kSeparator,
                                          {'0', '4', 2, 6},  {'5', '8', 3, 7}, {'0', '4', 2, 6},
                                          kEndOfPattern};
// The right outline opens with a '5'..'8' piece fixed at 1..1, as k18Six_6_1 also does.
constexpr TemplateElement k15Six_6_1[] = {{'0', '4', 4, 9}, {'5', '8', 3, 8}, kSeparator,
                                          {'5', '8', 1, 1}, {'0', '4', 2, 4}, {'5', '8', 4, 6},
                                          {'0', '4', 1, 5}, kEndOfPattern};
constexpr TemplateElement k15Six_6_2[] = {{'0', '4', 4, 8}, {'5', '8', 1, 2}, {'0', '4', 1, 2},
                                          {'5', '8', 1, 6}, kSeparator,       {'0', '4', 3, 4},
                                          {'5', '8', 4, 6}, {'0', '4', 3, 4}, kEndOfPattern};
// This pattern splits the directions as '0'..'3' against '4'..'8', unlike the other six tables.
constexpr TemplateElement k16SixCheck_6_0[] = {{'0', '3', 3, 8}, {'4', '8', 4, 9}, kSeparator,
                                               {'4', '8', 1, 2}, {'0', '3', 2, 4}, {'4', '8', 5, 6},
                                               {'0', '3', 2, 3}, kEndOfPattern};
// Holds the same elements as k16SixCheck_6_0. kSet16SixCheck and kSet16SixConfirm also both pair
// their tables with kOutline5.
constexpr TemplateElement k16SixConfirm_6_0[] = {
    {'0', '3', 3, 8}, {'4', '8', 4, 9}, kSeparator,       {'4', '8', 1, 2},
    {'0', '3', 2, 4}, {'4', '8', 5, 6}, {'0', '3', 2, 3}, kEndOfPattern};
// The left outline is identical to k06Six_6_0's. The right outline's bounds differ: 3..6, 3..6,
// 2..4 here against 4..6, 2..6, 2..5 there.
constexpr TemplateElement k18Six_6_0[] = {{'0', '4', 7, 11}, {'5', '8', 1, 5}, kSeparator,
                                          {'0', '4', 3, 6},  {'5', '8', 3, 6}, {'0', '4', 2, 4},
                                          kEndOfPattern};
constexpr TemplateElement k18Six_6_1[] = {{'0', '4', 5, 10}, {'5', '8', 2, 7}, kSeparator,
                                          {'5', '8', 1, 1},  {'0', '4', 3, 4}, {'5', '8', 4, 5},
                                          {'0', '4', 2, 4},  kEndOfPattern};
// Seven patterns for kSet03Seven. 7_0 and 7_2 share this right outline: a '5'..'8' piece of 1..5,
// then a '0'..'4' piece of 7..11.
constexpr TemplateElement k03Seven_7_0[] = {{'0', '4', 1, 5}, {'5', '8', 2, 5}, {'0', '4', 4, 7},
                                            kSeparator,       {'5', '8', 1, 5}, {'0', '4', 7, 11},
                                            kEndOfPattern};
// The right outline is one '0'..'4' piece fixed at 12.
constexpr TemplateElement k03Seven_7_1[] = {{'0', '4', 1, 4}, {'5', '8', 3, 5},   {'0', '4', 4, 7},
                                            kSeparator,       {'0', '4', 12, 12}, kEndOfPattern};
constexpr TemplateElement k03Seven_7_2[] = {{'0', '4', 2, 4},  {'5', '8', 3, 4}, {'0', '4', 4, 5},
                                            {'5', '8', 1, 1},  kSeparator,       {'5', '8', 1, 5},
                                            {'0', '4', 7, 11}, kEndOfPattern};

}  // namespace


// C++ gives namespace-scope const objects internal linkage by default. The extern gives these
// tables external linkage, so kTemplateSets in shape_template_sets.cpp can name them. Each entry
// holds a pattern, a name, the digit it stands for and kTemplateWhole; its second and fourth
// fields are null. kSet02Five hands this table, with the description built from kOutlineBar, to
// MatchShapeTemplate, and a nonzero result records that set in g_structureDecidingSet.
extern const ShapeTemplate k02FiveWritten[] = {
    {k02Five_5_0, nullptr, "5w0", nullptr, '5', kTemplateWhole},
    {k02Five_5_1, nullptr, "5w1", nullptr, '5', kTemplateWhole},
    {k02Five_5_2, nullptr, "5w2", nullptr, '5', kTemplateWhole},
    {k02Five_5_3, nullptr, "5w3", nullptr, '5', kTemplateWhole},
    kEndOfTemplates};
// Used by kSet03TwoConfirm with kOutline3. The names "2w0" to "2w2" recur in k08TwoWideWritten,
// and "6w0" recurs across the six tables, so a name identifies a template only within its own
// table.
extern const ShapeTemplate k03TwoConfirmWritten[] = {
    {k03TwoConfirm_2_0, nullptr, "2w0", nullptr, '2', kTemplateWhole},
    {k03TwoConfirm_2_1, nullptr, "2w1", nullptr, '2', kTemplateWhole},
    {k03TwoConfirm_2_2, nullptr, "2w2", nullptr, '2', kTemplateWhole},
    kEndOfTemplates};
// kSet04Joined pairs these eighteen entries with kOutline3. Names run "4w0" to "4w17", matching
// the index of their element arrays.
extern const ShapeTemplate k04JoinedWritten[] = {
    {k04Joined_4_0, nullptr, "4w0", nullptr, '4', kTemplateWhole},
    {k04Joined_4_1, nullptr, "4w1", nullptr, '4', kTemplateWhole},
    {k04Joined_4_2, nullptr, "4w2", nullptr, '4', kTemplateWhole},
    {k04Joined_4_3, nullptr, "4w3", nullptr, '4', kTemplateWhole},
    {k04Joined_4_4, nullptr, "4w4", nullptr, '4', kTemplateWhole},
    {k04Joined_4_5, nullptr, "4w5", nullptr, '4', kTemplateWhole},
    {k04Joined_4_6, nullptr, "4w6", nullptr, '4', kTemplateWhole},
    {k04Joined_4_7, nullptr, "4w7", nullptr, '4', kTemplateWhole},
    {k04Joined_4_8, nullptr, "4w8", nullptr, '4', kTemplateWhole},
    {k04Joined_4_9, nullptr, "4w9", nullptr, '4', kTemplateWhole},
    {k04Joined_4_10, nullptr, "4w10", nullptr, '4', kTemplateWhole},
    {k04Joined_4_11, nullptr, "4w11", nullptr, '4', kTemplateWhole},
    {k04Joined_4_12, nullptr, "4w12", nullptr, '4', kTemplateWhole},
    {k04Joined_4_13, nullptr, "4w13", nullptr, '4', kTemplateWhole},
    {k04Joined_4_14, nullptr, "4w14", nullptr, '4', kTemplateWhole},
    {k04Joined_4_15, nullptr, "4w15", nullptr, '4', kTemplateWhole},
    {k04Joined_4_16, nullptr, "4w16", nullptr, '4', kTemplateWhole},
    {k04Joined_4_17, nullptr, "4w17", nullptr, '4', kTemplateWhole},
    kEndOfTemplates};
// kSet04ThreeConfirm pairs these thirty entries with kOutline3. A new pattern needs both an
// element array above and an entry here, placed before kEndOfTemplates.
extern const ShapeTemplate k04ThreeConfirmWritten[] = {
    {k04ThreeConfirm_3_0, nullptr, "3w0", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_1, nullptr, "3w1", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_2, nullptr, "3w2", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_3, nullptr, "3w3", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_4, nullptr, "3w4", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_5, nullptr, "3w5", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_6, nullptr, "3w6", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_7, nullptr, "3w7", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_8, nullptr, "3w8", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_9, nullptr, "3w9", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_10, nullptr, "3w10", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_11, nullptr, "3w11", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_12, nullptr, "3w12", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_13, nullptr, "3w13", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_14, nullptr, "3w14", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_15, nullptr, "3w15", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_16, nullptr, "3w16", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_17, nullptr, "3w17", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_18, nullptr, "3w18", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_19, nullptr, "3w19", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_20, nullptr, "3w20", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_21, nullptr, "3w21", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_22, nullptr, "3w22", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_23, nullptr, "3w23", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_24, nullptr, "3w24", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_25, nullptr, "3w25", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_26, nullptr, "3w26", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_27, nullptr, "3w27", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_28, nullptr, "3w28", nullptr, '3', kTemplateWhole},
    {k04ThreeConfirm_3_29, nullptr, "3w29", nullptr, '3', kTemplateWhole},
    kEndOfTemplates};
// Used by kSet06Six with kOutline3.
extern const ShapeTemplate k06SixWritten[] = {
    {k06Six_6_0, nullptr, "6w0", nullptr, '6', kTemplateWhole},
    {k06Six_6_1, nullptr, "6w1", nullptr, '6', kTemplateWhole},
    kEndOfTemplates};
// Used by kSet08TwoWide with kOutline5.
extern const ShapeTemplate k08TwoWideWritten[] = {
    {k08TwoWide_2_0, nullptr, "2w0", nullptr, '2', kTemplateWhole},
    {k08TwoWide_2_1, nullptr, "2w1", nullptr, '2', kTemplateWhole},
    kEndOfTemplates};
// Used by kSet15Six with kOutline09.
extern const ShapeTemplate k15SixWritten[] = {
    {k15Six_6_0, nullptr, "6w0", nullptr, '6', kTemplateWhole},
    {k15Six_6_1, nullptr, "6w1", nullptr, '6', kTemplateWhole},
    {k15Six_6_2, nullptr, "6w2", nullptr, '6', kTemplateWhole},
    kEndOfTemplates};
// Single-entry table for kSet16SixCheck, paired with kOutline5.
extern const ShapeTemplate k16SixCheckWritten[] = {
    {k16SixCheck_6_0, nullptr, "6w0", nullptr, '6', kTemplateWhole}, kEndOfTemplates};
// Single-entry table for kSet16SixConfirm, with the same rule list and the same elements as
// k16SixCheckWritten.
extern const ShapeTemplate k16SixConfirmWritten[] = {
    {k16SixConfirm_6_0, nullptr, "6w0", nullptr, '6', kTemplateWhole}, kEndOfTemplates};
// Used by kSet18Six with kOutline12.
extern const ShapeTemplate k18SixWritten[] = {
    {k18Six_6_0, nullptr, "6w0", nullptr, '6', kTemplateWhole},
    {k18Six_6_1, nullptr, "6w1", nullptr, '6', kTemplateWhole},
    kEndOfTemplates};
// Used by kSet03Seven with kOutline3; all three entries answer '7'.
extern const ShapeTemplate k03SevenWritten[] = {
    {k03Seven_7_0, nullptr, "7w0", nullptr, '7', kTemplateWhole},
    {k03Seven_7_1, nullptr, "7w1", nullptr, '7', kTemplateWhole},
    {k03Seven_7_2, nullptr, "7w2", nullptr, '7', kTemplateWhole},
    kEndOfTemplates};
