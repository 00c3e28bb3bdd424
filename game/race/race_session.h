// race_session.h - what turns the free drive into a race: the laps and their
// times, the best lap's record beside the track and its ghost, the lap
// display, the pause, the reset to the start, saving a lap as a replay, and
// playing a recorded lap back (--replay). The race loop (race.cpp) calls
// these hooks with the race's cars; everything here runs on the game thread,
// one call per step or per picture.
#pragma once

#include <cstdint>
#include <string>

#include "game/race/controls.h"
#include "game/race/race.h"
#include "game/race/record_file.h"
#include "platform/platform.h"

// Set up for a race on the track just loaded from trackPath: the lap course,
// the record "<trackPath>.best" and its ghost (the race's GhostCar). A null
// trackPath (a test drive of a grid that may be saved nowhere) reads and
// stores no record. With a replay the player's car is driven by it instead
// of the player.
// `rules` bring the countdown, the laps to the finish and the ghost.
void StartRaceSession(RaceState& race, const char* trackPath, const LapRecord* replay,
                      const RaceRules& rules = RaceRules{});
// The input a car of the race may use this step: nothing before GO.
DriveInput HeldUntilGo(const DriveInput& input);
// True once the last lap of the rules was completed.
bool RaceFinished();
// The laps driven so far and their times, as RunTrackRace hands them out.
RaceResult GetRaceResult(const RaceState& race);
// The input of a car's next step from its source: the player's keyboard and
// gamepad together, or its record (nothing once the record is used up).
DriveInput NextDriveInput(RaceCar& car);
// The second player's input this step: their keys and their gamepad
// together (or the careful driver while a script asks for it), nothing
// before GO.
DriveInput SecondPlayerDriveInput(const RaceCar& car);
// Backspace or either player's gamepad's Back was pressed: the race goes back to the menu.
bool BackToMenuRequested();
// Before and after the player car's step: lap counting, recording, the ghost.
void BeforeRaceStep(const RaceState& race);
void AfterRaceStep(RaceState& race, const DriveInput& input);
// The once-per-pass keys (Tab, P or the gamepad's Start, R, F12, Enter; the
// second player's F) and the window focus; true while the race is paused
// (no steps run then).
bool UpdateRaceControls(RaceState& race, bool windowActive);
// Run when O (or the gamepad's Y) is pressed in the pause: the options over
// the paused race, set by the shell; afterwards the race takes the ghost and
// contact choices (RacePreferences, NextFieldRules) as they were left.
extern void (*PauseOptionsHook)();
// Drawn after the player's car: the ghost, the lap display, "PAUSED".
void DrawRaceSessionOverlay(const RacePicture& picture);
// A split screen: a player's lap display, name, countdown and, once they
// have finished, their results, over their half; then the line between the
// halves, "PAUSED" and the notices over the whole screen.
void DrawPlayerOverlay(const RacePicture& picture, int player, const ViewArea& area);
void DrawSplitScreenOverlay(const RacePicture& picture);
// True once a replay has played its last step.
bool ReplayFinished();

// The session's state, for tests and the demo; reset at race start.
struct RaceSessionView {
  int step;              // race steps run
  DriveInput lastInput;  // the player's input in the last step
  int lapsDone;
  int lastLapSteps, bestLapSteps;
  bool hasLapLine;
  bool paused;
  bool hudShown;
  int countdownSteps;    // steps left before GO, 0 once it is given
  int goStep;            // the step GO was given at (0 without a countdown)
};
RaceSessionView GetRaceSession(const RaceState& race);
// The last completed lap as a record (no inputs before one).
const LapRecord& LastLapRecord();
// The fastest lap of the race run last that began on the start cell at rest
// (at the start, at GO, or after R or a reset surface) and had no respawn:
// a lap that replays from its start as an author lap does. False when none.
bool FastestLapFromStart(LapRecord& lap);
