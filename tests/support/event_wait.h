// Waits of the tests on what other processes do: a spooler's job, a window
// of a program started, a host command. Each ends on its event, or as soon
// as the process that would bring it is gone; the limit only ends a hang.
// A fixed clock would not do: on a machine loaded to twice its cores or
// more, the spooler, the filters and Wine take many times what they take on
// an idle one, and a test's own timeout already allows for that.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// What no wait for another process's work reaches unless it hangs.
constexpr DWORD kHangMs = 10 * 60 * 1000;

// Looks at `done` every `stepMs` until it holds (true) or `limitMs` passed
// (false); `whileWaiting` runs between looks, for a test whose windows take
// their messages meanwhile.
inline bool WaitUntil(const std::function<bool()>& done, DWORD limitMs = kHangMs, DWORD stepMs = 50,
                      const std::function<void()>& whileWaiting = nullptr) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (done()) return true;
    if (GetTickCount() - start >= limitMs) return false;
    if (whileWaiting) whileWaiting();
    Sleep(stepMs);
  }
}

// True while the host's process `pid` (a Unix process id) is there: Wine
// shows the host's /proc on drive Z:.
inline bool HostProcessAlive(int pid) {
  if (pid <= 0) return false;
  const std::string folder = "Z:\\proc\\" + std::to_string(pid);
  return GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES;
}
