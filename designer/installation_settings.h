// What USER.INI of the program folder sets for this installation that the
// sheet canvas, the reading and the sheet printing follow. Filled by the
// workbench each time it opens (empty when the file says nothing).
#pragma once

#include <string>

struct InstallationSettings {
  int ruledLines = 0;        // LINE: 1 the canvas lets ruled lines be picked
  std::string printFont;     // PFONT: face of printed box characters; "" the default
  // HMX, HMY + 2 in mm: the registration marks' margins of a sheet that
  // sets none of its own (補正Ｘ/Ｙ余白); 0 not given.
  int markMarginX = 0, markMarginY = 0;
};
extern InstallationSettings g_installation;  // (sheet_settings.cpp)
