// platform_internal.h - what the platform's own files share with each other.
// Not included outside platform/.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"

// ---- window (platform_window.cpp) ----
SDL_Window* GameWindowHandle();
// Maps a window pixel position to the game's width x height picture space;
// returns false when the position lies outside the picture.
bool WindowToPicture(int wx, int wy, int& px, int& py);
int PictureWidth();
int PictureHeight();

// ---- input (platform_input.cpp) ----
// Pulls every queued SDL event into the input state and the message queue.
void PumpInput();
// Pushes a window message (EventLeftButtonUp, EventControl, ...) for PollEvent.
void PushWindowMessage(int code, int controlId);
// Sets a virtual key's state as a player's key press would.
void SetKeyState(int virtualKey, bool down);
// Script pointer: overrides the real pointer while a script runs.
void SetScriptPointer(int x, int y, bool inside);
void SetScriptFocus(int focused); // -1: real focus

// ---- controls (platform_controls.cpp) ----
// Gives a mouse event to the window controls first; true when a control took it.
bool ControlsHandleEvent(const SDL_Event& event);
// Simulated click on a control (script).
void ClickControl(int id);
// Draws the controls over the finished 3D picture, just before presenting.
void DrawControls();

// ---- dialogs (platform_dialogs.cpp) ----
// Script answers for the next file dialog: a path, or "" for cancel.
void QueueDialogAnswer(const std::string& answer);

// ---- message boxes (platform_messagebox.cpp) ----
void QueueMessageBoxAnswer(int yes);

// ---- script (platform_script.cpp) ----
// Runs every script command whose time has come (called from PumpInput).
void RunDueScriptCommands();
// Called by SwapGameWindow before presenting: takes a pending screenshot.
void TakePendingScreenshot();
const std::string& ScreenshotFolder();
void SetScreenshotFolder(const std::string& folder);

// ---- process (platform_process.cpp) ----
[[noreturn]] void CloseRequested();
void ShutdownSound();
void ShutdownControls();
