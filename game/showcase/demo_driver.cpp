// demo_driver.cpp - the demo's whisker driver, careful or sloppy.
#include "game/showcase/demo_driver.h"

#include <cmath>

#include "platform/numbers.h"
#include "track/track.h"

namespace {

bool Drivable(float gx, float gy) {
  int x = static_cast<int>(std::floor(gx + 0.5f));
  int y = static_cast<int>(std::floor(gy + 0.5f));
  if (x < 1 || y < 1 || x > 49 || y > 49) return false;
  int surface = TrackMap(x, y, FieldSurface);
  return surface != SurfaceRough && surface != SurfaceBarrier && surface != SurfaceReset;
}

// Free distance in cells along the direction `angle` (radians, in the car's
// heading convention) from the grid position (gx, gy).
float FreeDistance(float gx, float gy, float angle) {
  float dx = -std::cos(angle), dy = -std::sin(angle);
  float d = 0;
  while (d < 10.0f) {
    d += 0.2f;
    if (!Drivable(gx + dx * d, gy + dy * d)) break;
  }
  return d;
}

// Off the road: the distance in cells along `angle` to the nearest road,
// or -1 when a wall, the reset surface or the grid's edge comes first.
float DistanceToRoad(float gx, float gy, float angle) {
  float dx = -std::cos(angle), dy = -std::sin(angle);
  for (float d = 0.2f; d < 20.0f; d += 0.2f) {
    float px = gx + dx * d, py = gy + dy * d;
    int x = static_cast<int>(std::floor(px + 0.5f));
    int y = static_cast<int>(std::floor(py + 0.5f));
    if (x < 1 || y < 1 || x > 49 || y > 49) return -1;
    int surface = TrackMap(x, y, FieldSurface);
    if (surface == SurfaceBarrier || surface == SurfaceReset) return -1;
    if (Drivable(px, py)) return d;
  }
  return -1;
}

// 0..1 from the driver's sequence (xorshift).
float Random(DemoDriver& d) {
  d.seed ^= d.seed << 13;
  d.seed ^= d.seed >> 17;
  d.seed ^= d.seed << 5;
  return static_cast<float>(d.seed >> 8) / 16777216.0f;
}

}  // namespace

DemoDriver MakeDemoDriver(bool sloppy, uint32_t seed) {
  DemoDriver d = {};
  d.sloppy = sloppy;
  d.seed = seed * 2654435761u + 0x9E3779B9u;
  if (d.seed == 0) d.seed = 1;
  return d;
}

DriveInput DemoDriverInput(DemoDriver& d, const CarState& car) {
  float gx = car.cellX + car.offsetX / CellSize;
  float gy = car.cellY + car.offsetY / CellSize;
  if (!Drivable(gx, gy)) {
    // Off the road: back towards the nearest road that no wall hides, at a
    // gentle speed; with none in sight, turn on the spot until one shows.
    float bestAngle = 0, bestScore = -1e9f;
    for (int a = -90; a <= 90; a += 15) {
      float r = DistanceToRoad(gx, gy, car.heading + a * PiF / 180.0f);
      float score = r - std::fabs(static_cast<float>(a)) * 0.02f;
      if (r >= 0 && -score > bestScore) {
        bestScore = -score;
        bestAngle = static_cast<float>(a);
      }
    }
    DriveInput input = {};
    input.throttle = car.speed > 0.25f ? 0 : 1;
    if (bestScore == -1e9f) bestAngle = 90;
    if (bestAngle < -5) input.steer = -1;
    if (bestAngle > 5) input.steer = 1;
    d.braking = false;
    return input;
  }
  float bestAngle = 0, bestDistance = -1;
  for (int a = -60; a <= 60; a += 10) {
    float angle = car.heading + a * PiF / 180.0f;
    float free = FreeDistance(gx, gy, angle);
    // Prefer going straight when the whiskers are about equal.
    float score = free - std::fabs(static_cast<float>(a)) * 0.01f;
    if (score > bestDistance) {
      bestDistance = score;
      bestAngle = static_cast<float>(a);
    }
  }
  int steer = bestAngle > 5 ? 1 : (bestAngle < -5 ? -1 : 0);
  float ahead = FreeDistance(gx, gy, car.heading);
  float brakeAt = 2.5f, liftAt = 4.0f;
  if (d.sloppy) {
    // Every five seconds or so a steering error: up to 0.75 s of the wrong key.
    if (d.errorStepsLeft == 0 && Random(d) < 1.0f / 400.0f) {
      d.errorSteer = Random(d) < 0.5f ? -1 : 1;
      d.errorStepsLeft = 15 + static_cast<int>(Random(d) * 45.0f);
    }
    if (d.errorStepsLeft > 0) {
      steer = d.errorSteer;
      d.errorStepsLeft--;
    }
    // Each approach to a corner brakes later by a random amount.
    if (!d.braking && ahead >= liftAt) d.brakeLateness = Random(d);
    brakeAt -= 2.0f * d.brakeLateness;
    liftAt -= 3.0f * d.brakeLateness;
  }
  DriveInput input = {};
  input.throttle = 1;
  if (ahead < brakeAt && car.speed > 0.22f) input.throttle = -1;
  else if (ahead < liftAt && car.speed > 0.28f) input.throttle = 0;
  d.braking = input.throttle != 1;
  input.steer = steer;
  return input;
}
