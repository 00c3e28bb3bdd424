// console.cpp - what a window program on Windows does before main: it reads
// its command line as UTF-8, finds the console it was started from (if any)
// and copies every message line into a log file.
//
// The game is built for the GUI subsystem, so Windows gives it no console.
// Started from one (cmd.exe, PowerShell), it attaches to its parent's, so
// that --help and the messages still print there; standard streams it was
// handed already (redirected to a file or a pipe) are kept. Everything the
// game prints (standard output and standard error) passes through a pipe per
// stream whose reader thread writes it to %LOCALAPPDATA%\Dashlings\dashlings.log
// (made anew each run) and to wherever the stream went before. The readers
// are drained at exit.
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

// One copied stream: standard output (1) or standard error (2).
struct CopiedStream {
  int fd;       // 1 or 2
  int earlier;  // where the stream went before, -1 for nowhere
  int pipeRead; // the reader's end of the stream's pipe
  HANDLE reader;
};

struct LogState {
  HANDLE file; // the log, INVALID_HANDLE_VALUE when it cannot be made
  CRITICAL_SECTION writing; // one stream's piece at a time in the log
  CopiedStream streams[2];
};
LogState Log = {INVALID_HANDLE_VALUE, {}, {{1, -1, -1, nullptr}, {2, -1, -1, nullptr}}};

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

DWORD WINAPI CopyLines(LPVOID parameter) {
  CopiedStream& stream = *static_cast<CopiedStream*>(parameter);
  char buffer[4096];
  for (;;) {
    int n = _read(stream.pipeRead, buffer, sizeof buffer);
    if (n <= 0) break;
    DWORD put;
    EnterCriticalSection(&Log.writing);
    if (Log.file != INVALID_HANDLE_VALUE) WriteFile(Log.file, buffer, static_cast<DWORD>(n), &put, nullptr);
    LeaveCriticalSection(&Log.writing);
    if (stream.earlier >= 0) _write(stream.earlier, buffer, static_cast<unsigned>(n));
  }
  return 0;
}

// Ends the copying: each stream goes back where it went, its reader sees the
// pipe close and ends once it has written the rest.
void DrainLog() {
  std::fflush(stdout);
  std::fflush(stderr);
  for (CopiedStream& stream : Log.streams) {
    if (!stream.reader) continue;
    if (stream.earlier >= 0) _dup2(stream.earlier, stream.fd);
    else _close(stream.fd);
    WaitForSingleObject(stream.reader, 5000);
    CloseHandle(stream.reader);
    stream.reader = nullptr;
  }
  if (Log.file != INVALID_HANDLE_VALUE) CloseHandle(Log.file);
  Log.file = INVALID_HANDLE_VALUE;
}

// Passes the stream through a pipe whose reader copies it to the log and on.
bool CopyStream(CopiedStream& stream, std::FILE* file) {
  int ends[2];
  if (_pipe(ends, 4096, _O_BINARY | _O_NOINHERIT) != 0) return false;
  stream.earlier = _fileno(file) >= 0 ? _dup(_fileno(file)) : -1;
  // The lines pass on as the stream wrote them (its text mode ended them).
  if (stream.earlier >= 0) _setmode(stream.earlier, _O_BINARY);
  stream.pipeRead = ends[0];
  stream.reader = CreateThread(nullptr, 0, CopyLines, &stream, 0, nullptr);
  if (!stream.reader) {
    _close(ends[0]);
    _close(ends[1]);
    return false;
  }
  _dup2(ends[1], stream.fd);
  _close(ends[1]);
  // Unbuffered: each print reaches the pipe whole, as it would a console.
  std::setvbuf(file, nullptr, _IONBF, 0);
  return true;
}

void StartLog() {
  std::wstring folder = win32::LocalAppDataFolder();
  if (folder.empty()) return;
  CreateDirectoryW(folder.c_str(), nullptr);
  Log.file = CreateFileW((folder + L"\\dashlings.log").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (Log.file == INVALID_HANDLE_VALUE) return;
  InitializeCriticalSection(&Log.writing);
  bool copied = CopyStream(Log.streams[0], stdout);
  copied = CopyStream(Log.streams[1], stderr) || copied;
  if (copied) std::atexit(DrainLog);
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
