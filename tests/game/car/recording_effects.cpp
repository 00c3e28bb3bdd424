// recording_effects.cpp - PlayEffect without a sound device: each call is
// appended to PlayedEffects so the tests can see what the car model played.
#include "tests/game/car/recording_effects.h"

#include "platform/platform.h"

std::vector<int> PlayedEffects;

void PlayEffect(int slot) { PlayedEffects.push_back(slot); }
