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
// the opponents' cars on the grid, the players' behind them (the second
// player's car, active in a split screen, last). A time trial leaves the
// player's car where it is. The grid holds twelve: a split screen's race
// takes at most ten opponents.
void StartRaceField(RaceState& race, const FieldRules& rules);
// One step of every computer-driven car at race step `step`, laps counted.
void StepOpponents(RaceState& race, int step);
// Pushes the cars that drive apart (when the rules allow contact); true
// when a player's car, or cars within three cells of one, knocked hard
// enough to be heard.
bool PushRaceCars(RaceState& race);
// Notes the finish of any car that has driven the race's laps.
void NoteFinishers(RaceState& race, int step);
// How far round the race a car is, in cells of the course: a car on the
// grid behind the line is a little below 0.
int RaceDistance(const RaceField& field, const LapCounter& laps);
// The place (1 = leading) of the car in slot `slot` among the cars that
// race (the players and the opponents; finishers by their finish).
int RacePosition(const RaceState& race, int slot);
// Cars that race: the players and the opponents.
int RacingCars(const RaceState& race);
