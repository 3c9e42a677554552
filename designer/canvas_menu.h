// The sheet canvas's right-button menus and their choices.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

// Opens the menu for the point (x, y) of the canvas slot's window where the
// right button was pressed, mode 1 passing over text items and mode 2 over
// fields: the item the menu is for, 0 for the background's, -1 when none
// was shown (no window, an operator's sheet); 999 when the mark settings
// opened in place of a menu.
int ShowSheetDesignMenu(int slot, int x, int y, int mode);
// The right button's menu: a field's, even under a text item or frame that
// covers it, else a text item's, else the background's.
int ShowSheetDesignMenuAny(int slot, int x, int y);
// Carries out the menu's line `line` (from 1): 0, or -1 for no such line
// or when the action failed (reported).
int RunSheetMenuChoice(int line);
// The entries of a menu's comma list, in their order.
std::vector<std::string> SplitMenuEntries(const std::string& list);
