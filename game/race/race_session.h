// race_session.h - what turns the free drive into a race: the laps and their
// times, the best lap's record beside the track and its ghost, the lap
// display, the pause, the reset to the start, saving a lap as a replay, and
// playing a recorded lap back (--replay). The race loop (game/race/race.cpp) calls
// these hooks; everything here runs on the game thread, one call per step or
// per picture.
#pragma once

#include <cstdint>
#include <string>

#include "game/race/record_file.h"
#include "platform/platform.h"

// Set up for a race on the track just loaded from trackPath: the lap course,
// the record "<trackPath>.best" and its ghost. A null trackPath (a test
// drive of a grid that may be saved nowhere) reads and stores no record. With a replay the race's keys
// come from it instead of the player.
void StartRaceSession(const char* trackPath, const LapRecord* replay);
// The driver keys of the next step: the player's keyboard and gamepad
// together, or the replay's.
uint8_t NextDriveKeys();
// The driver keys a gamepad's state stands for: the left stick or the d-pad
// steers, the right trigger or A accelerates, the left trigger or B brakes and
// reverses, X is the handbrake. A pad drives with the keyboard's own keys, so
// its laps are recorded and replayed exactly like the keyboard's.
uint8_t GamepadDriveKeys(const GamepadState& pad);
// Backspace or the gamepad's Back was pressed: the race goes back to the menu.
bool BackToMenuRequested();
// Before and after the car model's step: lap counting, recording, the ghost.
void BeforeRaceStep();
void AfterRaceStep(uint8_t keys);
// The once-per-pass keys (Tab, P or the gamepad's Start, R, F12) and the window focus; true while
// the race is paused (no steps run then).
bool UpdateRaceControls(bool windowActive);
// Drawn after the player's car: the ghost, the lap display, "PAUSED".
void DrawRaceSessionOverlay();
// True once a replay has played its last step.
bool ReplayFinished();

// The session's state, for tests and the demo; reset at race start.
struct RaceSessionView {
  int step;           // race steps run
  uint8_t lastKeys;   // the driver keys of the last step (DriveKeyBits)
  int lapsDone;
  int lastLapSteps, bestLapSteps;
  bool hasLapLine;
  bool paused;
  bool hudShown;
  bool ghostActive;
  float ghostOffsetX, ghostOffsetY;
  int ghostCellX, ghostCellY;
};
RaceSessionView GetRaceSession();
// The last completed lap as a record (empty keys before one).
const LapRecord& LastLapRecord();
