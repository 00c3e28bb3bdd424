// laps.h - the lap counter: it counts a lap when the car crosses the start
// line forwards after passing both checkpoint gates of the track's course
// (LapCourse, track.h) in order. Pure rules: no display, no sound.
#pragma once

#include <cstdint>

#include "track/track.h"

// The counter's progress through the current lap; reset at race start.
struct LapCounter {
  int lastProgress;   // progress of the last course cell the car was on
  int gatesPassed;    // 0..2 checkpoint gates passed in order this lap
  int lapStartStep;   // race step at which the current lap started
  int lapsDone;       // laps completed
  int lastLapSteps;   // time of the last completed lap, 0 before one
  int bestLapSteps;   // best lap time, 0 before one
  int lastSplitSteps; // last lap minus the best before it (negative: faster)
  bool hasSplit;      // lastSplitSteps is meaningful (there was a best to beat)
};

enum LapEvent { LapNothing = 0, LapGatePassed = 1, LapCompleted = 2, LapBestCompleted = 3 };

// Starts the lap afresh at `step` with the car on the start line (race start,
// reset to the start cell). Laps done and the times are kept.
void RestartLap(LapCounter& counter, int step);
// Clears everything (a new race); bestLapSteps comes from the stored record.
void ResetLapCounter(LapCounter& counter, int bestLapSteps);
// Follows the car into cell (cellX, cellY) after race step `step`.
LapEvent UpdateLapCounter(LapCounter& counter, const LapCourse& course, int cellX, int cellY, int step);
// Steps into the current lap at race step `step`.
int CurrentLapSteps(const LapCounter& counter, int step);
