// recording_effects.h - a stand-in for the platform's sound-effect service
// that records which slots were played, in order.
#pragma once

#include <vector>

extern std::vector<int> PlayedEffects;
