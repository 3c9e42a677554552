#include "host_run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/db_internal.h"
#include "foundation/files.h"
#include "event_wait.h"
#include "process_start.h"
#include "test_pictures.h"

namespace {

// Single quotes keep every byte of a name from the shell.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Starts a host program (Wine runs a file that is no Windows program on the
// host) with a command line in UTF-8, as the host's names are; its process
// cannot be waited for from here.
bool StartOnHost(const std::string& commandLine) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, commandLine.c_str(), -1, nullptr, 0);
  std::vector<WCHAR> wide(length);
  MultiByteToWideChar(CP_UTF8, 0, commandLine.c_str(), -1, wide.data(), length);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!StartProcessRetrying(
          [&] {
            return CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process);
          },
          commandLine)) {
    return false;
  }
  if (process.hThread) CloseHandle(process.hThread);
  if (process.hProcess) CloseHandle(process.hProcess);
  return true;
}

}  // namespace

std::string DosPath(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

bool RunHostCommand(const std::string& command, const std::string& marker,
                    const std::function<void()>& whileWaiting) {
  // The shell leaves its notes beside the marker: without that folder it
  // could leave none, and nothing would end the wait.
  const std::string folder = DosPath(marker.substr(0, marker.rfind('/')));
  if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
    std::fprintf(stderr, "%s: no folder %s for its marker\n", command.c_str(), folder.c_str());
    return false;
  }
  const std::string errors = marker + ".errors";
  const std::string pidFile = marker + ".pid";
  std::string commandLine = "/bin/sh -c \"echo $$ >'" + pidFile + "'; (" + command + ") 2>'" + errors +
                            "' && touch '" + marker + "' || touch '" + marker + ".failed'\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!StartProcessRetrying(
          [&] {
            return CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process);
          },
          commandLine)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const std::string markerPath = DosPath(marker);
  const std::string failedPath = markerPath + ".failed";
  const std::string errorsPath = DosPath(errors);
  const std::string pidPath = DosPath(pidFile);
  const auto exists = [](const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  };
  // The command runs as long as it needs on a busy machine; the wait ends
  // early only when its shell is gone without a word (killed).
  int shell = 0;
  const bool ended = WaitUntil(
      [&] {
        if (exists(markerPath) || exists(failedPath)) return true;
        if (shell == 0) shell = std::atoi(ReadBytes(pidPath).c_str());
        return shell > 0 && !HostProcessAlive(shell) && !exists(markerPath) && !exists(failedPath);
      },
      kHangMs, 50, whileWaiting);
  const bool done = ended && exists(markerPath);
  if (exists(failedPath)) {
    std::ifstream file(errorsPath, std::ios::binary);
    std::fprintf(stderr, "%s failed: %s\n", command.c_str(),
                 std::string(std::istreambuf_iterator<char>(file), {}).c_str());
  } else if (!done) {
    std::fprintf(stderr, "%s ended without finishing\n", command.c_str());
  }
  for (const std::string& path : {markerPath, failedPath, errorsPath, pidPath}) DeleteFileA(path.c_str());
  return done;
}

HostRun::HostRun(const std::string& folder, const std::string& program,
                 const std::vector<std::string>& arguments) {
  const std::string pidFile = folder + "\\host_run.pid";
  endFile_ = folder + "\\host_run.end";
  DeleteFileA(pidFile.c_str());
  const std::string endPart = endFile_ + ".part";
  DeleteFileA(endFile_.c_str());
  DeleteFileA(endPart.c_str());
  // The program's id is written before it may end, and its status once
  // the shell saw it end, however it ended (quietly: a kill is expected).
  // The status is written beside and renamed into place, so that the file
  // is never seen before it holds the status (an empty one read as 0).
  std::string command =
      "\"$WINE\" " + Quoted(HostPath((GetProgramFolder() + "\\" + program).c_str()));
  for (const std::string& argument : arguments) command += " " + Quoted(ToDbText(argument.c_str()));
  const std::string shellFile = folder + "\\host_run.shell";
  DeleteFileA(shellFile.c_str());
  const std::string script =
      "echo $$ > " + Quoted(HostPath(shellFile.c_str())) + "\n" + "[ -n \"$WINE\" ] && [ -n \"$WINEPREFIX\" ] || exit 2\n" + command + " &\n" + "echo $! > " +
      Quoted(HostPath(pidFile.c_str())) + "\n" + "{ wait $!; } 2>/dev/null\n" + "echo $? > " +
      Quoted(HostPath(endPart.c_str())) + " && mv " + Quoted(HostPath(endPart.c_str())) + " " +
      Quoted(HostPath(endFile_.c_str())) + "\n";
  const std::string scriptFile = folder + "\\host_run.sh";
  if (!WriteBytes(scriptFile, script)) return;
  if (!StartOnHost("Z:\\bin\\sh \"" + HostPath(scriptFile.c_str()) + "\"")) return;
  // The program's id comes once its shell started it; a shell that gave up
  // first (no Wine named) ends the wait.
  WaitUntil(
      [&] {
        const std::string id = ReadBytes(pidFile);
        if (!id.empty() && id.back() == '\n') {
          pid_ = std::atoi(id.c_str());
          return true;
        }
        const std::string shell = ReadBytes(shellFile);
        return !shell.empty() && shell.back() == '\n' && !HostProcessAlive(std::atoi(shell.c_str())) &&
               ReadBytes(pidFile).empty();
      },
      kHangMs, 5);
}

bool HostRun::Ended() const {
  return GetFileAttributesA(endFile_.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool HostRun::WaitEnd(DWORD ms) const {
  return WaitUntil([this] { return Ended(); }, ms, 5);
}

void HostRun::Kill() const {
  if (pid_ <= 0 || Ended()) return;
  StartOnHost("Z:\\bin\\kill -9 " + std::to_string(pid_));
  WaitEnd(kHangMs);
}

int HostRun::Status() const { return Ended() ? std::atoi(ReadBytes(endFile_).c_str()) : -1; }
