// race_state.h - the values a race is made of: its cars (each with its
// input source, laps and the two states a picture blends), the camera that
// follows the player's, and the field of opponents with its rules. Types
// only, and the one step every car of a race takes: the race loop, the
// opponents and the session all build on these without calling each other.
#pragma once

#include <cstddef>
#include <vector>

#include "game/car/car_model.h"
#include "game/race/computer_driver.h"
#include "game/race/laps.h"
#include "track/track.h"

constexpr int MaxOpponents = 11;
// Room for every car slot of a race (race.h checks that its slots fit).
constexpr int MaxFieldSlots = 16;
// Laps of a race with opponents unless told otherwise.
constexpr int DefaultRaceLaps = 3;

// Who races besides the player, and how; set before a race starts and kept
// for it.
struct FieldRules {
  int opponents;   // 0: a time trial, the player alone
  int level;       // DriverLevel of the opponents
  int laps;        // laps to the finish (races with opponents)
  bool contact;    // false: cars pass through each other
  int players;     // players at the one screen: 1, or 2 for a split screen
};
FieldRules DefaultFieldRules();

// The course and the line the opponents follow, and the finish order;
// reset at race start.
struct RaceField {
  FieldRules rules;
  LapCourse course;
  RacingLine line;
  int finishStep[MaxFieldSlots]; // per car slot: the step it finished on, 0 before
  int finishers;
};

enum CameraMode { OverheadView = 0, TiltedView = 1, AngledView = 2, ChaseView = 3 };

// The race camera; reset at race start.
struct RaceCameraState {
  int mode;
  float pitch;
  float yaw;
  float distance;
  float height;
  float camOffsetX, camOffsetY;
};

// Who drives a car of the race.
enum DriveSource {
  DrivenByPlayer = 0, // the keyboard and the gamepad together
  DrivenByRecord = 1, // a recorded lap's inputs, one a step
  DrivenByComputer = 2, // a computer driver following the racing line
};

// One car of a race (the player's, the ghost's); reset at race start.
struct RaceCar {
  bool active;        // stepped and drawn
  CarState state;     // after the last step
  CarState previous;  // before the last step: a picture blends the two
  DriveSource source;
  const std::vector<DriveInput>* record; // DrivenByRecord: the inputs
  size_t recordStep;  // inputs of the record driven so far
  LapCounter laps;    // the laps it drove (counted for the player and the opponents)
  ComputerDriver driver; // DrivenByComputer: its driver
  CarEvents events;   // what its last step made heard, knocks from other cars too
};

// The cars of a race, by their place in the list.
enum RaceCarSlot { PlayerCar = 0, GhostCar = 1, FirstOpponentCar = 2, MaxRaceCars = FirstOpponentCar + MaxOpponents };
static_assert(MaxRaceCars <= MaxFieldSlots, "the field notes a finish for every slot");

// A race: its cars and the camera that follows the player's; reset at race
// start (StartRace). The race loop owns it and hands it on.
struct RaceState {
  RaceCar cars[MaxRaceCars];
  RaceCameraState camera;
  RaceCameraState previousCamera; // before the last step
  RaceField field;                 // the opponents' line, the finish order
};

// A car's place at the end of a race with opponents.
struct FinishPlace {
  int slot;        // its car slot (RaceCarSlot)
  int model;       // its car model
  bool finished;   // it drove the race's laps
  int totalSteps;  // from GO to its finish (finished cars)
};

// One step of a car of the race: `previous` keeps the state it leaves.
inline CarEvents StepRaceCar(RaceCar& car, const DriveInput& input) {
  car.previous = car.state;
  car.events = UpdateCar(car.state, input, TrackMapBlock);
  return car.events;
}
