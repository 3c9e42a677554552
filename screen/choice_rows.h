// How a radio or check item lays out its rows of choices: the painting and
// the hit test of a click place them alike.
#pragma once

#include "screen/screen.h"

// Whether a radio or check group shows its caption above its choices; a
// single check shows it beside its box instead.
inline bool HasCaptionAboveChoices(const ScreenItem& item) {
  return !item.caption.empty() && item.titleStyle != 5 && item.count > 1;
}
