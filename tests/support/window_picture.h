// What the display shows of a window, saved as a PNG for a person to look
// at (the picture tools and the tests that save pictures on request).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// Repaints the window, lets the display draw it and saves its screen
// rectangle, frame included. False when there is no window or the file
// cannot be written.
bool SaveWindowPicture(HWND window, const std::string& path);
// The pixels of a rectangle of a DC (a window's, or the screen's), each
// 0xRRGGBB, top row first.
std::vector<std::uint32_t> CapturePixels(HDC source, int left, int top, int width, int height);
// Runs the posted messages a few times with short pauses, so the display
// catches up.
void RunDisplayMessages();
