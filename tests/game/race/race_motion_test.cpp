// Smooth motion: a straight drive stepped at 80 Hz and drawn at 60 Hz moves
// the drawn car by nearly the same distance every frame once the pictures are
// blended between steps; drawn straight from the steps it moves by one step or
// by two. Also the blend's edges: exact steps, cell crossings, put-backs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/game.h"
#include "game/race/race.h"
#include "platform/platform.h"
#include "track/track.h"

namespace {

struct Spread {
  double mean, lowest, highest;
  double relative() const { return (highest - lowest) / mean; }
};

// Drives full throttle straight ahead on an empty (all road) grid for three
// seconds of the millisecond clock, the loop passing every millisecond as a
// race loop that sleeps between frames would, and returns the spread of the
// drawn car's advance per 60 Hz frame over the last two seconds.
Spread DriveStraight(bool blended) {
  InitTrackMap();
  RaceState race = {};
  race.cars[PlayerCar].active = true;
  race.cars[PlayerCar].state = race.cars[PlayerCar].previous = StartingCar();
  race.camera.pitch = 35.0f;
  FixedStepClock clock = {};
  RaceFrameClock frames = {};
  StartRaceFrames(frames, 60, 1000);
  std::vector<double> xs, ys;
  for (uint32_t now = 1000; now <= 4000; now++) {
    double moment;
    if (!RaceFrameDue(frames, now, moment)) continue;
    int steps = StepsDueBy(clock, moment);
    for (int i = 0; i < steps; i++) RaceStepWith(race, DriveInput{1, 0, false});
    RacePose shown = PictureOfRace(race, blended ? StepFraction(clock, moment) : 1.0f).cars[PlayerCar];
    xs.push_back(shown.cellX * CellSize + shown.offsetX);
    ys.push_back(shown.cellY * CellSize + shown.offsetY);
  }
  Spread s = {0, 1e9, 0};
  int counted = 0;
  for (size_t i = 61; i < xs.size(); i++) {
    double advance = std::hypot(xs[i] - xs[i - 1], ys[i] - ys[i - 1]);
    s.mean += advance;
    s.lowest = std::min(s.lowest, advance);
    s.highest = std::max(s.highest, advance);
    counted++;
  }
  s.mean /= counted;
  EXPECT_GE(counted, 115); // two seconds of 60 Hz frames
  return s;
}

}  // namespace

TEST(RaceMotion, StraightDriveAdvancesEvenlyAtSixtyHertz) {
  Spread stepped = DriveStraight(false);
  Spread blended = DriveStraight(true);
  std::printf("advance per 60 Hz frame: from the steps %.4f..%.4f (spread %.1f %%), blended %.4f..%.4f (spread %.2f %%)\n",
              stepped.lowest, stepped.highest, 100 * stepped.relative(), blended.lowest, blended.highest,
              100 * blended.relative());
  // One step or two per frame: the advance doubles from frame to frame.
  EXPECT_GT(stepped.relative(), 0.5);
  // Blended, the advance follows the speed alone.
  EXPECT_LT(blended.relative(), 0.05);
  EXPECT_NEAR(blended.mean, stepped.mean, 0.02 * stepped.mean);
}

TEST(RaceMotion, BlendKeepsStepsExactAndShowsPutBacksAtOnce) {
  RacePose from = {};
  from.cellX = 10;
  from.cellY = 10;
  from.offsetX = 1.8f;
  from.carYaw = -6213.0f;
  from.wheelSpin = 350.0f;
  from.cameraYaw = -6215.0f;
  RacePose to = from;
  to.cellX = 11; // crossed into the next cell: offset 1.8 + 0.6 - 4
  to.offsetX = -1.6f;
  to.carYaw = -6211.0f;
  to.wheelSpin = 10.0f; // past a full turn
  to.cameraYaw = -6213.2f;

  RacePose end = BlendRacePoses(from, to, 1.0f);
  EXPECT_EQ(std::memcmp(&end, &to, sizeof to), 0); // a step's own pose, bit for bit

  RacePose half = BlendRacePoses(from, to, 0.5f);
  EXPECT_EQ(half.cellX, 11);
  EXPECT_NEAR(half.cellX * CellSize + half.offsetX, 10 * CellSize + 2.1f, 1e-4);
  EXPECT_NEAR(half.carYaw, -6212.0f, 1e-3);
  EXPECT_NEAR(std::fmod(half.wheelSpin + 360.0f, 360.0f), 0.0f, 1e-3);
  EXPECT_NEAR(half.cameraYaw, -6214.1f, 1e-3);

  RacePose putBack = to;
  putBack.cellX = 30; // the car was put back at a start far away
  RacePose shown = BlendRacePoses(from, putBack, 0.5f);
  EXPECT_EQ(std::memcmp(&shown, &putBack, sizeof putBack), 0);
}

TEST(RaceMotion, FramesFollowTheRefreshRateAndRestartAfterAStall) {
  struct Case { int rate; int framesPerSecond; };
  for (Case c : {Case{60, 60}, Case{0, 60}, Case{144, 144}, Case{75, 75}}) {
    RaceFrameClock frames = {};
    StartRaceFrames(frames, c.rate, 5000);
    int count = 0;
    double moment, last = 0;
    for (uint32_t now = 5000; now < 6000; now++) {
      if (RaceFrameDue(frames, now, moment)) {
        EXPECT_LE(moment, static_cast<double>(now));
        EXPECT_GT(moment, last);
        last = moment;
        count++;
      }
    }
    EXPECT_EQ(count, c.framesPerSecond) << c.rate;
  }
  RaceFrameClock frames = {};
  StartRaceFrames(frames, 60, 0);
  double moment;
  ASSERT_TRUE(RaceFrameDue(frames, 0, moment));
  // Half a second without a pass: one frame now, not thirty.
  EXPECT_TRUE(RaceFrameDue(frames, 500, moment));
  EXPECT_DOUBLE_EQ(moment, 500.0);
  EXPECT_FALSE(RaceFrameDue(frames, 501, moment));
  EXPECT_EQ(MsUntilRaceFrame(frames, 501), 16u);
}
