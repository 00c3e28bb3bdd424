// demo_driver.h - the demo's driver: each race step it looks along whiskers
// fanned around the car's heading, steers towards the longest stretch of
// drivable ground and keeps its speed to what it sees ahead, answering with
// the input a player would give. Made sloppy (seeded random steering errors,
// late braking) it stands for a careless player in the track's drive test.
// Reads the car and the track grid only: no display, no sound.
#pragma once

#include <cstdint>

#include "game/car/car_model.h"

// Reset when a drive starts (the demo's race, a test drive).
struct DemoDriver {
  bool sloppy;         // make mistakes
  uint32_t seed;       // the mistakes' random sequence
  int errorSteer;      // -1 / +1 while a steering error lasts, 0 otherwise
  int errorStepsLeft;  // steps the current steering error still lasts
  float brakeLateness; // 0..1 for the current approach: how late it brakes
  bool braking;        // braked or lifted in the last step
};

// A careful driver (sloppy = false) or a sloppy one with its own seed.
DemoDriver MakeDemoDriver(bool sloppy, uint32_t seed);
// The input for the next race step of the car `car`.
DriveInput DemoDriverInput(DemoDriver& driver, const CarState& car);
