// race_interpolation.cpp - smooth motion at any display rate: the race steps
// at 80 Hz, while its pictures are drawn at the display's refresh rate, each
// showing the car, its wheels and the camera blended between the last two
// steps at the moment of drawing. Only the pictures are blended: the steps
// and the race state they leave are untouched.
//
// Game thread only. The race's frame clock is the platform's (step_clock.cpp).
#include <cmath>

#include "game/game.h"
#include "game/race/race.h"
#include "track/track.h"

namespace {

float Mix(float from, float to, float t) { return from + (to - from) * t; }

// A jump this long between two steps (in world units) is a put-back, not
// motion: it is shown at once.
constexpr float LongestBlendedMove = 2.0f * CellSize;

}  // namespace

RacePose PoseOf(const CarState& car, const RaceCameraState& camera) {
  RacePose p;
  p.cellX = car.cellX;
  p.cellY = car.cellY;
  p.offsetX = car.offsetX;
  p.offsetY = car.offsetY;
  p.carYaw = car.carYaw;
  p.wheelAngle = car.wheelAngle;
  p.wheelSpin = car.wheelSpin;
  p.speed = car.speed;
  p.cameraYaw = camera.yaw;
  p.cameraPitch = camera.pitch;
  p.cameraDistance = camera.distance;
  p.cameraHeight = camera.height;
  p.cameraOffsetX = camera.camOffsetX;
  p.cameraOffsetY = camera.camOffsetY;
  return p;
}

RacePose BlendRacePoses(const RacePose& from, const RacePose& to, float t) {
  if (!(t < 1.0f)) return to;
  if (!(t > 0.0f)) t = 0.0f;
  // `from` measured in `to`'s cell, so that a cell crossing is no jump.
  float shiftX = CellSize * static_cast<float>(from.cellX - to.cellX);
  float shiftY = CellSize * static_cast<float>(from.cellY - to.cellY);
  float fromX = from.offsetX + shiftX, fromY = from.offsetY + shiftY;
  if (std::hypot(to.offsetX - fromX, to.offsetY - fromY) > LongestBlendedMove) return to;
  RacePose p = to;
  p.offsetX = Mix(fromX, to.offsetX, t);
  p.offsetY = Mix(fromY, to.offsetY, t);
  p.cameraOffsetX = Mix(from.cameraOffsetX + shiftX, to.cameraOffsetX, t);
  p.cameraOffsetY = Mix(from.cameraOffsetY + shiftY, to.cameraOffsetY, t);
  p.carYaw = Mix(from.carYaw, to.carYaw, t);
  p.wheelAngle = Mix(from.wheelAngle, to.wheelAngle, t);
  // The spin restarts from 0 past a full turn: blend across the turn.
  float spinFrom = from.wheelSpin;
  if (spinFrom - to.wheelSpin > 180.0f) spinFrom -= 360.0f;
  if (to.wheelSpin - spinFrom > 180.0f) spinFrom += 360.0f;
  p.wheelSpin = Mix(spinFrom, to.wheelSpin, t);
  p.speed = Mix(from.speed, to.speed, t);
  p.cameraYaw = Mix(from.cameraYaw, to.cameraYaw, t);
  p.cameraPitch = Mix(from.cameraPitch, to.cameraPitch, t);
  p.cameraDistance = Mix(from.cameraDistance, to.cameraDistance, t);
  p.cameraHeight = Mix(from.cameraHeight, to.cameraHeight, t);
  return p;
}

RacePicture PictureOfRace(const RaceState& race, float t) {
  RacePicture picture = {};
  for (int i = 0; i < MaxRaceCars; i++) {
    const RaceCar& car = race.cars[i];
    picture.shown[i] = car.active;
    picture.models[i] = car.state.carModel;
    // The second player's car carries the second camera: the pose its half is seen from.
    bool second = i == SecondPlayerCar;
    const RaceCameraState& before = second ? race.previousSecondCamera : race.previousCamera;
    const RaceCameraState& now = second ? race.secondCamera : race.camera;
    picture.cars[i] = BlendRacePoses(PoseOf(car.previous, before), PoseOf(car.state, now), t);
  }
  picture.cameraMode = race.camera.mode;
  picture.playerLaps = race.cars[PlayerCar].laps;
  picture.racingCars = RacingCars(race);
  picture.position = RacePosition(race, PlayerCar);
  picture.finished = !IsTimeTrial(race.field.rules) && race.field.finishStep[PlayerCar] != 0;
  picture.players = race.cars[SecondPlayerCar].active ? 2 : 1;
  picture.cameraModes[0] = race.camera.mode;
  picture.cameraModes[1] = race.secondCamera.mode;
  for (int player = 0; player < picture.players; player++) {
    int slot = PlayerSlot(player);
    picture.laps[player] = race.cars[slot].laps;
    picture.positions[player] = RacePosition(race, slot);
    picture.finishSteps[player] = race.field.finishStep[slot];
  }
  return picture;
}
