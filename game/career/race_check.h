// race_check.h - dashlings --race-check: every level of computer driver
// races every shipped track, no display, and the laps and lap times are
// printed against the track's author time. Game thread.
#pragma once

#include <string>
#include <vector>

// A track the game ships, as the race check drives it.
struct ShippedTrack {
  std::string name;
  std::string path;  // relative to the game's data folder
  int authorSteps;   // the author lap; 0: measured with the careful demo driver
};
// Every track the game ships with a lap line, the standard track first.
std::vector<ShippedTrack> ShippedTracks();

// What one level made of one track.
struct LevelResult {
  int cars;
  int carsFinished;   // cars that drove every lap
  int lapsFinished;   // laps of all the cars together
  int bestLapSteps;   // 0 before any lap
  int slowestBestLap; // the slowest car's best lap
};
// Races `opponents` cars of `level` for `laps` laps on the track in the
// grid, with contact, giving up after `maxSteps`.
LevelResult RaceLevel(int level, int opponents, int laps, int maxSteps);
// The careful demo driver's best of three laps on the track in the grid.
int ReferenceLapSteps();

// Races and prints; returns the exit code: 0, or 1 when a driver was stuck
// (did not finish) on some track.
int RunRaceCheck();
