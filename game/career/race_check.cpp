// race_check.cpp - the display-free race of every level on every shipped
// track (race_check.h).
#include "game/career/race_check.h"

#include <cstdio>
#include <filesystem>

#include "game/career/career_tracks.h"
#include "game/race/race.h"
#include "game/showcase/demo_driver.h"
#include "track/track.h"

namespace {

// Measures how computer drivers do on the shipped tracks by stepping races without drawing them.
// For each track the careful demo driver first sets a reference lap, which fixes both the step
// limit and the printed ratio; then each level races a full field. The track grid is shared by
// these steps, so a track must be loaded before either drive. A missing track or an unfinished car
// turns the exit code to 1, but the remaining tracks are still run.
constexpr int StepsPerSecond = 80;

}  // namespace

std::vector<ShippedTrack> ShippedTracks() {
  std::vector<ShippedTrack> tracks;
  tracks.push_back({"standard", StandardTrack, 0});
  // The career's tracks, measured against the careful driver's best lap (the
  // driver that drove their author laps).
  for (int t = 0; t < CareerTrackCount; t++) tracks.push_back({CareerTracks[t].name, CareerMapPath(t), 0});
  return tracks;
}

int ReferenceLapSteps() {
  CarState car = StartingCar();
  LapCourse course;
  BuildLapCourse(course, car.cellX, car.cellY, car.heading);
  LapCounter laps;
  ResetLapCounter(laps, 0);
  RestartLap(laps, 0);
  DemoDriver driver = MakeDemoDriver(false, 1);
  // Gives up after five minutes, 24000 steps, so a driver that never completes three laps still
  // ends; the result is then the best lap so far, or 0.
  for (int step = 1; step <= 5 * 60 * StepsPerSecond && laps.lapsDone < 3; step++) {
    DriveInput input = DemoDriverInput(driver, car);
    // Read before the car moves, so it is the surface the step began on. Such a step restarts the
    // lap instead of counting progress.
    bool onReset = TrackMap(car.cellX, car.cellY, FieldSurface) == SurfaceReset;
    UpdateCar(car, input, TrackMapBlock);
    if (onReset) RestartLap(laps, step);
    else UpdateLapCounter(laps, course, car.cellX, car.cellY, step);
  }
  return laps.bestLapSteps;
}

LevelResult RaceLevel(int level, int opponents, int laps, int maxSteps) {
  // Being static, it is shared between calls and must be cleared each time, or the last race's
  // laps and finishers would carry over.
  static RaceState race; // 100 KB: kept off the stack
  race = RaceState{};
  race.cars[PlayerCar].state = StartingCar();
  FieldRules rules = DefaultFieldRules();
  rules.opponents = opponents;
  rules.level = level;
  rules.laps = laps;
  StartRaceField(race, rules);
  race.cars[PlayerCar].active = false; // the opponents race alone
  // Stops as soon as the whole field has finished. Cars move first, then contact is resolved, and
  // only then are finishers noted for that step.
  for (int step = 1; step <= maxSteps && race.field.finishers < opponents; step++) {
    StepOpponents(race, step);
    PushRaceCars(race);
    NoteFinishers(race, step);
  }
  LevelResult r = {};
  r.cars = opponents;
  for (int k = 0; k < opponents; k++) {
    const LapCounter& c = race.cars[FirstOpponentCar + k].laps;
    // Capped because a car may go on lapping while others finish; the printed total thus stays
    // within cars * laps.
    r.lapsFinished += c.lapsDone < laps ? c.lapsDone : laps;
    if (c.lapsDone >= laps) r.carsFinished++;
    // Zero means no lap was completed and must not win as the fastest.
    if (c.bestLapSteps > 0 && (r.bestLapSteps == 0 || c.bestLapSteps < r.bestLapSteps)) r.bestLapSteps = c.bestLapSteps;
    if (c.bestLapSteps == 0 || c.bestLapSteps > r.slowestBestLap) r.slowestBestLap = c.bestLapSteps;
  }
  return r;
}

int RunRaceCheck() {
  const int laps = 3, opponents = MaxOpponents;
  int code = 0;
  std::printf("%-18s %-7s %-18s %-9s %-9s %s\n", "track", "level", "laps", "best", "author", "ratio");
  for (const ShippedTrack& track : ShippedTracks()) {
    // A missing file would be made empty by loading it: said, and failed.
    std::error_code error;
    if (!std::filesystem::is_regular_file(track.path, error)) {
      std::printf("%-18s missing: %s\n", track.name.c_str(), track.path.c_str());
      code = 1;
      continue;
    }
    InitTrackMap();
    LoadTrackMap(track.path.c_str());
    // ShippedTracks gives 0 for its entries, so the reference is driven here, once per track and
    // before the levels.
    int author = track.authorSteps > 0 ? track.authorSteps : ReferenceLapSteps();
    for (int level = 0; level < DriverLevelCount; level++) {
      // Ample time: three laps at four times the author's pace, and a minute.
      int maxSteps = laps * (author > 0 ? author : 60 * StepsPerSecond) * 4 + 60 * StepsPerSecond;
      LevelResult r = RaceLevel(level, opponents, laps, maxSteps);
      bool stuck = r.carsFinished < r.cars;
      if (stuck) code = 1;
      // Times are steps divided by 80. A ratio below 1 means the level's best lap beat the
      // reference; 0 is printed when there is none.
      std::printf("%-18s %-7s %3d/%-8d %-9.2f %-9.2f %.3f%s\n", track.name.c_str(), DriverLevels[level].name,
                  r.lapsFinished, r.cars * laps, r.bestLapSteps / 80.0, author / 80.0,
                  author > 0 ? static_cast<double>(r.bestLapSteps) / author : 0.0,
                  stuck ? "  STUCK" : "");
    }
  }
  std::fflush(stdout);
  return code;
}
