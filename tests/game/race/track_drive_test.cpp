// The standard track drives cleanly: the demo's driver, made sloppy (seeded
// steering errors, late braking), drives it for many laps, and the time its
// car spends pinned (Up held the whole time, the car moving less than a
// world unit in a second) stays near zero. A car that runs wide is slowed or
// turned back by the run-off, and one that leaves the circuit is held by a
// wall it meets head-on or reaches the reset surface; the figures printed
// here are the ones docs/track.md quotes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/numbers.h"
#include "game/car/car_model.h"
#include "game/showcase/demo_driver.h"
#include "game/game.h"
#include "game/race/laps.h"
#include "platform/platform.h"
#include "track/track.h"

namespace {

constexpr int StepsPerSecond = 80;

struct DriveFigures {
  int steps = 0;
  int laps = 0;
  int bestLapSteps = 0;
  int pinnedSteps = 0;   // steps at the end of a pinned second
  int longestPinned = 0; // longest pinned stretch, in steps
  int resets = 0;        // times the car was sent back to the start
};

// Drives `steps` race steps of the standard track with one driver.
DriveFigures Drive(DemoDriver driver, int steps) {
  DriveFigures f;
  CarState car = StartingCar();
  LapCourse course;
  BuildLapCourse(course, car.cellX, car.cellY, car.heading);
  LapCounter laps;
  ResetLapCounter(laps, 0);
  RestartLap(laps, 0);
  // The last second: where the car was and whether Up was held.
  float x[StepsPerSecond] = {}, y[StepsPerSecond] = {};
  int upRun = 0, pinnedRun = 0;
  for (int step = 1; step <= steps; step++) {
    DriveInput input = DemoDriverInput(driver, car);
    bool onReset = TrackMap(car.cellX, car.cellY, FieldSurface) == SurfaceReset;
    UpdateCar(car, input, TrackMapBlock);
    float wx = car.cellX * CellSize + car.offsetX, wy = car.cellY * CellSize + car.offsetY;
    int slot = step % StepsPerSecond;
    upRun = input.throttle > 0 ? upRun + 1 : 0;
    bool pinned = upRun > StepsPerSecond && std::hypot(wx - x[slot], wy - y[slot]) < 1.0f;
    x[slot] = wx, y[slot] = wy;
    pinnedRun = pinned ? pinnedRun + 1 : 0;
    f.pinnedSteps += pinned;
    if (pinnedRun > f.longestPinned) f.longestPinned = pinnedRun;
    if (onReset) {
      f.resets++;
      RestartLap(laps, step);
      upRun = 0;
    } else {
      UpdateLapCounter(laps, course, car.cellX, car.cellY, step);
    }
  }
  f.steps = steps;
  f.laps = laps.lapsDone;
  f.bestLapSteps = laps.bestLapSteps;
  return f;
}

class StandardTrackDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTrackMap();
    // DRIVE_TRACK=FILE measures another track the same way (figures only).
    const char* other = std::getenv("DRIVE_TRACK");
    LoadTrackMap(other ? other : GENERATED_TRACK);
  }
};

}  // namespace

TEST_F(StandardTrackDrive, TheCarefulDriverLapsCleanly) {
  DriveFigures f = Drive(MakeDemoDriver(false, 0), 5 * 60 * StepsPerSecond);
  std::printf("careful driver: %d laps in 5 min, reference lap %.2f s, pinned %.1f s, %d resets\n", f.laps,
              f.bestLapSteps / 80.0, f.pinnedSteps / 80.0, f.resets);
  EXPECT_GE(f.laps, 8);
  EXPECT_EQ(f.pinnedSteps, 0);
  EXPECT_EQ(f.resets, 0);
}

// Eight sloppy drivers, five minutes each: about an hour of laps between them.
TEST_F(StandardTrackDrive, ASloppyDriverIsNeverPinnedAgainstAWall) {
  DriveFigures total;
  for (uint32_t seed = 1; seed <= 8; seed++) {
    DriveFigures f = Drive(MakeDemoDriver(true, seed), 5 * 60 * StepsPerSecond);
    std::printf("sloppy driver %u: %d laps, best %.2f s, pinned %.1f s (longest %.1f s), %d resets\n", seed, f.laps,
                f.bestLapSteps / 80.0, f.pinnedSteps / 80.0, f.longestPinned / 80.0, f.resets);
    total.steps += f.steps;
    total.laps += f.laps;
    total.pinnedSteps += f.pinnedSteps;
    total.resets += f.resets;
    if (f.longestPinned > total.longestPinned) total.longestPinned = f.longestPinned;
  }
  std::printf("sloppy drivers: %d laps in %.0f min, pinned %.1f s in all (%.2f%% of the time), longest %.1f s, %d resets\n",
              total.laps, total.steps / 80.0 / 60.0, total.pinnedSteps / 80.0, 100.0 * total.pinnedSteps / total.steps,
              total.longestPinned / 80.0, total.resets);
  EXPECT_GE(total.laps, 40);
  EXPECT_LT(total.pinnedSteps, total.steps / 1000) << "pinned for more than 0.1% of the time";
  EXPECT_LT(total.longestPinned, 2 * StepsPerSecond);
}

// A car that slides into the side of a straight at a shallow angle with Up
// held is not pinned there: it is either carried on along the straight, to the
// corner's wall it meets head-on, or reaches the reset surface. Placed in each
// straight's outer lane and run-off on both sides, every few cells along it,
// at full speed heading 5, 10 and 20 degrees off the straight towards its side.
TEST_F(StandardTrackDrive, ACarSlidingIntoTheSideOfAStraightIsNotPinned) {
  struct Point {
    int x, y;
  };
  // The middle lane's corners, clockwise from the start.
  const Point corners[] = {{8, 11}, {40, 11}, {40, 22}, {30, 22}, {30, 32}, {40, 32}, {40, 42}, {8, 42}, {8, 11}};
  const float pi = PiF;
  int cases = 0, pinnedCases = 0;
  float pinnedSeconds = 0.0f;
  for (size_t i = 0; i + 1 < sizeof corners / sizeof corners[0]; i++) {
    Point a = corners[i], b = corners[i + 1];
    float ax = static_cast<float>(b.x - a.x), ay = static_cast<float>(b.y - a.y);
    float length = std::hypot(ax, ay);
    ax /= length, ay /= length; // along the straight
    // Away from the corners, where the straight's sides run parallel to it.
    for (float along = 3.0f; along <= length - 3.0f; along += 3.0f)
      for (int side : {-1, 1})
        for (float lateral : {1.0f, 2.0f, 3.0f}) // outer lane, first and second run-off cell
          for (float degrees : {5.0f, 10.0f, 20.0f}) {
            float nx = -ay * side, ny = ax * side; // towards the side
            float gx = a.x + ax * along + nx * lateral, gy = a.y + ay * along + ny * lateral;
            float r = degrees * pi / 180.0f;
            float dx = ax * std::cos(r) + nx * std::sin(r), dy = ay * std::cos(r) + ny * std::sin(r);
            CarState car = StartingCar();
            car.cellX = static_cast<int>(std::lround(gx));
            car.cellY = static_cast<int>(std::lround(gy));
            car.offsetX = (gx - car.cellX) * CellSize;
            car.offsetY = (gy - car.cellY) * CellSize;
            // The car moves against its heading vector.
            car.heading = std::atan2(-dy, -dx);
            car.speed = 0.4f;
            car.velocityX = std::cos(car.heading) * car.speed;
            car.velocityY = std::sin(car.heading) * car.speed;
            cases++;
            float x[StepsPerSecond], y[StepsPerSecond];
            int pinned = 0;
            for (int step = 0; step < 8 * StepsPerSecond; step++) {
              if (TrackMap(car.cellX, car.cellY, FieldSurface) == SurfaceReset) break;
              float wx = car.cellX * CellSize + car.offsetX, wy = car.cellY * CellSize + car.offsetY;
              // In the corner (its cells begin a cell and a half before the
              // middle lane's corner) the corner's wall is met head-on.
              float done = ((wx / CellSize - a.x) * ax + (wy / CellSize - a.y) * ay);
              if (done > length - 1.5f) break;
              int slot = step % StepsPerSecond;
              if (step >= StepsPerSecond && std::hypot(wx - x[slot], wy - y[slot]) < 1.0f) pinned++;
              x[slot] = wx, y[slot] = wy;
              UpdateCar(car, DriveInput{1, 0, false}, TrackMapBlock);
            }
            if (pinned > 0) {
              pinnedCases++;
              pinnedSeconds += (pinned + StepsPerSecond) / 80.0f;
              if (pinnedCases <= 5)
                ADD_FAILURE() << "pinned " << (pinned + StepsPerSecond) / 80.0f << " s: straight " << i << " ("
                              << a.x << ", " << a.y << ")-(" << b.x << ", " << b.y << "), " << along
                              << " cells along, side " << side << ", " << lateral << " cells out, " << degrees
                              << " degrees";
            }
          }
  }
  std::printf("sliding into the sides of the straights: %d of %d cases pinned, %.1f s pinned in all\n", pinnedCases,
              cases, pinnedSeconds);
  EXPECT_EQ(pinnedCases, 0);
}
