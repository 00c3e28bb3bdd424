// backend.h - what a platform back end (platform/sdl, platform/null, and the
// Windows one) provides to the back-end-independent services in platform/.
//
// The back end owns the operating system's window, GL context, event queue,
// sound device, message boxes, text rasteriser and clock; everything above it
// (input state, scripts, controls, dialogs, mixing, decoding) is shared. This
// header includes nothing of the platform's public header but the key names,
// so that a back end may include its system's own headers beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace backend {

// ---- process and clock ----
void Start();                // brings up the system's services (once, first)
void Stop();                 // releases them before the process ends
std::string ExecutableFolder(); // with a trailing separator, "" when unknown
// The program's arguments after its name, in UTF-8 (main's argv, or on
// Windows the wide command line, which the ANSI argv cannot always hold).
std::vector<std::string> Arguments(int argc, char** argv);
uint32_t Ticks();            // milliseconds since an arbitrary origin
void Sleep(uint32_t ms);

// ---- window and GL context ----
// Opens the window, makes its context current and sets up the letterboxed
// full screen where no real mode exists (see OpenGameWindow in platform.h).
bool OpenWindow(int width, int height, const char* title, bool fullscreen);
bool WindowExists();
void CloseWindow();
// Full screen or a window, keeping the context (SetGameWindowFullScreen).
bool SetFullScreen(bool fullscreen);
bool IsFullScreen();
void Present();              // shows the back buffer (scaled when letterboxed)
// Does what Present does before the swap (the letterboxed picture scaled
// into the window) and waits for the renderer to finish; the next Present
// then only swaps.
void FinishFrame();
int GetSwapInterval();       // -1 when unknown
void SetSwapInterval(int interval);
int DisplayRefreshRate();    // Hz of the window's display, 0 when unknown
bool HasFocus();             // the window has the keyboard focus
bool ContextIsCurrent();     // the window's GL context is current here
// Maps a window pixel position to the game's picture; false outside it.
bool WindowToPicture(int wx, int wy, int& px, int& py);
// The same for the pointer queries: in the scaled full screen the screen's
// edge is the picture's, so a position in the black bars maps to the nearest
// picture edge (as a real mode of the picture's size would report it). In a
// window, outside is still outside.
bool ScreenToPicture(int wx, int wy, int& px, int& py);
// The pointer in window pixels; false when it is not over our window.
bool PointerInWindow(int& wx, int& wy);
bool LeftButtonHeld();

// ---- events ----
// Keys travel in the game's names (keys.h), each back end translating its
// system's codes; positions in window pixels.
enum class EventType { Close, FocusLost, KeyDown, KeyUp, Text, ButtonDown, ButtonUp, Wheel };
constexpr int ButtonLeft = 1, ButtonOther = 2;
struct Event {
  EventType type;
  Key key;       // KeyDown, KeyUp: KeyNone for keys of no meaning
  int button;    // ButtonDown, ButtonUp
  int clicks;    // ButtonDown: 2 for the second press of a double click
  int x, y;      // ButtonDown, ButtonUp
  int wheel;     // Wheel: steps away from the user
  std::string text; // Text: UTF-8 typed text
};
// Takes the next pending event; with waitMs > 0 waits up to that long for one.
bool NextEvent(Event& event, int waitMs);
// Typed text (Text events) is delivered while on; returns the previous setting.
bool SetTextInput(bool on);

// ---- gamepad ----
// Buttons as bits of PadReading's masks, in platform.h's GamepadButton order.
constexpr int PadButtonCount = 12;
struct PadReading {
  bool connected;     // a game controller is plugged in and open
  float leftX, leftY; // left stick, -1..1, right and down positive
  float leftTrigger, rightTrigger; // 0..1
  uint32_t held;      // buttons down now
  uint32_t pressed;   // buttons that went down since the previous reading
};
// Pads read apart, by plug order.
constexpr int PadSlots = 2;
// The connected game controllers as of the events taken so far (plugging and
// unplugging arrive as events too), the first plugged in first; all zero
// where there is none.
void ReadGamepads(PadReading (&out)[PadSlots]);

// ---- message boxes ----
// Shows a modal box with Yes/No (yesNo) or OK. Returns 1 for Yes or OK, 0 for
// No, -1 when no box could be shown.
int ShowBox(const char* caption, const char* text, bool yesNo);

// ---- file dialogs ----
// The system's own open or save dialog, owned by the game's window, where the
// back end has one. The open dialog (mustExist) takes only an existing file;
// the list shows the files of `extension` (".map"; "" every file) under the
// type line fileType, and a name typed without an extension gets it. True
// with the confirmed path in `path`, or "" when cancelled; false when the
// back end has no such dialog (the GUI kit then draws its own).
bool SystemFileDialog(const char* title, const char* initialName, const char* fileType,
                      const std::string& extension, bool mustExist, std::string& path);

// ---- text for the GUI kit ----
// Renders UTF-8 text in the controls' font as white with coverage in alpha,
// rows top-down, 4 bytes a pixel. False when there is no font.
bool RenderText(const std::string& text, std::vector<uint8_t>& rgba, int& width, int& height);
bool TextSize(const std::string& text, int& width, int& height);
int FontHeight();            // 0 when there is no font
void ReleaseFont();

// ---- sound device: 48 kHz, stereo, signed 16-bit ----
// mix fills `frames` frames on the device's own thread. Returns false when
// there is no device; the caller then plays nothing.
using MixFunction = void (*)(int16_t* out, int frames);
bool OpenAudio(MixFunction mix);
void CloseAudio();
bool AudioIsOpen();
// Frames the device plays before the first frame of the block being mixed
// now: how far ahead of the device the mixer runs.
int AudioLeadFrames();
void LockAudio();            // keeps mix from running until UnlockAudio
void UnlockAudio();

}  // namespace backend
