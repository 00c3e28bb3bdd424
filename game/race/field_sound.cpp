// field_sound.cpp - the other cars of a race heard from their places
// (field_sound.h).
//
// The mixer has sixteen slots of one voice each, with a pitch and a
// loudness per slot: the player's car keeps its own (skid, hit, rough,
// motor), the other cars share theirs. Their motors take the slots
// EffectFieldMotor.. (the nearest cars first, so that a car passing the
// player is heard throughout); their hits and skids take one slot each, the
// loudest of a step winning it.
#include "game/race/field_sound.h"

#include <cmath>

#include "game/game.h"
#include "platform/platform.h"

namespace {

// Another car's motor against the player's: the player hears its own car
// first.
constexpr float FieldMotorShare = 0.6f;

float DistanceBetween(const CarState& a, const CarState& b) {
  float dx = static_cast<float>(a.cellX - b.cellX) * CellSize + a.offsetX - b.offsetX;
  float dy = static_cast<float>(a.cellY - b.cellY) * CellSize + a.offsetY - b.offsetY;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

int VolumeAtDistance(float distance) {
  if (!(distance < FieldHearingDistance)) return 0;
  float near = 1.0f - (distance > 0.0f ? distance : 0.0f) / FieldHearingDistance;
  // Falling off as the square: loud close by, a murmur at the edge.
  return static_cast<int>(FullEffectVolume * near * near + 0.5f);
}

void PlayFieldSounds(const RaceState& race) {
  const CarState& listener = race.cars[PlayerCar].state;
  int nearest[FieldMotorSlots];
  float nearestDistance[FieldMotorSlots];
  for (int k = 0; k < FieldMotorSlots; k++) nearest[k] = -1, nearestDistance[k] = FieldHearingDistance;
  int hitVolume = 0, skidVolume = 0;
  for (int i = 0; i < MaxRaceCars; i++) {
    if (i == PlayerCar || i == GhostCar || !race.cars[i].active) continue;
    const RaceCar& car = race.cars[i];
    float d = DistanceBetween(car.state, listener);
    int volume = VolumeAtDistance(d);
    if (car.events.hit && volume > hitVolume) hitVolume = volume;
    if (car.events.surfaceSound == SurfaceSoundSkid && volume > skidVolume) skidVolume = volume;
    // Into the list of the nearest, kept in order.
    for (int k = 0; k < FieldMotorSlots; k++) {
      if (!(d < nearestDistance[k])) continue;
      for (int m = FieldMotorSlots - 1; m > k; m--) nearest[m] = nearest[m - 1], nearestDistance[m] = nearestDistance[m - 1];
      nearest[k] = i;
      nearestDistance[k] = d;
      break;
    }
  }
  for (int k = 0; k < FieldMotorSlots; k++) {
    int slot = EffectFieldMotor + k;
    if (nearest[k] < 0) {
      SetEffectVolume(slot, 0);
      continue;
    }
    SetEffectFrequency(slot, MotorFrequency(race.cars[nearest[k]].state.speed));
    SetEffectVolume(slot, static_cast<int>(VolumeAtDistance(nearestDistance[k]) * FieldMotorShare));
    if (!EffectIsPlaying(slot)) PlayEffectLooped(slot, 1);
  }
  if (hitVolume > 0) {
    SetEffectVolume(EffectFieldHit, hitVolume);
    PlayEffect(EffectFieldHit);
  }
  if (skidVolume > 0) {
    SetEffectVolume(EffectFieldSkid, skidVolume);
    PlayEffect(EffectFieldSkid);
  }
}

void StopFieldSounds() {
  for (int k = 0; k < FieldMotorSlots; k++) StopEffect(EffectFieldMotor + k);
}
