// The item under a point in design mode, some kinds passed over: the
// designer's menus let an item lying under another answer first.
#pragma once

#include <functional>

#include "screen/screen.h"

// As FindDesignItemAtPoint, skipping the items `skipped` holds to (none
// when it is empty).
int FindDesignItemWhere(int x, int y, const std::function<bool(const ScreenItem&)>& skipped);
