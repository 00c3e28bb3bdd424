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
// The same for the pointer queries: in the scaled full screen the screen's
// edge is the picture's, so a position in the black bars maps to the nearest
// picture edge (as a real width x height mode would report it). In a window,
// outside is still outside.
bool ScreenToPicture(int wx, int wy, int& px, int& py);
int PictureWidth();
// Frames presented since the window opened.
uint32_t PresentedFrameCount();
int PictureHeight();

// ---- display connection (platform_xlib.cpp) ----
// Makes a lost X display end the program with a message and exit code 1
// (through exit, so exit handlers run) instead of Xlib's own report.
void WatchDisplayConnection();

// ---- input (platform_input.cpp) ----
// Pulls every queued SDL event into the input state and the message queue.
void PumpInput();
// Pushes a window message (EventLeftButtonUp, EventControl, ...) for PollEvent.
void PushWindowMessage(int code, int controlId);
// Sets a virtual key's state as a player's key press would.
void SetKeyState(int virtualKey, bool down);
// Treats every key as released and forgets presses not yet queried (after a
// modal dialog has had the keyboard, so its keys do not act on the game).
void ReleaseAllKeys();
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
// Hides the controls and makes them ignore the mouse while a dialog is open.
void SuspendControls(bool suspended);

// ---- drawing kit of the controls and dialogs (platform_controls.cpp) ----
// GL drawing in picture pixels (origin top-left) over the current frame.
// GuiBegin saves every GL state it may touch and GuiEnd restores it.
struct GuiColor {
  uint8_t r, g, b, a;
};
bool GuiBegin(); // false when there is no window or context
void GuiEnd();
void GuiFill(int x, int y, int w, int h, GuiColor c);
void GuiBevel(int x, int y, int w, int h, bool sunken);
void GuiLine(float x0, float y0, float x1, float y1, float width, GuiColor c);
void GuiText(const std::string& text, int x, int y, GuiColor c); // UTF-8, top-left at (x, y)
int GuiTextWidth(const std::string& text);
int GuiTextHeight();
// Texture memory held by the cache of set texts (bounded; a few megabytes).
size_t GuiTextCacheBytes();
void GuiClip(int x, int y, int w, int h); // scissor to a picture rectangle
void GuiNoClip();
// The real pointer in picture pixels; false when it is not over the picture.
bool GuiPointer(int& x, int& y);
bool GuiButtonIsDown();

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

// ---- process (platform_process.cpp) ----
[[noreturn]] void CloseRequested();
void ShutdownSound();
void ShutdownControls();
