// contact.h - cars meeting in a race: each car is two circles along its
// heading, and cars whose circles overlap are pushed apart, half the
// overlap each, along the line between the circles' centres; closing
// speed along that line is shared out between them. The rule is the same
// whichever car is named first, and every push is worked out from the
// cars as they stood before any was moved, so the order of the list
// changes nothing. Pure rules: no display, no sound.
#pragma once

#include "game/car/car_model.h"

constexpr int MaxContactCars = 16;

// The circles of a car, in world units.
constexpr float ContactRadius = 0.75f;     // each circle
constexpr float ContactHalfLength = 0.7f;  // centre of the car to each circle's centre

// Pushes the `count` cars (at most MaxContactCars) apart. hit[i] (when
// given) is set for a car that met another hard enough to be heard.
// Returns the number of pairs that touched.
int PushCarsApart(CarState* const* cars, int count, bool* hit);
