// Menu pacing and the race camera rules.
#include <gtest/gtest.h>

#include "game/game.h"
#include "game/race/race.h"
#include "platform/platform.h"
#include "track/track.h"

TEST(MenuPacing, FrameRunsOnlyAfterMoreThanTwelveAndAHalfMilliseconds) {
  struct Case { uint32_t now, last; bool due; };
  const Case cases[] = {
      {0, 0, false},          {12, 0, false},  {13, 0, true},
      {1000, 0, true},        // the first frame after start-up (last = 0) is due at once
      {112, 100, false},      {113, 100, true},
      {5, 0xFFFFFFF8u, true}, // 13 ms across a wrap of the counter
      {4, 0xFFFFFFF8u, false},
  };
  for (const Case& c : cases) EXPECT_EQ(MenuFrameDue(c.now, c.last), c.due) << c.now << " " << c.last;
}

class RaceCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTrackMap();
    race.cars[PlayerCar].active = true;
    race.cars[PlayerCar].state = StartingCar();
    race.camera.pitch = 35.0f;
  }
  CarState& Player() { return race.cars[PlayerCar].state; }
  RaceState race = {};
};

TEST_F(RaceCameraTest, YawTurnsAtMostOnePointEightDegreesPerStep) {
  // carYaw at start heading 110 rad is -6213; the camera starts 10 degrees off.
  race.camera.yaw = -6223.0f;
  RaceStep(race);
  EXPECT_FLOAT_EQ(Player().carYaw, -6213.0f);
  EXPECT_FLOAT_EQ(race.camera.yaw, -6223.0f + 1.8f);
  for (int i = 0; i < 10; i++) RaceStep(race);
  // Settles within 1.8 degrees below the car.
  EXPECT_LE(race.camera.yaw, -6213.0f);
  EXPECT_GT(race.camera.yaw, -6213.0f - 1.8f);
}

TEST_F(RaceCameraTest, DistanceAndHeightFollowPitch) {
  race.camera.yaw = -6213.0f;
  RaceStep(race);
  EXPECT_FLOAT_EQ(race.camera.distance, 16.0f - 35.0f / 5.0f);
  EXPECT_FLOAT_EQ(race.camera.height, -2.0f - 35.0f / 5.0f);
}

// The tilted camera looks down at 55 degrees; the rule belongs to the step,
// not to drawing, so the chase camera that follows it starts from 55 whether
// or not a picture was drawn in between.
TEST_F(RaceCameraTest, TiltedCameraStepsThePitchToFiftyFive) {
  race.camera.yaw = -6213.0f;
  race.camera.mode = TiltedView;
  RaceStep(race);
  EXPECT_EQ(race.camera.pitch, 55.0f);
  EXPECT_FLOAT_EQ(race.camera.distance, 16.0f - 35.0f / 5.0f); // from the pitch before the step
  RaceStep(race);
  EXPECT_FLOAT_EQ(race.camera.distance, 16.0f - 55.0f / 5.0f);
  race.camera.mode = AngledView;
  RaceStep(race);
  EXPECT_EQ(race.camera.pitch, 55.0f);
}

TEST_F(RaceCameraTest, OffsetCopiesWrapOnlyBeyondOneCell) {
  // The car standing still with its offset set before the step: the car model
  // crosses one cell, and the camera's copies wrap once more only when the car
  // is still beyond its cell after that.
  struct Case { float before, car, camera; };
  const Case cases[] = {
      {1.5f, 1.5f, 1.5f},   {-1.0f, -1.0f, -1.0f}, // inside the cell
      {5.0f, 1.0f, 1.0f},   {-5.0f, -1.0f, -1.0f}, // one cell crossed
      {7.0f, 3.0f, -1.0f},  {-7.0f, -3.0f, 1.0f},  // more than a cell in one step
  };
  for (const Case& c : cases) {
    Player() = StartingCar();
    Player().offsetX = c.before;
    Player().offsetY = -c.before;
    RaceStep(race);
    EXPECT_FLOAT_EQ(Player().offsetX, c.car) << c.before;
    EXPECT_FLOAT_EQ(Player().offsetY, -c.car) << c.before;
    EXPECT_FLOAT_EQ(race.camera.camOffsetX, c.camera) << c.before;
    EXPECT_FLOAT_EQ(race.camera.camOffsetY, -c.camera) << c.before;
  }
}
