// opponents.cpp - the grid, the opponents' steps, the push between cars and
// the running order (opponents.h).
#include "game/race/opponents.h"

#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "game/race/contact.h"

FieldRules DefaultFieldRules() {
  FieldRules r = {};
  r.level = LevelMedium;
  r.laps = DefaultRaceLaps;
  r.contact = true;
  r.players = 1;
  return r;
}

CarState GridCar(const RacingLine& line, int slot) {
  CarState car = StartingCar();
  if (line.count < 8) return car;
  // Rows 0.8 cell apart straight back from the start cell along the start
  // heading, the two cars of a row 0.6 cell either side of its middle and
  // the right-hand one 0.4 cell further back: twelve cars fit in the five
  // cells behind the line.
  int row = slot / 2;
  float side = slot % 2 == 0 ? -0.6f : 0.6f;
  float back = 0.7f + 0.8f * static_cast<float>(row) + (slot % 2 == 0 ? 0.0f : 0.4f);
  float fx = -std::cos(car.heading), fy = -std::sin(car.heading); // forwards, in grid units
  float gx = static_cast<float>(car.cellX) - fx * back - fy * side;
  float gy = static_cast<float>(car.cellY) - fy * back + fx * side;
  car.cellX = static_cast<int>(std::floor(gx + 0.5f));
  car.cellY = static_cast<int>(std::floor(gy + 0.5f));
  car.offsetX = (gx - static_cast<float>(car.cellX)) * CellSize;
  car.offsetY = (gy - static_cast<float>(car.cellY)) * CellSize;
  car.carYaw = HeadingToYaw(car.heading);
  return car;
}

void StartRaceField(RaceState& race, const FieldRules& rules) {
  RaceField& field = race.field;
  field.rules = rules;
  if (field.rules.opponents > MaxOpponents) field.rules.opponents = MaxOpponents;
  if (field.rules.opponents < 0) field.rules.opponents = 0;
  if (field.rules.laps < 1) field.rules.laps = DefaultRaceLaps;
  for (int& s : field.finishStep) s = 0;
  field.finishers = 0;
  const CarState& start = race.cars[PlayerCar].state;
  BuildLapCourse(field.course, start.cellX, start.cellY, start.heading);
  BuildRacingLine(field.line, field.course);
  const int opponents = field.rules.opponents;
  for (int k = 0; k < MaxOpponents; k++) race.cars[FirstOpponentCar + k] = RaceCar{};
  if (opponents == 0 || field.line.count == 0) return;
  // The opponents take the front of the grid and the player the slot behind them.
  for (int k = 0; k < opponents; k++) {
    RaceCar& car = race.cars[FirstOpponentCar + k];
    car.active = true;
    car.source = DrivenByComputer;
    car.state = GridCar(field.line, k);
    car.state.carModel = k % CarModelCount;
    // Each keeps to its own side of the line on the straights.
    car.driver = MakeComputerDriver(field.rules.level, k % 2 == 0 ? -0.25f : 0.25f);
    car.previous = car.state;
    ResetLapCounter(car.laps, 0);
    RestartLap(car.laps, 0);
  }
  CarState& player = race.cars[PlayerCar].state;
  int model = player.carModel;
  player = GridCar(field.line, opponents);
  player.carModel = model;
  race.cars[PlayerCar].previous = player;
  // Every counter learns the cell its car stands in: behind the line.
  for (int i = 0; i < MaxRaceCars; i++)
    if (i != GhostCar) UpdateLapCounter(race.cars[i].laps, field.course, race.cars[i].state.cellX, race.cars[i].state.cellY, 0);
}

void StepOpponents(RaceState& race, int step) {
  RaceField& field = race.field;
  for (int k = 0; k < field.rules.opponents; k++) {
    RaceCar& car = race.cars[FirstOpponentCar + k];
    if (!car.active) continue;
    DriveInput input = ComputerDriverInput(car.driver, field.line, car.state);
    bool onReset = TrackMap(car.state.cellX, car.state.cellY, FieldSurface) == SurfaceReset;
    StepRaceCar(car, input);
    if (onReset) RestartLap(car.laps, step);
    else UpdateLapCounter(car.laps, field.course, car.state.cellX, car.state.cellY, step);
  }
}

bool PushRaceCars(RaceState& race) {
  if (!race.field.rules.contact || race.field.rules.opponents == 0) return false;
  CarState* cars[MaxContactCars];
  int slots[MaxContactCars];
  int count = 0;
  for (int i = 0; i < MaxRaceCars; i++) {
    if (!CarRaces(race, i)) continue;
    slots[count] = i;
    cars[count++] = &race.cars[i].state;
  }
  bool hit[MaxContactCars];
  PushCarsApart(cars, count, hit);
  bool playerHit = false;
  for (int c = 0; c < count; c++) {
    if (!hit[c]) continue;
    race.cars[slots[c]].events.hit = true;
    if (slots[c] == PlayerCar) playerHit = true;
  }
  return playerHit;
}

void NoteFinishers(RaceState& race, int step) {
  RaceField& field = race.field;
  for (int i = 0; i < MaxRaceCars; i++) {
    if (!CarRaces(race, i) || field.finishStep[i] != 0) continue;
    if (race.cars[i].laps.lapsDone >= field.rules.laps) {
      field.finishStep[i] = step;
      field.finishers++;
    }
  }
}

int RaceDistance(const RaceField& field, const LapCounter& laps) {
  int length = field.course.length;
  int progress = laps.lastProgress;
  // Not yet past the first gate and in the lap's last half: still short of the line.
  if (laps.gatesPassed == 0 && progress > length / 2) progress -= length;
  return laps.lapsDone * length + progress;
}

bool CarRaces(const RaceState& race, int slot) { return slot != GhostCar && race.cars[slot].active; }

int RacingCars(const RaceState& race) {
  int n = 0;
  for (int i = 0; i < MaxRaceCars; i++)
    if (CarRaces(race, i)) n++;
  return n;
}

const char* CarSlotName(int slot) {
  static const char* const OpponentNames[MaxOpponents] = {"MIRA", "OTTO", "LENA", "KARL", "IDA",  "FRITZ",
                                                          "NORA", "EMIL", "GRETA", "HUGO", "PIA"};
  if (slot == PlayerCar) return "PLAYER 1";
  if (slot >= FirstOpponentCar && slot < FirstOpponentCar + MaxOpponents) return OpponentNames[slot - FirstOpponentCar];
  return "CAR";
}

namespace {

// The car's place on the grid: the opponents in front, the player behind.
int GridSlot(const RaceState& race, int slot) {
  return slot == PlayerCar ? race.field.rules.opponents : slot - FirstOpponentCar;
}

}  // namespace

int RacePosition(const RaceState& race, int slot) {
  const RaceField& field = race.field;
  int place = 1;
  int mine = RaceDistance(field, race.cars[slot].laps), myFinish = field.finishStep[slot];
  for (int i = 0; i < MaxRaceCars; i++) {
    if (i == slot || !CarRaces(race, i)) continue;
    int theirs = RaceDistance(field, race.cars[i].laps), theirFinish = field.finishStep[i];
    bool ahead;
    if (myFinish && theirFinish) ahead = theirFinish < myFinish || (theirFinish == myFinish && GridSlot(race, i) < GridSlot(race, slot));
    else if (myFinish || theirFinish) ahead = theirFinish != 0;
    else ahead = theirs > mine || (theirs == mine && GridSlot(race, i) < GridSlot(race, slot));
    if (ahead) place++;
  }
  return place;
}
FieldRules NextFieldRules = DefaultFieldRules();

int FinishOrder(const RaceState& race, int step, int goStep, FinishPlace* places) {
  // The race goes on in a copy: the computer drivers drive to the line,
  // while the cars no computer drives stand aside (off the course, out of
  // the push).
  RaceState rest = race;
  bool aside[MaxRaceCars] = {};
  for (int i = 0; i < MaxRaceCars; i++)
    if (CarRaces(rest, i) && rest.cars[i].source != DrivenByComputer) {
      aside[i] = true;
      rest.cars[i].active = false;
    }
  auto stillDriving = [&rest]() {
    for (int i = 0; i < MaxRaceCars; i++)
      if (CarRaces(rest, i) && rest.field.finishStep[i] == 0) return true;
    return false;
  };
  for (int n = 0; n < MostStepsToFinish && stillDriving(); n++) {
    step++;
    StepOpponents(rest, step);
    PushRaceCars(rest);
    NoteFinishers(rest, step);
  }
  for (int i = 0; i < MaxRaceCars; i++)
    if (aside[i]) rest.cars[i].active = true;
  int count = 0, placeOf[MaxRaceCars];
  for (int i = 0; i < MaxRaceCars; i++) {
    if (!CarRaces(rest, i)) continue;
    FinishPlace& p = places[count++];
    p = FinishPlace{};
    p.slot = i;
    p.model = rest.cars[i].state.carModel;
    p.finished = rest.field.finishStep[i] != 0;
    p.totalSteps = p.finished ? rest.field.finishStep[i] - goStep : 0;
    placeOf[i] = RacePosition(rest, i);
  }
  std::stable_sort(places, places + count,
                   [&placeOf](const FinishPlace& a, const FinishPlace& b) { return placeOf[a.slot] < placeOf[b.slot]; });
  return count;
}
