// car_model.cpp - placeholder car model until the real one lands.
#include "game/game.h"

CarState Car;
void ResetCar() { Car = CarState{}; Car.cellX = 16; Car.cellY = 11; Car.heading = 110.0f; }
void UpdateCar(int, int, int) {}
float SteeringFactor(float s, float f) { return f >= s ? s / f : 1.0f; }
float MaxOf(float a, float b) { return a > b ? a : b; }
float MinOf(float a, float b) { return a < b ? a : b; }
