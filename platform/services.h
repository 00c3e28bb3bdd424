// services.h - what the back-end-independent platform files share with each
// other. Not included outside platform/.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/platform.h"

// ---- the picture (picture.cpp) ----
void SetPictureSize(int width, int height); // as window 0 opens
int PictureWidth();
int PictureHeight();
void CountPresentedFrame();
// Frames presented since the window opened.
uint32_t PresentedFrameCount();

// ---- the frame log (frame_log.cpp) ----
// Opens the --frame-log file; false when it cannot be written.
bool OpenFrameLog(const char* path);
void CloseFrameLog();
// Runs swap, the presentation of a frame, and logs the frame when the log is open.
void LogFrameSwap(void (*swap)());

// ---- input state (input.cpp) ----
// A back-end event into the state: keys, focus, wheel, left-button messages.
void ApplyDeviceEvent(const backend::Event& event);
// The pointer, the focus and the gamepad as the back end has them now.
void ReadDeviceState();
// Pushes a window message for PollEvent; takes the oldest (EventNone: none).
void PushWindowMessage(WindowMessage code, int controlId);
int TakeWindowMessage();
// Sets a key's state as a player's key press would.
void SetKeyState(Key key, bool down);
// Whether the key is held as of the events taken so far; unlike IsKeyDown it
// leaves the key's presses to their queries.
bool KeyIsHeld(Key key);
// Treats every key as released and forgets presses not yet queried (after a
// modal dialog has had the keyboard, so its keys do not act on the game).
void ReleaseAllKeys();
// Script pointer: overrides the real pointer while a script runs.
void SetScriptPointer(int x, int y, bool inside);
void SetScriptFocus(int focused); // -1: real focus

// ---- the pump (pump.cpp) ----
// Drains every input source into the input state and the message queue: the
// script's due commands first, then every pending back-end event. Closing
// the window ends the program.
void PumpInput();

// ---- process (process.cpp) ----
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

// ---- script (script.cpp): an input source the pump drains ----
enum class ScriptEventType { Key, Pointer, Message, Control, Focus, Close };
struct ScriptEvent {
  ScriptEventType type;
  Key key;      // Key: the key and whether it goes down
  bool down;
  int x, y;     // Pointer: the picture position, or outside
  bool inside;
  WindowMessage message; // Message: a mouse button at the script's pointer
  int id;       // Control: the control clicked
  int focus;    // Focus: 1 on, 0 off, -1 the real focus again
};
// The next input the script's due commands make; false when none is due.
bool NextScriptEvent(ScriptEvent& event);
// The script's answer for the next message box (an OK box takes "ok", a
// question "yes" or "no") or file dialog (a path, "" to cancel); false when
// it has none of that kind next.
bool TakeScriptedBoxAnswer(bool okBox, int& answer);
bool TakeScriptedDialogAnswer(std::string& answer);
// A notice the game told the player (TellPlayer), for the script's "told".
void NoteToldText(const std::string& text);

// ---- screenshots (screenshots.cpp) ----
// Called by SwapGameWindow before presenting: takes a pending screenshot.
void TakePendingScreenshot();

// ---- game folders (player_files.cpp) ----
// Finds the layout from the executable's folder (see EnterGameFolder) and
// returns the folder to enter, "" when the executable's folder is unknown.
// `trouble` says why the player's files cannot be kept, "" when they can.
std::string FindGameFolders(std::string& trouble);
// The player's folder by the XDG rules: XDG_DATA_HOME/dashlings/ when that is
// an absolute path, else HOME/.local/share/dashlings/, with the password
// database's home folder in place of a HOME that is not absolute; "" when
// none is.
std::string PlayerFolderFrom(const char* xdgDataHome, const char* home, const char* passwordHome);
// The settings file by the same rules: XDG_CONFIG_HOME/dashlings/settings.ini,
// else HOME/.config/dashlings/settings.ini; "" when neither is absolute. On
// Windows %APPDATA%\Dashlings\settings.ini (the arguments are not used).
std::string SettingsPathFrom(const char* xdgConfigHome, const char* home, const char* passwordHome);
// Where screenshots go when no --shots folder was given.
std::string DefaultScreenshotFolder();

// ---- sound (sound.cpp) ----
void ShutdownSound();
// Under DASHLINGS_SOUND_TRACE: says when the frame after an effect's first
// start was shown (called once a frame is presented).
void TraceShownEffect();
