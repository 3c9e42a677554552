// Processes a test starts under Wine. On a loaded machine Wine has refused
// a start now and then (CreateProcess false for a program that started a
// moment before and after), which failed a test about something else
// without a word. A refused start is named with its error and tried again
// a few times; a program that cannot start still fails its test.
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

// Runs `start` (one CreateProcess call) until it succeeds, at most four
// times half a second apart. `what` names the process in the messages.
inline bool StartProcessRetrying(const std::function<BOOL()>& start, const std::string& what) {
  constexpr int kTries = 4;
  for (int attempt = 1;; ++attempt) {
    if (start()) return true;
    const DWORD error = GetLastError();
    std::fprintf(stderr, "start %d of %d refused (error %lu): %s\n", attempt, kTries, error, what.c_str());
    if (attempt == kTries) return false;
    Sleep(500);
  }
}
