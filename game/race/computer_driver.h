// computer_driver.h - the race's computer drivers: a racing line taken from
// the track's lap course, and a driver that follows it at the pace of its
// level, brakes before the corners it sees coming and gets itself going
// again after a wall, a reset or a push. It answers with the DriveInput a
// player would give; the car model does the rest. Reads the car and the
// track grid only: no display, no sound. Game thread.
#pragma once

#include <cstdint>

#include "game/car/car_model.h"
#include "track/track.h"

// The three levels, slowest first.
enum DriverLevel { LevelEasy = 0, LevelMedium = 1, LevelHard = 2, DriverLevelCount = 3 };

// What tells the levels apart; one row per level.
struct DriverLevelRule {
  const char* name;  // as the command line and the race check name it
  float pace;        // share of the car's top speed it drives at
  float cornerCare;  // how much it slows for a turn (1: as much as it must)
};
extern const DriverLevelRule DriverLevels[DriverLevelCount];
// The level called `name` ("easy", "medium", "hard"), or -1.
int FindDriverLevel(const char* name);

// Points of the line, one per cell of progress round the lap.
constexpr int MaxLinePoints = 49 * 49;

// The line the computer drivers follow, in grid units (a cell's centre at
// whole numbers); rebuilt at every race start.
struct RacingLine {
  int count; // 0: the track has no lap line
  float x[MaxLinePoints], y[MaxLinePoints];
};
// The middle of each gate of the course, smoothed so that corners are cut
// as far as the road allows.
void BuildRacingLine(RacingLine& line, const LapCourse& course);
// The heading (radians, the car's convention) along the line at point i.
float LineHeading(const RacingLine& line, int i);

// One computer driver; reset at race start.
struct ComputerDriver {
  int level;         // DriverLevel
  float lane;        // cells right of the line it keeps to on straights
  int lineIndex;     // the line point it was nearest to last step (-1: look)
  int slowSteps;     // steps it has been asking for speed without getting it
  int reverseSteps;  // steps of backing away still to drive
  int reverseSteer;
};
ComputerDriver MakeComputerDriver(int level, float lane);
// The input for the next race step of the car `car`.
DriveInput ComputerDriverInput(ComputerDriver& driver, const RacingLine& line, const CarState& car);
