// game_race.cpp - placeholder race: ends the program.
#include "game/game.h"

void RunRace() { ProgramEnd(); }
int DrawCar(int, float, float, float, float, float, float) { return 0; }
