// The display as a person sees and uses it, for the tests of windows on an
// X display of their own, without a window manager: a person's clicks and
// keys played on the X display (through tests/support/x_input.py and the
// display's XTest extension), so that they reach the program's windows as
// the X server delivers them; and whether the display shows a window as
// the window drew it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Plays `actions` on the display (x_input.py's: "click:X,Y", "key:NAME",
// "text:TEXT"), the program's messages taken meanwhile and a moment after.
// False when the display did not take them (the reason printed).
bool PlayOnDisplay(const std::vector<std::string>& actions);
// A click of the left button at a point of a window's client area.
bool ClickOnDisplay(HWND window, POINT client);
// The share (0 to 1) of a window's client area, where no other window
// covers it, that the display shows as the window drew it: the display's
// pixels against the window's own. 0 when nothing of it is to be seen.
double ShareShownAsDrawn(HWND window);
