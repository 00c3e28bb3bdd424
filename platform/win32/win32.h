// win32.h - what the Windows back end's files share. Includes windows.h, so
// the back end's files keep to backend.h and leave platform.h to the rest.
#pragma once

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "platform/backend.h"

namespace win32 {
// Before main (console.cpp): the UTF-8 command line, the parent's console
// and the log file.
void StartProgram();
// UTF-8 and Windows' wide text (utf8.cpp).
std::string Utf8(const wchar_t* wide);
std::wstring Wide(const std::string& utf8);
std::wstring LocalAppDataFolder(); // %LOCALAPPDATA%\Dashlings, L"" when unknown

HWND Window();                        // the game's window, nullptr while none
void QueueEvent(const backend::Event& event);
}  // namespace win32
