// system.cpp - the Windows back end's start and end, clock, executable folder
// and message boxes.
#include "platform/win32/win32.h"

#include <mmsystem.h>

void backend::Start() {
  // A 1 ms timer resolution: the frame pacing sleeps a few milliseconds.
  timeBeginPeriod(1);
}

void backend::Stop() { timeEndPeriod(1); }

std::string backend::ExecutableFolder() {
  char path[MAX_PATH * 2];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  if (n == 0 || n >= sizeof path) return "";
  std::string folder(path, n);
  for (char& c : folder)
    if (c == '\\') c = '/';
  size_t slash = folder.find_last_of('/');
  return slash == std::string::npos ? "" : folder.substr(0, slash + 1);
}

uint32_t backend::Ticks() { return timeGetTime(); }

void backend::Sleep(uint32_t ms) { ::Sleep(ms); }

// No gamepad on Windows yet: the game plays by keyboard there.
void backend::ReadGamepad(PadReading& out) { out = PadReading{}; }

int backend::ShowBox(const char* caption, const char* text, bool yesNo) {
  int answer = MessageBoxA(nullptr, text, caption, yesNo ? MB_YESNO : MB_OK);
  if (answer == 0) return -1;
  return answer == IDYES || answer == IDOK ? 1 : 0;
}
