// services.h - what the back-end-independent platform files share with each
// other. Not included outside platform/.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/platform.h"

// ---- window (window.cpp) ----
int PictureWidth();
int PictureHeight();
// Frames presented since the window opened.
uint32_t PresentedFrameCount();

// ---- input (input.cpp) ----
// Pulls every pending back-end event into the input state and the message
// queue, after running the script commands that are due.
void PumpInput();
// Pushes a window message for PollEvent.
void PushWindowMessage(WindowMessage code, int controlId);
// Sets a virtual key's state as a player's key press would.
void SetKeyState(int virtualKey, bool down);
// Treats every key as released and forgets presses not yet queried (after a
// modal dialog has had the keyboard, so its keys do not act on the game).
void ReleaseAllKeys();
// Script pointer: overrides the real pointer while a script runs.
void SetScriptPointer(int x, int y, bool inside);
void SetScriptFocus(int focused); // -1: real focus
// Closing the window: runs the close handler and ends the program.
[[noreturn]] void CloseRequested();
// Ends the program as closing the window does once an end signal was taken
// (process.cpp); called where the game thread takes its input.
void EndIfSignalled();
// While on, a child process forked to show a message box is ended when an
// end signal arrives, so that the box returns (process.cpp).
void WatchBoxChildren(bool on);

// ---- GUI kit (gui/) ----
// Gives a mouse event to the window controls first; true when a control took it.
bool ControlsHandleEvent(const backend::Event& event);
// Simulated click on a control (script).
void ClickControl(int id);
// Draws the controls over the finished 3D picture, just before presenting.
void DrawControls();
void ShutdownControls();

// ---- file dialogs (gui/file_dialog.cpp) ----
// Script answers for the next file dialog: a path, or "" for cancel.
void QueueDialogAnswer(const std::string& answer);

// ---- message boxes (message_boxes.cpp) ----
void QueueMessageBoxAnswer(int yes);

// ---- script (script.cpp) ----
// Runs every script command whose time has come (called from PumpInput).
void RunDueScriptCommands();
// Called by SwapGameWindow before presenting: takes a pending screenshot.
void TakePendingScreenshot();

// ---- game folders (player_files.cpp) ----
// The player's folder by the XDG rules: XDG_DATA_HOME/dashlings/ when that is
// an absolute path, else HOME/.local/share/dashlings/, with the password
// database's home folder in place of a HOME that is not absolute; "" when
// none is.
std::string PlayerFolderFrom(const char* xdgDataHome, const char* home, const char* passwordHome);
// Where screenshots go when no --shots folder was given.
std::string DefaultScreenshotFolder();

// ---- sound (sound.cpp) ----
void ShutdownSound();
