// Which items of a screen show their guide text as a hover tip.
#pragma once

#include "screen/screen.h"

// Buttons, marks and choices always do. The fields of a window of button
// selection take no typing, so the guide they carry for a focused field
// would never be seen: they show it on hover too, while shown at all.
bool ShowsHoverTip(const WindowSlot& slot, const ScreenItem& item);
// Whether the tip of such an item may show in its present state.
bool HoverTipAvailable(const WindowSlot& slot, const ScreenItem& item);
