// The marks' threshold choices that the check field's form and the grids
// offer alike.
#pragma once

// Not read (-1), then 1 to 60 with 10 the usual one; fifteen lines seen.
inline constexpr char kThresholdChoices[] =
    "-1=認識対象外, 1, 2, 3, 4, 5, 6, 7, 8, 9,10=標準,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,"
    "30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,(15)";
