// opponents.h - the computer-driven cars of a race: the starting grid behind
// the line, their steps with laps counted, the push between all the cars
// that drive (the ghost takes no part), and the running order. Game thread;
// no display, no sound (what is heard comes back to the caller).
#pragma once

#include "game/race/race_state.h"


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
// Pushes the cars that drive apart (when the rules allow contact); a car
// knocked hard enough to be heard has it in its step's events (hit), and
// the answer is true when the player's car was.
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
// True for a car that races: an active car other than the ghost.
bool CarRaces(const RaceState& race, int slot);
// The name the race's screens give the car in slot `slot` ("PLAYER 1",
// each opponent a name of its own).
const char* CarSlotName(int slot);
// Steps at most that the cars still driving when the race ends are driven on
// to their finish.
constexpr int MostStepsToFinish = 80 * 180;
// The finish order of the race as it stands, the leader first, into
// `places` (room for MaxRaceCars); returns the count. The computer-driven
// cars still on the course are driven on, in a copy of the race, until they
// finish (for at most MostStepsToFinish steps; the cars that stopped
// driving, a finished player's, stand aside): a car that never gets there
// is not finished. Times count from the race step `goStep`.
int FinishOrder(const RaceState& race, int step, int goStep, FinishPlace* places);
