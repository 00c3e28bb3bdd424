// field_sound.h - what the other cars of a race make heard, from where they
// are: the motors of the three nearest the player's car, each in a slot of
// its own at its car's pitch, and the hits and skids of any of them in one
// slot each; all quieter with their distance from the player's car. The
// player's own car is heard as before (race.cpp). Game thread.
#pragma once

#include "game/race/race_state.h"

// Other cars' motors heard at once (the nearest ones).
constexpr int FieldMotorSlots = 3;
// Farthest a car is heard, in world units: six cells, a little beyond the
// picture's edge in the nearer cameras.
constexpr float FieldHearingDistance = 6.0f * CellSize;

// The loudness (0..FullEffectVolume) of a sound made `distance` world units
// from the player's car: full beside it, falling off to nothing at
// FieldHearingDistance.
int VolumeAtDistance(float distance);
// After a race step: the nearest motors pitched and placed, this step's
// hits and skids of the other cars started at the loudness of the nearest
// car that made each.
void PlayFieldSounds(const RaceState& race);
// The other cars' motors silent (a pause, the race's end); the next
// PlayFieldSounds starts them again.
void StopFieldSounds();
