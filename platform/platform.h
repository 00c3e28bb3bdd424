// platform.h - the runtime services the game, the engine and the music player
// call: process start and end, message boxes, the window with its GL context,
// events, pointer and keys, the millisecond clock, sound effects, the music
// output stream, window controls, file dialogs, image decoding, screenshots and
// the scripted input source used by tests and the demo.
//
// This is the only header of the platform seam. The services in platform/
// itself are the same for every back end: the input state and its scripted
// source, message-box answers, effect mixing, BMP and WAV decoding, PNG
// writing, whole-file reading, and the GUI kit (platform/gui: the window
// controls and the file dialogs). The back end chosen by the build
// (DASHLINGS_PLATFORM) supplies the window, GL context, events, sound device,
// message boxes, text rasteriser and clock, and the system's own file dialogs
// where it has them: platform/sdl (SDL2), platform/null (no window and no
// sound: for tools and tests without a display), and the Windows one (whose
// common dialogs take the GUI kit's place). Only the back ends include their
// system's headers.
//
// What draws with GL: the window's presentation (the letterboxed full screen
// scales an off-screen picture onto the window), screenshots (read back from
// the back buffer), and the GUI kit. The controls and dialogs are drawn into
// the game's own picture just before it is presented, so that they show in the
// window, in the scaled full screen and on screenshots alike, and look the same
// on every back end that draws its dialogs this way.
//
// All services run on the game thread unless a comment says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/keys.h"

// ---------------------------------------------------------------------------
// Process

// Parses the command line, makes SIGTERM, SIGINT and SIGHUP end the program
// (see EndSignalTaken) and brings up the back end. Recognised options:
//   --script FILE   drive the program from a script instead of the player
//   --shots DIR     folder for the screenshots a script takes ("shot NAME"),
//                   made when missing
// A script that cannot be read, or a --shots folder that cannot be made, is
// reported and ends the program with exit code 2 before anything starts.
// valueOptions names the caller's own options that take the next argument as
// their value (OptionValue). The first argument that is neither an option
// nor an option's value is the first command-line parameter (FirstParameter).
// Call once, first of all.
void InitPlatform(int argc, char** argv, const std::vector<const char*>& valueOptions = {});

// The first command-line parameter ("" when there is none).
const char* FirstParameter();

// True when the command line holds the given flag (for example "--demo").
bool HasFlag(const char* flag);

// The value given to an option that takes one ("" when it is not given).
std::string OptionValue(const char* option);

// The end signal (SIGTERM, SIGINT, SIGHUP) the process took, 0 before one.
// The input pump and the file dialogs end the program once one is taken, as
// closing the window does (with the close handler), and every way out of the
// program then exits with code 128 + the signal's number.
int EndSignalTaken();

// Folder holding the executable, with a trailing '/'.
std::string ExecutableFolder();


// Releases every platform service (sound, controls, windows) and ends the
// process with the given exit code.
[[noreturn]] void ExitProgram(int code);

// The routine that closing window 0 runs (the game's common program end).
// Without one, closing the window ends the process with exit code 0.
void SetCloseHandler(void (*handler)());

// Milliseconds since an arbitrary origin (wraps after 49 days).
uint32_t TickMs();

// Sleeps the calling thread for about ms milliseconds (any thread).
void SleepMs(uint32_t ms);

// ---------------------------------------------------------------------------
// Notices to the player (platform/notices.cpp): what the game has to say
// while it plays (a replay saved, a record set aside, no sound device, the
// outcome of a SAVE), printed and shown in the game's own font.

// How long a notice stays on the screen, and how many are shown at once.
constexpr uint32_t NoticeShownMs = 4000;
constexpr size_t MaxShownNotices = 3;

struct PlayerNotice {
  uint32_t id;           // 1, 2, ... in the order they were told
  std::string text;      // as printed, without the "dashlings: "
  bool failure;          // something did not work (shown in red)
  bool onScreen;         // shown at least once
  uint32_t firstShownAt; // TickMs of the first picture that showed it
};

// Prints "dashlings: TEXT" (on stderr for a failure, else stdout) and shows
// TEXT for NoticeShownMs; the oldest of more than MaxShownNotices goes.
void TellPlayer(const std::string& text, bool failure = false);

// The notices to show in the picture drawn at `now`, oldest first. Each
// stays NoticeShownMs from the first call that returned it.
std::vector<PlayerNotice> NoticesOnScreen(uint32_t now);

// ---------------------------------------------------------------------------
// Game folders (platform/player_files.cpp, entered by platform/game_folder.cpp):
// where the game's data is read and where the player's own files (tracks, lap
// records, replays, screenshots) go.
//
// The portable folder (the build's game folder, the Windows zip) holds the
// data folders beside the executable and the player's files with them. The
// installed game (cmake --install, the Debian package) reads its data from a
// folder at a place relative to the executable's real path set at build time
// (../share/games/dashlings beside games/dashlings), which is not writable,
// and keeps the player's files in $XDG_DATA_HOME/dashlings, by default
// ~/.local/share/dashlings. The game counts as installed when that data
// folder exists.

// Finds the layout and makes the data folder the working directory, so that
// the data is found by relative paths whatever folder the game was started
// from; the player's folder is made when the first file is put there
// (SeedPlayerFile). Call once, after
// InitPlatform.
void EnterGameFolder();

// True when the game runs from its installed layout.
bool GameIsInstalled();

// The player's folder, absolute with a trailing '/' when installed; "" in the
// portable folder, where the player's files are relative to the game folder.
const std::string& PlayerFolder();

// The path of the player's file `relative` (for example "maps/test.Map"): in
// the player's folder; an absolute path stays as it is.
std::string PlayerPath(const std::string& relative);
// The settings file of the user running the game, by the configuration
// folder's rules ($XDG_CONFIG_HOME/dashlings/settings.ini or
// ~/.config/dashlings/settings.ini; Windows: %APPDATA%\Dashlings\settings.ini);
// "" when the user has no home.
std::string UserSettingsPath();

// When the player has a folder of their own (installed, or a scratch folder),
// copies the game's data file `relative` into it under the same name unless
// the player has something of that name there (it is never overwritten).
// False when the copy failed.
bool SeedPlayerFile(const std::string& relative);

// Makes a fresh, empty folder in the system's temporary folder the player's
// folder for the rest of the run (the demo plays there and leaves the
// player's own files alone); it is removed when the program ends. False when
// none could be made (the player's folder is then unchanged).
bool UseScratchPlayerFolder();

// ---------------------------------------------------------------------------
// Pacing clocks (platform/step_clock.cpp: plain arithmetic over TickMs values)
//
// The race and the editor advance in steps of FrameTimeMs of the millisecond
// clock, however fast the machine draws; the menu paces its frames by it too.

constexpr float TargetFrameRate = 80.0f;                 // steps per second
constexpr float FrameTimeMs = 1000.0f / TargetFrameRate; // 12.5 ms
constexpr int MaxStepsPerPass = 4; // a stall never fast-forwards more than this

// One loop's clock; zero-initialised means "not started".
struct FixedStepClock {
  double nextStep; // TickMs value at which the next step is due
  bool started;
};

// Steps due at `now` (0..MaxStepsPerPass); the first call starts the clock and
// gives one step. After a stall the backlog beyond MaxStepsPerPass is dropped;
// after a wrap of the millisecond counter the clock starts again from now.
int StepsDue(FixedStepClock& clock, uint32_t now);
// Forget the backlog (after a pause): the next step is due one step from now.
void RestartSteps(FixedStepClock& clock, uint32_t now);
// Milliseconds until the next step is due (0 when one is due now).
uint32_t MsUntilNextStep(const FixedStepClock& clock, uint32_t now);

// Menu pacing: true when a frame is due (elapsed strictly more than 12.5 ms).
bool MenuFrameDue(uint32_t now, uint32_t lastFrameTime);

// The race's display frames: one every 1000 / rate ms of the millisecond clock.
// Set at race start and after a pause.
struct RaceFrameClock {
  double nextFrame; // TickMs moment of the next frame
  double frameMs;
  bool started;
};
// rate: the display's refresh rate in Hz, 0 or less when unknown (60 is used).
void StartRaceFrames(RaceFrameClock& frames, int refreshRate, uint32_t now);
// True when a frame is due at `now`; `moment` is then its scheduled moment
// (at most `now`). More than a frame late, the frames start again from now.
bool RaceFrameDue(RaceFrameClock& frames, uint32_t now, double& moment);
uint32_t MsUntilRaceFrame(const RaceFrameClock& frames, uint32_t now);
// The steps due by a moment given to a fraction of a millisecond.
int StepsDueBy(FixedStepClock& steps, double moment);
// How far (0..1) the moment lies from the last step run towards the next.
float StepFraction(const FixedStepClock& steps, double moment);

// ---------------------------------------------------------------------------
// Message boxes (modal, shown before or over the window)

// Yes/No question. Returns 1 for Yes, 0 for No. Escape answers No, Enter Yes.
int AskYesNo(const char* caption, const char* text);

// Information box with an OK button.
void ShowMessage(const char* caption, const char* text);

// ---------------------------------------------------------------------------
// Window 0 and its OpenGL context

// Opens the program's window with a GL context (double buffered, 16-bit depth)
// and makes the context current. fullscreen 0: a captioned window with a
// width x height client area, centred. fullscreen 1: a real width x height mode
// where the system grants one, otherwise a desktop-sized full-screen window in
// which the width x height picture is shown scaled with its aspect kept
// (black bars) and the pointer is mapped back into width x height coordinates.
// Returns 1 on success, 0 when no window or context could be made.
int OpenGameWindow(int width, int height, const char* title, int fullscreen);

// 1 while window 0 exists.
int GameWindowExists();

// Switches window 0 between full screen (fullscreen 1, as OpenGameWindow
// makes it) and a window (0), keeping its GL context, its textures and the
// game's state: a race goes on. Returns 1 when window 0 now shows the mode
// asked for.
int SetGameWindowFullScreen(int fullscreen);
// 1 while window 0 is full screen.
int GameWindowIsFullScreen();

// Deletes the GL context and closes window 0 (if it still exists).
void CloseGameWindow();

// Presents the back buffer (draws the window controls over it first).
void SwapGameWindow();

// The next SwapGameWindow shows its frame at the TickMs moment given (with
// fractions of a millisecond), not earlier: the picture is finished first,
// then the swap waits for the moment, so that frames are shown evenly
// however long each took to draw. A moment already past shows it at once.
void PresentFrameAt(double tickMs);

// The frame log's marks (see --frame-log): the first game step run for the
// next frame begins, and its drawing begins. Nothing without a log.
void MarkFrameSteps();
void MarkFrameDrawing();

// Swap interval of the context: 0 off, 1 wait for the vertical retrace.
// GetSwapInterval returns -1 when the driver cannot tell.
int GetSwapInterval();
void SetSwapInterval(int interval);

// 1 when window 0 has the input focus (as of the last PollEvent).
int WindowHasFocus();

// Refresh rate in Hz of the display that shows window 0; 0 when unknown.
int DisplayRefreshRate();

// ---------------------------------------------------------------------------
// Events and input

// The window messages PollEvent hands out.
enum WindowMessage : int {
  EventNone = 0,
  EventControl = 1,        // a window control was clicked (see EventControlId)
  EventLeftButtonDown = 2, // the left mouse button was pressed
  EventLeftButtonUp = 3,   // the left mouse button was released
};

// The input pump, called once per frame: runs the script commands that are
// due, brings the key, pointer and focus state up to date with every pending
// event, and hands out at most one window message (its code, EventNone when
// none was pending). Closing the window ends the program with exit code 0;
// no other input call reads events or ends the program.
int PollEvent();

// Id of the control that raised the last EventControl.
int EventControlId();

// The mouse wheel's steps (away from the user positive) since the last call,
// as of the last PollEvent; taking them sets the count back to 0.
int TakeWheelSteps();

// Pointer position in window 0's client area in pixels (800 x 600 space),
// -1 on both axes when the pointer is outside it, as of the last PollEvent.
// In the scaled full screen (black bars around the picture) a pointer in the
// bars reports the nearest picture edge, as a real 800 x 600 mode would. The
// argument is the window number and is always 0.
int PointerX(int window);
int PointerY(int window);

// Keys (keys.h), as PollEvent last brought their state up to date; only
// keys that reach our window count.
//
// True while the key is held, and once for a press made since the key's
// last query (IsKeyDown or IsKeyPressed), however short: a tap between two
// steps still counts for the next.
bool IsKeyDown(Key key);
// True when the key is down (as IsKeyDown sees it) and was not at its last
// IsKeyPressed: a press is seen once, however long the key is held.
bool IsKeyPressed(Key key);
// Presses of the key so far are not for whoever asks next: a key held now
// counts as pressed only once it is let go and pressed again (a screen that
// opens while keys of the one before it are still held).
void ForgetKeyPresses(Key key);
// How many times the key went down since the last TakeKeyPresses (or
// ForgetKeyPresses); taking them sets the count back to 0. For lists that
// move a row a press: two quick taps in one slow frame move two rows.
int TakeKeyPresses(Key key);

// ---------------------------------------------------------------------------
// Gamepads: the game controllers plugged in (any layout the system maps to
// the usual one: two sticks, two triggers, A B X Y, shoulders, Back, Start,
// d-pad), by player in the order they were plugged in: the first is player
// 1's, the second player 2's; when one is unplugged the later ones move up.
// Plugging and unplugging take effect at the next PollEvent.

enum GamepadButton : int {
  PadA, PadB, PadX, PadY, PadBack, PadStart, PadLeftShoulder, PadRightShoulder,
  PadDpadUp, PadDpadDown, PadDpadLeft, PadDpadRight,
  GamepadButtonCount
};

struct GamepadState {
  bool connected;
  float leftX, leftY;              // left stick, -1..1, right and down positive
  float leftTrigger, rightTrigger; // 0..1
  bool held[GamepadButtonCount];
};

// Players whose pads are told apart.
constexpr int MaxGamepads = 2;

// The first gamepad (player 1's, the one the menus follow) as of the last
// PollEvent; all zero (not connected) without one.
const GamepadState& Gamepad();
// Player `player`'s gamepad (0: the first plugged in, 1: the second); all
// zero for a player without one and for numbers out of range.
const GamepadState& PlayerGamepad(int player);

// Non-zero when the button of the first gamepad went down since the previous
// query of it (a press is seen once, however long it is held).
int GamepadPressed(int button);
// The same for player `player`'s gamepad; each pad keeps its own presses.
int PlayerGamepadPressed(int player, int button);

// ---------------------------------------------------------------------------
// Sound effects (numbered slots 0..15, mixed into one 48 kHz stereo device)

// Opens the audio device. Without a device every effect stays silent.
void InitSound();

// Reads a WAV file into the slot; a file that cannot be read leaves it empty.
void LoadEffect(int slot, const char* path);

// Stops the slot's effect, rewinds it and plays it once from the start.
void PlayEffect(int slot);

// Plays the slot's effect in an endless loop (loop non-zero) from the start.
void PlayEffectLooped(int slot, int loop);

// Highest effect frequency the mixer plays: 64 of the effect's samples for
// each sample of the 48 kHz output.
constexpr int MaxEffectFrequency = 64 * 48000;

// Rate in Hz at which the effect's samples are consumed (its pitch), kept
// within 0..MaxEffectFrequency; at 0 the effect is silent.
void SetEffectFrequency(int slot, int hz);

// The loudness of the slot's effect, from 0 (silent) to FullEffectVolume
// (as recorded, what a slot has when its effect is loaded); kept until set
// again, also across plays.
constexpr int FullEffectVolume = 256;
void SetEffectVolume(int slot, int volume);
int GetEffectVolume(int slot);

// Frequency last set for the slot (its file's own rate until set), 0 if empty.
int GetEffectFrequency(int slot);

// The loudness of the music stream and of every effect, each from 0 (silent)
// to MaxSoundVolume (full, the default: the sound as it comes), heard from
// the device's next block on.
constexpr int MaxSoundVolume = 10;
void SetMusicVolume(int level);
void SetEffectsVolume(int level);

// Stops the slot's effect (a looped one too).
void StopEffect(int slot);

// 1 while the slot's effect is playing.
int EffectIsPlaying(int slot);

// ---------------------------------------------------------------------------
// Music output stream: 48000 Hz, stereo, signed 16-bit, from a looping ring.
// Used by the music player's output thread; Position may be asked from any
// thread.

// Prepares the stream on the sound device. Returns 1 on success, 0 when there
// is no device.
int AudioStreamOpen();

// Starts playing the ring of `bytes` bytes at `ring` over and over. The ring
// must stay valid until AudioStreamStop.
int AudioStreamStart(const int16_t* ring, uint32_t bytes);

// Bytes of the ring played so far since AudioStreamStart (grows without bound,
// modulo 2^32).
uint32_t AudioStreamPosition();

// Stops the stream at once; the ring is no longer read when this returns.
void AudioStreamStop();

// ---------------------------------------------------------------------------
// Window controls (push buttons and check boxes drawn over the 3D picture)

void AddButton(int id, int x, int y, int width, int height, const char* text);
void AddCheckBox(int id, int x, int y, int width, int height, const char* text);
int CheckBoxState(int id); // 1 when ticked
void RemoveControl(int id);

// Height of a window menu bar in pixels (the editor's EXIT button sits above it).
int MenuBarHeight();

// ---------------------------------------------------------------------------
// File dialogs (modal: the system's own where the back end has one, as on
// Windows, otherwise drawn in the game window). Return the path exactly as
// the user confirmed it, or "" when cancelled.

std::string AskOpenPath(const char* title, const char* initialName, const char* fileType);
std::string AskSavePath(const char* title, const char* initialName, const char* fileType);

// ---------------------------------------------------------------------------
// Files: platform/files.h (included above), the one part of the platform that
// the track library links alone.

// ---------------------------------------------------------------------------
// Images and sounds

// A decoded picture: 24-bit colours, row 0 at the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb; // width * height * 3 bytes
};

// Decodes an in-memory BMP file. Returns false (and an empty picture) when the
// bytes are not a decodable BMP.
bool DecodeBmp(const void* data, size_t size, Picture& out);

// A decoded sound: mono signed 16-bit samples at the file's own rate.
struct SoundClip {
  int rate = 0;
  std::vector<int16_t> samples;
};

// Decodes an in-memory WAV file (PCM of 8, 16, 24 or 32 bits, or 32-bit
// floats, any number of channels, mixed down to mono). Returns false (and an
// empty sound) when the bytes are not a decodable WAV.
bool DecodeWav(const void* data, size_t size, SoundClip& out);

// Reads the current back buffer of window 0 and writes it as a PNG file.
bool SaveScreenshot(const char* path);

// Reads the picture being drawn (the back buffer, or the letterboxed full
// screen's framebuffer) as width x height RGB pixels, the top row first. The
// one read-back of the screen: screenshots and the engine's pixel reads use it.
void ReadPicturePixels(int width, int height, uint8_t* rgbOut);

// Writes a picture of 3 (RGB) or 4 (RGBA) bytes a pixel, row 0 at the top, as
// a compressed PNG file. False (and no file) for a bad picture; false when the
// file cannot be written. One call at a time.
bool WritePng(const char* path, int width, int height, const uint8_t* pixels, int channels = 3);

// ---------------------------------------------------------------------------
// Scripted input: commands run against TickMs, fed into the same input state
// a player's keys and mouse reach. Loaded by --script or by the game itself
// (the demo). See script.cpp for the command language.

void LoadInputScript(const std::string& text);

// The screen the game shows ("menu", "tracks", "race", "results",
// "options", "editor"), for the
// script's "until"; set by the game as it enters each.
void SetScreenName(const char* name);
// True while a script asks the game to drive player `player`'s car itself
// ("autodrive on", for the second player "autodrive on 2"): the race then
// takes the careful demo driver's input.
bool ScriptAutoDrive(int player = 0);

// Scripted input from the program itself (the demo's driver): a key held or
// released as a player's key would be, and a screenshot of the next frame.
void InjectKey(Key key, bool down);
void RequestScreenshot(const char* name);
// True while a screenshot waits for the next presented frame.
bool ScreenshotPending();
// Screenshots that could not be written (each is reported on stderr).
int FailedScreenshotCount();

// Folder for the screenshots a script takes, as --shots or the game named it;
// "" when none was named: then they go to the game folder, or to the
// player's "screenshots" folder when installed.
const std::string& ScreenshotFolder();
void SetScreenshotFolder(const std::string& folder);
