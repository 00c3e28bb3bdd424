// car_model.cpp - a car's step: speed, steering, a velocity that lags
// behind the heading, motion inside the cell, surface reactions and cell
// crossing, counted once per race step in single precision.
//
// Reads the track grid it is given (the surface under the car) and the
// platform's effect range; plays nothing, so it builds and tests on its own.
#include "game/car/car_model.h"

#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "track/track.h"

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
static constexpr float CellHalf = CellSize / 2.0f;

CarState StartingCar() {
  CarState car = {};
  car.cellX = StartCellX;
  car.cellY = StartCellY;
  car.heading = StartHeading;
  car.steerRate = 0.028f;
  car.driftDivisor = 5.0f;
  car.surfaceGrip = 1.0f;
  car.carModel = Hearse;
  return car;
}

void ReturnCarToStart(CarState& car) {
  car.velocityX = 0.0f;
  car.velocityY = 0.0f;
  car.offsetX = 0.0f;
  car.offsetY = 0.0f;
  car.cellX = StartCellX;
  car.cellY = StartCellY;
  car.speed = 0.0f;
  car.heading = StartHeading;
}

float SteeringFactor(float speedMagnitude, float fullSpeed) {
  return fullSpeed >= speedMagnitude ? speedMagnitude / fullSpeed : 1.0f;
}

// The heading in whole degrees, nearest integer with halves to even (the
// default rounding mode). The heading is never wrapped, so the value is kept
// inside int's range before converting.
static int HeadingToDegrees(float heading) {
  float degrees = std::nearbyint(heading * 180.0f / PiF);
  if (!(degrees > -2147483520.0f)) return -2147483520;
  if (!(degrees < 2147483520.0f)) return 2147483520;
  return static_cast<int>(degrees);
}

// The yaw the car is drawn at for a heading in whole degrees.
static float YawOf(int headingDegrees) { return 90.0f - static_cast<float>(headingDegrees); }

float HeadingToYaw(float heading) { return YawOf(HeadingToDegrees(heading)); }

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

// What each surface does to the car standing on it, once per step; a value
// with no row leaves the car alone.
struct SurfaceRule {
  int surface;
  float grip;            // the grip it gives; 0: the grip is kept
  CarSurfaceSound sound;
  bool pushesBack;       // against the driving direction, by the speed, with a hit
  float speedFactor;     // 0: the speed is kept
  bool returnsToStart;   // grip, steering and wheels are kept
};
constexpr SurfaceRule SurfaceRules[] = {
    {SurfaceRoad, 0.6f, SurfaceSoundNone, false, 0.0f, false},     // road: good grip
    {SurfaceRough, 0.4f, SurfaceSoundRough, false, 0.0f, false},   // rough ground: less grip, a rumble
    {SurfaceBarrier, 0.9f, SurfaceSoundNone, true, 0.0f, false},   // barrier: thrown back
    {SurfaceSlick, 0.05f, SurfaceSoundNone, false, 0.0f, false},   // slick: almost no grip
    {SurfaceIce, 0.015f, SurfaceSoundSkid, false, 0.0f, false},    // ice: less still, a skid
    {SurfaceBoost, 0.0f, SurfaceSoundNone, false, 1.5f, false},    // boost: half as fast again
    {SurfaceReset, 0.0f, SurfaceSoundNone, false, 0.0f, true},     // reset: back to the start
};

static void ApplySurface(CarState& car, int surface, CarEvents& events) {
  for (const SurfaceRule& rule : SurfaceRules) {
    if (rule.surface != surface) continue;
    if (rule.sound != SurfaceSoundNone) events.surfaceSound = rule.sound;
    if (rule.pushesBack) events.hit = true;
    if (rule.grip > 0.0f) car.surfaceGrip = rule.grip;
    if (rule.pushesBack) {
      car.velocityX -= HeadingCos(car.heading) * car.speed;
      car.velocityY -= HeadingSin(car.heading) * car.speed;
    }
    if (rule.speedFactor > 0.0f) car.speed = car.speed * rule.speedFactor;
    if (rule.returnsToStart) ReturnCarToStart(car);
    return;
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

CarEvents UpdateCar(CarState& car, const DriveInput& input, const int32_t* track) {
  CarEvents events = {};
  const int throttle = input.throttle, steer = input.steer;
  const bool handbrake = input.handbrake;
  car.headingDegrees = HeadingToDegrees(car.heading);

  if (steer != 0) {
    car.heading += static_cast<float>(steer) * car.steerRate *
                   SteeringFactor(std::fabs(car.speed), FullSteeringSpeed);
    car.wheelAngle -= static_cast<float>(steer);
  }

  // With the throttle and the handbrake both held the speed is left alone here.
  if (throttle == 0) {
    car.speed *= CoastFactor;
  } else if (!handbrake) {
    car.speed = std::clamp(car.speed + static_cast<float>(throttle) * Acceleration, -TopSpeedBackward, TopSpeedForward);
  }
  if (std::fabs(car.speed) < StandstillSpeed) car.speed = 0.0f;

  if (handbrake) {
    car.speed *= HandbrakeFactor;
    if (car.speed > HandbrakeSteerSpeed) car.steerRate = HandbrakeSteerRate;
    car.driftDivisor = HandbrakeDrift / car.surfaceGrip;
  } else {
    car.driftDivisor = std::max(SmallestDriftDivisor, std::fabs((car.speed - DriftSpeedReference) / car.surfaceGrip));
    car.steerRate = NormalSteerRate;
  }
  if (car.speed < 0.0f) car.driftDivisor = ReverseDriftDivisor;

  // The velocity closes part of its gap to the heading vector; both components
  // are computed from the old velocity.
  float targetX = HeadingCos(car.heading) * car.speed;
  float targetY = HeadingSin(car.heading) * car.speed;
  float stepX = (targetX - car.velocityX) / car.driftDivisor;
  float stepY = (targetY - car.velocityY) / car.driftDivisor;
  car.velocityX += stepX;
  car.velocityY += stepY;

  // The car moves against its velocity: towards world -x when cos(heading) > 0.
  car.offsetX -= car.velocityX;
  car.offsetY -= car.velocityY;

  car.carYaw = YawOf(car.headingDegrees);
  car.wheelAngle *= WheelReturnFactor;
  car.wheelSpin += car.speed * WheelSpinPerSpeed;
  if (car.wheelSpin > WheelSpinLimit) car.wheelSpin = 0.0f;

  // The surface of the cell the car stood in when the step began.
  if (car.cellX >= 0 && car.cellX < MapSize && car.cellY >= 0 && car.cellY < MapSize) {
    ApplySurface(car, track[car.cellX * (MapSize * MapFields) + car.cellY * MapFields + FieldSurface], events);
  }

  CrossCell(car.offsetX, car.cellX);
  CrossCell(car.offsetY, car.cellY);
  events.motorFrequency = MotorFrequency(car.speed);
  return events;
}
