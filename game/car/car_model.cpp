// car_model.cpp - the player's car: speed, steering, a velocity that lags
// behind the heading, motion inside the cell, surface reactions and cell
// crossing, counted once per race step in single precision.
//
// Depends on the track grid (the surface under the car) and on the platform's
// PlayEffect only; no display, no GL, so it builds and tests on its own.
// Game thread only.
#include <cmath>

#include "game/game.h"
#include "platform/platform.h"
#include "track/track.h"

// The player's car; reset at race start (ResetCar), kept otherwise.
CarState Car;

// Constants of the model; all per step, in world units and radians.
static constexpr float Acceleration = 0.01f;
static constexpr float TopSpeedForward = 0.4f;
static constexpr float TopSpeedBackward = 0.1f;
static constexpr float CoastFactor = 0.98f;
static constexpr float StandstillSpeed = 0.01f / 2.0f;
static constexpr float HandbrakeFactor = 0.93f;
static constexpr float HandbrakeDrift = 20.0f;
static constexpr float DriftSpeedReference = 5.0f;
static constexpr float SmallestDriftDivisor = 1.0f;
static constexpr float ReverseDriftDivisor = 3.0f;
static constexpr float FullSteeringSpeed = 4.0f;
static constexpr float NormalSteerRate = 0.38f;
static constexpr float HandbrakeSteerRate = 0.99f;
static constexpr float HandbrakeSteerSpeed = 1.0f;
static constexpr float WheelReturnFactor = 0.96f;
static constexpr float WheelSpinPerSpeed = 120.0f;
static constexpr float WheelSpinLimit = 360.0f;
static constexpr float CellHalf = 2.0f;
static constexpr float Pi = 3.14159265358979f;

void ResetCar() {
  Car = CarState{};
  Car.cellX = StartCellX;
  Car.cellY = StartCellY;
  Car.heading = StartHeading;
  Car.steerRate = 0.028f;
  Car.driftDivisor = 5.0f;
  Car.surfaceGrip = 1.0f;
  Car.carModel = Hearse;
}

float SteeringFactor(float speedMagnitude, float fullSpeed) {
  return fullSpeed >= speedMagnitude ? speedMagnitude / fullSpeed : 1.0f;
}

float MaxOf(float a, float b) { return a > b ? a : b; }
float MinOf(float a, float b) { return a < b ? a : b; }

// The heading in whole degrees, nearest integer with halves to even (the
// default rounding mode). The heading is never wrapped, so the value is kept
// inside int's range before converting.
static int HeadingToDegrees(float heading) {
  float degrees = std::nearbyint(heading * 180.0f / Pi);
  if (!(degrees > -2147483520.0f)) return -2147483520;
  if (!(degrees < 2147483520.0f)) return 2147483520;
  return static_cast<int>(degrees);
}

int MotorFrequency(float speed) {
  float hz = speed * 12000.0f + 8000.0f;
  // Converted only once inside int's range; NaN counts as the lowest pitch.
  if (!(hz > 0.0f)) return 0;
  if (hz >= static_cast<float>(MaxEffectFrequency)) return MaxEffectFrequency;
  return static_cast<int>(std::nearbyint(hz));
}

// Cosine and sine of the heading: taken in double precision and rounded to
// float, as the engine's CosDeg and SinDeg are. The C libraries' float
// functions miss that value by a unit in the last place for some headings,
// and one such miss moves the car: the same keys would give another drive on
// another C library.
static float HeadingCos(float heading) { return static_cast<float>(std::cos(static_cast<double>(heading))); }
static float HeadingSin(float heading) { return static_cast<float>(std::sin(static_cast<double>(heading))); }

// What the surface under the car does to it, once per step.
static void ApplySurface(int surface) {
  switch (surface) {
    case SurfaceRoad:
      Car.surfaceGrip = 0.6f;
      break;
    case SurfaceRough:
      Car.surfaceGrip = 0.4f;
      PlayEffect(EffectRough);
      break;
    case SurfaceBarrier:
      // The barrier pushes the car back against its driving direction.
      PlayEffect(EffectHit);
      Car.surfaceGrip = 0.9f;
      Car.velocityX -= HeadingCos(Car.heading) * Car.speed;
      Car.velocityY -= HeadingSin(Car.heading) * Car.speed;
      break;
    case SurfaceSlick:
      Car.surfaceGrip = 0.05f;
      break;
    case SurfaceIce:
      Car.surfaceGrip = 0.015f;
      PlayEffect(EffectSkid);
      break;
    case SurfaceBoost:
      Car.speed = Car.speed * 1.5f;
      break;
    case SurfaceReset:
      // Back to the start; grip, steering and wheel state are kept.
      Car.velocityX = 0.0f;
      Car.velocityY = 0.0f;
      Car.offsetX = 0.0f;
      Car.offsetY = 0.0f;
      Car.cellX = StartCellX;
      Car.cellY = StartCellY;
      Car.speed = 0.0f;
      Car.heading = StartHeading;
      break;
    default:
      // Every other value leaves the car alone.
      break;
  }
}

// Moves the car to the neighbouring cell when its offset leaves -2..2; each
// direction is tested once, so a move longer than a cell stays outside.
static void CrossCell(float& offset, int& cell) {
  if (offset < -CellHalf) {
    offset += CellSize;
    cell -= 1;
  }
  if (offset > CellHalf) {
    offset -= CellSize;
    cell += 1;
  }
  if (cell < 0) cell = 0;
  if (cell > MapSize - 1) cell = MapSize - 1;
}

void UpdateCar(int throttle, int steer, int handbrake) {
  Car.headingDegrees = HeadingToDegrees(Car.heading);

  if (steer != 0) {
    Car.heading += static_cast<float>(steer) * Car.steerRate *
                   SteeringFactor(std::fabs(Car.speed), FullSteeringSpeed);
    Car.wheelAngle -= static_cast<float>(steer);
  }

  // With the throttle and the handbrake both held the speed is left alone here.
  if (throttle == 0) {
    Car.speed *= CoastFactor;
  } else if (handbrake == 0) {
    Car.speed = MinOf(MaxOf(Car.speed + static_cast<float>(throttle) * Acceleration, -TopSpeedBackward),
                      TopSpeedForward);
  }
  if (std::fabs(Car.speed) < StandstillSpeed) Car.speed = 0.0f;

  if (handbrake != 0) {
    Car.speed *= HandbrakeFactor;
    if (Car.speed > HandbrakeSteerSpeed) Car.steerRate = HandbrakeSteerRate;
    Car.driftDivisor = HandbrakeDrift / Car.surfaceGrip;
  } else {
    Car.driftDivisor = MaxOf(SmallestDriftDivisor, std::fabs((Car.speed - DriftSpeedReference) / Car.surfaceGrip));
    Car.steerRate = NormalSteerRate;
  }
  if (Car.speed < 0.0f) Car.driftDivisor = ReverseDriftDivisor;

  // The velocity closes part of its gap to the heading vector; both components
  // are computed from the old velocity.
  float targetX = HeadingCos(Car.heading) * Car.speed;
  float targetY = HeadingSin(Car.heading) * Car.speed;
  float stepX = (targetX - Car.velocityX) / Car.driftDivisor;
  float stepY = (targetY - Car.velocityY) / Car.driftDivisor;
  Car.velocityX += stepX;
  Car.velocityY += stepY;

  // The car moves against its velocity: towards world -x when cos(heading) > 0.
  Car.offsetX -= Car.velocityX;
  Car.offsetY -= Car.velocityY;

  Car.carYaw = 90.0f - static_cast<float>(Car.headingDegrees);
  Car.wheelAngle *= WheelReturnFactor;
  Car.wheelSpin += Car.speed * WheelSpinPerSpeed;
  if (Car.wheelSpin > WheelSpinLimit) Car.wheelSpin = 0.0f;

  // The surface of the cell the car stood in when the step began.
  if (Car.cellX >= 0 && Car.cellX < MapSize && Car.cellY >= 0 && Car.cellY < MapSize) {
    ApplySurface(TrackMap(Car.cellX, Car.cellY, FieldSurface));
  }

  CrossCell(Car.offsetX, Car.cellX);
  CrossCell(Car.offsetY, Car.cellY);
}
