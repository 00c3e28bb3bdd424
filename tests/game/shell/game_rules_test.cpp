// Menu pacing and the race camera rules.
#include <gtest/gtest.h>

#include "game/game.h"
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
    ResetCar();
    RaceCamera = RaceCameraState{};
    RaceCamera.pitch = 35.0f;
  }
};

TEST_F(RaceCameraTest, YawTurnsAtMostOnePointEightDegreesPerStep) {
  // carYaw at start heading 110 rad is -6213; the camera starts 10 degrees off.
  RaceCamera.yaw = -6223.0f;
  RaceStep();
  EXPECT_FLOAT_EQ(Car.carYaw, -6213.0f);
  EXPECT_FLOAT_EQ(RaceCamera.yaw, -6223.0f + 1.8f);
  for (int i = 0; i < 10; i++) RaceStep();
  // Settles within 1.8 degrees below the car.
  EXPECT_LE(RaceCamera.yaw, -6213.0f);
  EXPECT_GT(RaceCamera.yaw, -6213.0f - 1.8f);
}

TEST_F(RaceCameraTest, DistanceAndHeightFollowPitch) {
  RaceCamera.yaw = -6213.0f;
  RaceStep();
  EXPECT_FLOAT_EQ(RaceCamera.distance, 16.0f - 35.0f / 5.0f);
  EXPECT_FLOAT_EQ(RaceCamera.height, -2.0f - 35.0f / 5.0f);
}

// The tilted camera looks down at 55 degrees; the rule belongs to the step,
// not to drawing, so the chase camera that follows it starts from 55 whether
// or not a picture was drawn in between.
TEST_F(RaceCameraTest, TiltedCameraStepsThePitchToFiftyFive) {
  RaceCamera.yaw = -6213.0f;
  RaceCamera.mode = TiltedView;
  RaceStep();
  EXPECT_EQ(RaceCamera.pitch, 55.0f);
  EXPECT_FLOAT_EQ(RaceCamera.distance, 16.0f - 35.0f / 5.0f); // from the pitch before the step
  RaceStep();
  EXPECT_FLOAT_EQ(RaceCamera.distance, 16.0f - 55.0f / 5.0f);
  RaceCamera.mode = AngledView;
  RaceStep();
  EXPECT_EQ(RaceCamera.pitch, 55.0f);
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
    ResetCar();
    Car.offsetX = c.before;
    Car.offsetY = -c.before;
    RaceStep();
    EXPECT_FLOAT_EQ(Car.offsetX, c.car) << c.before;
    EXPECT_FLOAT_EQ(Car.offsetY, -c.car) << c.before;
    EXPECT_FLOAT_EQ(RaceCamera.camOffsetX, c.camera) << c.before;
    EXPECT_FLOAT_EQ(RaceCamera.camOffsetY, -c.camera) << c.before;
  }
}
