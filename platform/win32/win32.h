// win32.h - what the Windows back end's files share. Includes windows.h, so
// the back end's files keep to backend.h and leave platform.h to the rest.
#pragma once

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/backend.h"

namespace win32 {
HWND Window();                        // the game's window, nullptr while none
void QueueEvent(const backend::Event& event);
}  // namespace win32
