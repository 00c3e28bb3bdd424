// career_tracks.cpp - the career's table of tracks, and the author laps:
// driven by the careful demo driver and replayed by the same car model and
// lap counter the race uses.
#include "game/career/career_tracks.h"

#include "game/car/car_model.h"
#include "game/race/laps.h"
#include "game/showcase/demo_driver.h"
#include "track/track.h"

// The courses are in game/career/tracks/<stem>.course.
const CareerTrack CareerTracks[CareerTrackCount] = {
    {"01-first-loop", "FIRST LOOP", 3},       // tier 1: four plain corners
    {"02-dogleg", "DOGLEG", 3},               // a corner the other way
    {"03-boost-strip", "BOOST STRIP", 2},     // a boost into a corner
    {"04-sand-cut", "SAND CUT", 2},           // a rough cut at the dogleg
    {"05-ice-bend", "ICE BEND", 2},           // tier 2: a frozen corner
    {"06-zigzag", "ZIGZAG", 2},               // switchbacks, oil
    {"07-oil-chicane", "OIL CHICANE", 2},     // oil at both ends of the chicane
    {"08-twin-hairpin", "TWIN HAIRPIN", 2},   // hairpins and a boost
    {"09-glacier", "GLACIER", 1},             // tier 3: ice on the switchbacks
    {"10-snake", "SNAKE", 1},                 // a long snake, walls near
    {"11-boost-and-ice", "BOOST AND ICE", 1}, // a boost into ice
    {"12-gauntlet", "GAUNTLET", 1},           // everything at once
};

std::string CareerMapPath(int track) { return std::string(CareerFolder) + "/" + CareerTracks[track].stem + ".map"; }
std::string CareerAuthorPath(int track) { return CareerMapPath(track) + ".author"; }

namespace {

// Steps a lap may take at most before the author is taken to be lost.
constexpr int AuthorStepsPerLap = 80 * 120;

struct LapDrive {
  CarState car;
  LapCourse course;
  LapCounter laps;
  int step;
};

void StartDrive(LapDrive& d, const CarState& start) {
  d.car = start;
  BuildLapCourse(d.course, StartCellX, StartCellY, StartHeading);
  ResetLapCounter(d.laps, 0);
  RestartLap(d.laps, 0);
  d.step = 0;
}

// One race step as the race's session runs it; false when the car was on
// a reset surface (the race would put it back at the start).
bool StepDrive(LapDrive& d, const DriveInput& input) {
  int before = TrackMap(d.car.cellX, d.car.cellY, FieldSurface);
  UpdateCar(d.car, input, TrackMapBlock);
  d.step++;
  if (before == SurfaceReset) return false;
  UpdateLapCounter(d.laps, d.course, d.car.cellX, d.car.cellY, d.step);
  return true;
}

}  // namespace

std::string DriveAuthorLap(int laps, LapRecord& lap) {
  LapDrive d;
  CarState start = StartingCar();
  start.carYaw = HeadingToYaw(start.heading);
  StartDrive(d, start);
  DemoDriver driver = MakeDemoDriver(false, 1);
  lap = LapRecord{};
  lap.trackHash = TrackContentHash();
  lap.start = start;
  lap.carModel = start.carModel;
  while (d.laps.lapsDone < laps) {
    if (d.step >= AuthorStepsPerLap * laps) return "no finish in time";
    DriveInput input = DemoDriverInput(driver, d.car);
    lap.inputs.push_back(input);
    int x = d.car.cellX, y = d.car.cellY;
    if (!StepDrive(d, input))
      return "the author touched a reset surface at cell " + std::to_string(x) + " " + std::to_string(y) + " on step " +
             std::to_string(d.step);
  }
  lap.endCellX = d.car.cellX;
  lap.endCellY = d.car.cellY;
  lap.endOffsetX = d.car.offsetX;
  lap.endOffsetY = d.car.offsetY;
  lap.endHeading = d.car.heading;
  return "";
}

std::string ReplayAuthorLap(const LapRecord& lap, int laps) {
  LapDrive d;
  StartDrive(d, lap.start);
  for (size_t i = 0; i < lap.inputs.size(); i++) {
    if (!StepDrive(d, lap.inputs[i])) return "touched a reset surface";
    if (d.laps.lapsDone >= laps && i + 1 < lap.inputs.size()) return "finished early";
  }
  if (d.laps.lapsDone < laps) return "did not finish";
  const CarState& c = d.car;
  if (c.cellX != lap.endCellX || c.cellY != lap.endCellY || c.offsetX != lap.endOffsetX ||
      c.offsetY != lap.endOffsetY || c.heading != lap.endHeading)
    return "ended elsewhere";
  return "";
}
