// laps.h - laps derived from the track itself: the road's cells numbered in
// driving order from the start cell, two checkpoint gates across the road at
// about one and two thirds of the way round, and a lap counter that counts a
// lap when the car crosses the start line forwards after passing both gates
// in order. Pure rules over the track grid: no display, no sound.
#pragma once

#include <cstdint>

// Largest step of progress (in cells of the course) that still counts as
// driving through a gate; a jump further than this, such as a cut across the
// infield, passes no gate.
constexpr int MaxGateJump = 4;

// The course of the track in the grid; rebuilt at every race start.
struct LapCourse {
  bool hasLapLine;        // false: no closed road passes through the start cell
  int length;             // cells of progress round one lap (0 without a lap line)
  int gates[2];           // progress values of the two checkpoint gates
  int16_t progress[51][51]; // per cell: -1 off the course, 0 on the start line, 1..length-1 after it
};

// Numbers the road from the start cell (startX, startY) in the driving
// direction given by the car's heading (radians; the car moves along
// (-cos, -sin)). A road cell is one with an asphalt tile (1..21) whose
// surface is not rough, a barrier or a reset. The start line is the run of
// road cells across the road through the start cell.
void BuildLapCourse(LapCourse& course, int startX, int startY, float heading);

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
