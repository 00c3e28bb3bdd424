// car_model.h - the car driving model: a car's state, what the driver asks
// of it in one step, and the step itself. A car is a value: the race keeps
// one for every car it drives (the player's, the ghost's), and the model
// moves whichever it is given. The model plays and draws nothing; what a
// step did that can be heard comes back as its events.
//
// No display, no sound, no GL: builds and tests on its own. Single
// precision throughout, so the same inputs from the same state give the
// same drive on every machine.
#pragma once

#include <cstdint>

// What a cell's surface field means to the car.
enum SurfaceType {
  SurfaceRoad = 0,
  SurfaceRough = 1,
  SurfaceBarrier = 2,
  SurfaceSlick = 3,
  SurfaceIce = 4,
  SurfaceBoost = 5,
  SurfaceReset = 11,
};

// One car; the race resets it at race start (StartingCar).
struct CarState {
  int cellX, cellY;
  float offsetX, offsetY;
  float heading;
  int headingDegrees;
  float carYaw;
  float speed;
  float velocityX, velocityY;
  float steerRate;
  float driftDivisor;
  float surfaceGrip;
  float wheelAngle;
  float wheelSpin;
  int carModel;
};

// What the driver asks of a car in one step, whoever drives it: the
// keyboard, the gamepad, a recorded lap or the demo's driver.
struct DriveInput {
  int throttle;   // 1 forwards, -1 brake and reverse, 0 coast
  int steer;      // -1 left, 1 right, 0 straight
  bool handbrake;
};
inline bool operator==(const DriveInput& a, const DriveInput& b) {
  return a.throttle == b.throttle && a.steer == b.steer && a.handbrake == b.handbrake;
}
inline bool operator!=(const DriveInput& a, const DriveInput& b) { return !(a == b); }

// The sound a surface makes under the car for the step it is driven on.
enum CarSurfaceSound { SurfaceSoundNone = 0, SurfaceSoundRough = 1, SurfaceSoundSkid = 2 };

// What one step of a car did that the race may play.
struct CarEvents {
  CarSurfaceSound surfaceSound;
  bool hit;           // the car struck a barrier
  int motorFrequency; // the motor's pitch for the speed after the step (MotorFrequency)
};

// A car on the start cell facing the start direction, at rest.
CarState StartingCar();
// Back to the start cell facing the start direction, at rest, as a reset
// surface does; grip, steering, wheels and the car model are kept.
void ReturnCarToStart(CarState& car);
// One race step of the car on the track grid `track` (MapValueCount values
// laid out as the track's TrackMapBlock).
CarEvents UpdateCar(CarState& car, const DriveInput& input, const int32_t* track);

float SteeringFactor(float speedMagnitude, float fullSpeed);
// The yaw in degrees the car is drawn at for a heading in radians: 90 less
// the heading in whole degrees (nearest, halves to even).
float HeadingToYaw(float heading);
// The motor effect's pitch in Hz for a speed: speed x 12000 + 8000 to the
// nearest integer, kept within 0..MaxEffectFrequency (boosts can raise the
// speed without bound).
int MotorFrequency(float speed);
