// console.cpp - what a window program on Windows does before main: it reads
// its command line as UTF-8, finds the console it was started from (if any)
// and copies every message line into a log file.
//
// The game is built for the GUI subsystem, so Windows gives it no console.
// Started from one (cmd.exe, PowerShell), it attaches to its parent's, so
// that --help and the messages still print there; standard streams it was
// handed already (redirected to a file or a pipe) are kept. Everything the
// game writes to stderr passes through a pipe whose reader thread writes it
// to %LOCALAPPDATA%\Dashlings\dashlings.log (made anew each run) and to
// wherever stderr went before. The reader is drained at exit.
//
// The narrow argv the C runtime made is in the ANSI code page, which cannot
// hold every name: the platform takes the arguments from the wide command
// line (GetCommandLineW) instead, so paths stay UTF-8 inside the game.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/win32.h"

#include <shellapi.h>

namespace {

struct LogState {
  HANDLE file;       // the log, INVALID_HANDLE_VALUE when it cannot be made
  int earlierStderr; // where stderr went before, -1 for nowhere
  int pipeRead;
  HANDLE reader;
};
LogState Log = {INVALID_HANDLE_VALUE, -1, -1, nullptr};

bool Usable(DWORD which) {
  HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

void AttachParentConsole() {
  bool out = Usable(STD_OUTPUT_HANDLE), err = Usable(STD_ERROR_HANDLE);
  if (out && err) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out && std::freopen("CONOUT$", "w", stdout)) std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!err) std::freopen("CONOUT$", "w", stderr);
}

DWORD WINAPI CopyLines(LPVOID) {
  char buffer[4096];
  for (;;) {
    int n = _read(Log.pipeRead, buffer, sizeof buffer);
    if (n <= 0) break;
    DWORD put;
    if (Log.file != INVALID_HANDLE_VALUE) WriteFile(Log.file, buffer, static_cast<DWORD>(n), &put, nullptr);
    if (Log.earlierStderr >= 0) _write(Log.earlierStderr, buffer, static_cast<unsigned>(n));
  }
  return 0;
}

// Ends the copying: stderr goes back where it went, the reader sees the pipe
// close and ends once it has written the rest.
void DrainLog() {
  if (!Log.reader) return;
  std::fflush(stderr);
  if (Log.earlierStderr >= 0) _dup2(Log.earlierStderr, 2);
  else _close(2);
  WaitForSingleObject(Log.reader, 5000);
  CloseHandle(Log.reader);
  Log.reader = nullptr;
  if (Log.file != INVALID_HANDLE_VALUE) CloseHandle(Log.file);
  Log.file = INVALID_HANDLE_VALUE;
}

void StartLog() {
  std::wstring folder = win32::LocalAppDataFolder();
  if (folder.empty()) return;
  CreateDirectoryW(folder.c_str(), nullptr);
  Log.file = CreateFileW((folder + L"\\dashlings.log").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (Log.file == INVALID_HANDLE_VALUE) return;
  int ends[2];
  if (_pipe(ends, 4096, _O_BINARY | _O_NOINHERIT) != 0) return;
  Log.earlierStderr = _fileno(stderr) >= 0 ? _dup(_fileno(stderr)) : -1;
  // The lines pass on as the stream wrote them (its text mode ended them).
  if (Log.earlierStderr >= 0) _setmode(Log.earlierStderr, _O_BINARY);
  Log.pipeRead = ends[0];
  Log.reader = CreateThread(nullptr, 0, CopyLines, nullptr, 0, nullptr);
  if (!Log.reader) {
    _close(ends[0]);
    _close(ends[1]);
    return;
  }
  _dup2(ends[1], 2);
  _close(ends[1]);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  std::atexit(DrainLog);
}

}  // namespace

std::wstring win32::LocalAppDataFolder() {
  wchar_t path[MAX_PATH * 4];
  DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", path, MAX_PATH * 4);
  if (n == 0 || n >= MAX_PATH * 4) return L"";
  return std::wstring(path, n) + L"\\Dashlings";
}

std::vector<std::string> backend::Arguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return arguments;
  for (int i = 1; i < count; i++) arguments.push_back(win32::Utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

void win32::StartProgram() {
  AttachParentConsole();
  StartLog();
}
