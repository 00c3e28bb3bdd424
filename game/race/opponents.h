// opponents.h - the computer-driven cars of a race: the starting grid behind
// the line, their steps with laps counted, the push between all the cars
// that drive (the ghost takes no part), and the running order. Game thread;
// no display, no sound (what is heard comes back to the caller).
#pragma once

#include "game/race/computer_driver.h"
#include "game/race/laps.h"
#include "track/track.h"

struct RaceState;
struct RaceCar;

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

// The car on grid slot `slot` behind the start line (slot 0 nearest it, two
// abreast), facing the start direction at rest; a track without a line
// puts every car on the start cell.
CarState GridCar(const RacingLine& line, int slot);
// Sets up the field for the race's rules on the track in the grid, and
// the opponents' cars on the grid behind the player. With no opponents the
// player's car is left where it is.
void StartRaceField(RaceState& race, const FieldRules& rules);
// One step of every computer-driven car at race step `step`, laps counted.
void StepOpponents(RaceState& race, int step);
// Pushes the cars that drive apart (when the rules allow contact); true
// when the player's car, or cars within three cells of it, knocked hard
// enough to be heard.
bool PushRaceCars(RaceState& race);
// Notes the finish of any car that has driven the race's laps.
void NoteFinishers(RaceState& race, int step);
// How far round the race a car is, in cells of the course: a car on the
// grid behind the line is a little below 0.
int RaceDistance(const RaceField& field, const LapCounter& laps);
// The place (1 = leading) of the car in slot `slot` among the cars that
// race (the player and the opponents; finishers by their finish).
int RacePosition(const RaceState& race, int slot);
// Cars that race: the player and the opponents.
int RacingCars(const RaceState& race);
