// system.cpp - the Windows back end's start and end, clock, executable folder
// and message boxes.
#include "platform/win32/win32.h"

#include <mmsystem.h>

// Before main reads its arguments or prints a line.
static const bool ProgramStarted = (win32::StartProgram(), true);

void backend::Start() {
  // A 1 ms timer resolution: the frame pacing sleeps a few milliseconds.
  timeBeginPeriod(1);
}

void backend::Stop() { timeEndPeriod(1); }

std::string backend::ExecutableFolder() {
  wchar_t path[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  if (n == 0 || n >= MAX_PATH * 4) return "";
  std::string folder = win32::Utf8(path);
  for (char& c : folder)
    if (c == '\\') c = '/';
  size_t slash = folder.find_last_of('/');
  return slash == std::string::npos ? "" : folder.substr(0, slash + 1);
}

uint32_t backend::Ticks() { return timeGetTime(); }

void backend::Sleep(uint32_t ms) { ::Sleep(ms); }

int backend::ShowBox(const char* caption, const char* text, bool yesNo) {
  int answer = MessageBoxW(nullptr, win32::Wide(text).c_str(), win32::Wide(caption).c_str(), yesNo ? MB_YESNO : MB_OK);
  if (answer == 0) return -1;
  return answer == IDYES || answer == IDOK ? 1 : 0;
}
