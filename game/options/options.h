// options.h - the player's settings: the options screen that changes them
// (reached from the menu and from the race's pause) and the settings file
// that keeps them between runs. Game thread.
//
// The file is a short text of "key = value" lines (settings_file.cpp). It is
// written only when the player changes a setting, and then only that
// setting's line is put in or replaced: every other line, one the game could
// not read included, stays as it was. Without the file the game starts as it
// always has.
#pragma once

#include <string>
#include <vector>

#include "game/race/controls.h"
#include "platform/platform.h"

// Everything the options screen sets; DefaultSettings is the game without a
// settings file.
struct GameSettings {
  int musicVolume;   // 0..MaxSoundVolume
  int effectsVolume; // 0..MaxSoundVolume
  int fullScreen;    // -1 not chosen (the "Fullscreen?" question), 0 a window, 1 full screen
  int camera;        // the CameraMode every race starts with
  bool ghost;        // the best lap's ghost shown (G still hides it in a race)
  bool contact;      // cars push each other in races with opponents
  PlayerControls controls[MaxPlayers];
};
GameSettings DefaultSettings();

// ---------------------------------------------------------------------------
// The settings file (settings_file.cpp)

// The file as it was read: its lines in order, for rewriting it with one
// setting changed and the rest as they were.
struct SettingsFile {
  std::string path;               // "" when there is nowhere to keep settings
  bool writable;                  // false: it exists but was not read (never overwritten)
  std::string trouble;            // why it is not writable, or why there is no path
  std::vector<std::string> lines; // without their line ends
  std::vector<std::string> ends;  // each line's own end ("" for a last line without one)
  std::string lineEnd;            // for new lines: "\n", or "\r\n" when the file used that
  bool byteOrderMark;             // it began with UTF-8's, which a rewrite keeps
};

// Reads the file at `path` over `settings` (which hold the defaults): every
// line it can read sets its setting; a line it cannot read (no "=", an
// unknown key, a value out of range, a key another action has) leaves the
// setting as it was and is described in `problems`. A missing file is no
// problem; one that cannot be read at all (a folder, too long, no
// permission) is one, and is then never written.
SettingsFile ReadSettingsFile(const std::string& path, GameSettings& settings, std::vector<std::string>& problems);

// Puts "key = value" in place of the key's line (or at the end) and writes
// the file atomically, its folder made when missing. Returns "" or what went
// wrong (the lines are then as before).
std::string StoreSetting(SettingsFile& file, const std::string& key, const std::string& value);

// Every setting's key, in the order a new file lists them.
std::vector<std::string> SettingKeys();
// The value a setting has in `settings`, as the file writes it.
std::string SettingValueText(const GameSettings& settings, const std::string& key);

// ---------------------------------------------------------------------------
// Bindings (settings_file.cpp): what a key or button may drive.

// "" when the key may drive a car, else why not ("ESCAPE ENDS THE GAME").
std::string KeyRefusal(Key key);
// "" when the gamepad button may drive a car, else why not.
std::string ButtonRefusal(GamepadButton button);
// The button's name on screen ("DPAD LEFT") and in the file ("dpad_left").
const char* ButtonDisplayName(GamepadButton button);
const char* ButtonFileName(GamepadButton button);
// The action's name in the file ("throttle").
const char* ActionFileName(DriveAction action);
// Where else the key drives, as "PLAYER 2 THROTTLE"; "" when nowhere else
// than the given player's action.
std::string KeyUsedElsewhere(const PlayerControls (&controls)[MaxPlayers], Key key, int player, DriveAction action);
std::string ButtonUsedElsewhere(const PlayerControls& controls, GamepadButton button, DriveAction action);

// ---------------------------------------------------------------------------
// The settings in force (settings.cpp)

// Reads the user's settings file and puts its settings in force (volumes,
// bindings, camera, ghost, contact, and the screen unless --windowed or
// --fullscreen chose it); what it could not read is told to the player. Call
// once after InitPlatform, before the screen opens.
void LoadSettings();
// The settings in force.
const GameSettings& CurrentSettings();
// Puts `wanted` in force and stores each setting that differs from the one
// in force; a setting that could not be stored is told to the player.
void ChangeSettings(const GameSettings& wanted);

// ---------------------------------------------------------------------------
// The options screen (options_screen.cpp)

// Shows the options until the player goes back (Backspace, Escape, BACK, the
// pad's B or Back); every change is in force at once. The caller's song
// plays on.
void RunOptionsScreen();
// The same over a paused race: its song is heard while the options show.
void RunOptionsFromPause();
