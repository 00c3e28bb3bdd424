// The car driving model: start values, speed caps and coasting, drift
// divisors, steering, boost and handbrake, the surface types with the sounds
// their events report, and cell crossing with the clamp at the grid's border.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ios>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "game/car/car_model.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "track/track.h"

namespace {

class CarModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTrackMap(); // all cells SurfaceRoad
  }
  static void Surface(int x, int y, int surface) { TrackMap(x, y, FieldSurface) = surface; }
  // One step of the car on the grid, noting the sounds its events ask for.
  CarEvents Step(int throttle, int steer, int handbrake) {
    CarEvents events = UpdateCar(car, DriveInput{throttle, steer, handbrake != 0}, TrackMapBlock);
    if (events.surfaceSound == SurfaceSoundRough) heard.push_back("rough");
    if (events.surfaceSound == SurfaceSoundSkid) heard.push_back("skid");
    if (events.hit) heard.push_back("hit");
    return events;
  }
  void Steps(int n, int throttle, int steer, int handbrake) {
    for (int i = 0; i < n; i++) Step(throttle, steer, handbrake);
  }
  // The car's place along the grid's axes, in world units.
  float PlaceX() const { return car.cellX * CellSize + car.offsetX; }
  float PlaceY() const { return car.cellY * CellSize + car.offsetY; }

  CarState car = StartingCar();
  std::vector<std::string> heard;
};

TEST_F(CarModelTest, ResetSetsTheStartValues) {
  car.wheelSpin = 77.0f;
  car.carModel = Oldtimer;
  car = StartingCar();
  EXPECT_EQ(car.cellX, 16);
  EXPECT_EQ(car.cellY, 11);
  EXPECT_EQ(car.heading, 110.0f);
  EXPECT_EQ(car.speed, 0.0f);
  EXPECT_EQ(car.velocityX, 0.0f);
  EXPECT_EQ(car.velocityY, 0.0f);
  EXPECT_EQ(car.offsetX, 0.0f);
  EXPECT_EQ(car.steerRate, 0.028f);
  EXPECT_EQ(car.driftDivisor, 5.0f);
  EXPECT_EQ(car.surfaceGrip, 1.0f);
  EXPECT_EQ(car.wheelAngle, 0.0f);
  EXPECT_EQ(car.wheelSpin, 0.0f);
  EXPECT_EQ(car.carModel, Hearse);
}

TEST(CarHelpers, SteeringFactor) {
  EXPECT_FLOAT_EQ(SteeringFactor(0.4f, 4.0f), 0.1f);
  EXPECT_EQ(SteeringFactor(4.0f, 4.0f), 1.0f);
  EXPECT_EQ(SteeringFactor(6.0f, 4.0f), 1.0f);
  EXPECT_EQ(SteeringFactor(0.0f, 4.0f), 0.0f);
}

// The yaw the race, the picture set and the model itself draw the car at:
// 90 less the heading in whole degrees, halves to even, kept in range for
// headings that have wound up far.
TEST(CarHelpers, HeadingToYaw) {
  const struct {
    float heading, yaw;
  } cases[] = {{StartHeading, -6213.0f},       {0.0f, 90.0f},        {PiF / 2.0f, 0.0f},
               {2.5f * PiF / 180.0f, 88.0f},    {-2.5f * PiF / 180.0f, 92.0f},
               {1e30f, 90.0f - 2147483520.0f}, {-1e30f, 90.0f + 2147483520.0f}};
  for (const auto& c : cases) EXPECT_EQ(HeadingToYaw(c.heading), c.yaw) << c.heading;
}

TEST_F(CarModelTest, ThrottleIsCappedBothWays) {
  Steps(39, 1, 0, 0);
  EXPECT_NEAR(car.speed, 0.39f, 1e-5);
  Steps(100, 1, 0, 0);
  EXPECT_EQ(car.speed, 0.4f);
  Steps(200, -1, 0, 0);
  EXPECT_EQ(car.speed, -0.1f);
}

TEST_F(CarModelTest, CoastingFromTopSpeedSnapsToStandstill) {
  Steps(60, 1, 0, 0);
  ASSERT_EQ(car.speed, 0.4f);
  int frames = 0;
  while (car.speed != 0.0f && frames < 1000) {
    float before = car.speed;
    Step(0, 0, 0);
    frames++;
    if (car.speed != 0.0f) {
      EXPECT_EQ(car.speed, before * 0.98f);
      EXPECT_GE(car.speed, 0.005f);
    } else {
      EXPECT_LT(before * 0.98f, 0.005f);
    }
  }
  // 0.4 * 0.98^216 = 0.00505, 0.4 * 0.98^217 = 0.00495.
  EXPECT_EQ(frames, 217);
}

TEST_F(CarModelTest, DriftDivisorFollowsSpeedGripHandbrakeAndReverse) {
  struct Case {
    const char* name;
    int surface;
    int throttle, handbrake;
    float divisor;
  };
  const Case cases[] = {
      {"road, top speed", SurfaceRoad, 1, 0, 4.6f / 0.6f},
      {"slick, top speed", SurfaceSlick, 1, 0, 4.6f / 0.05f},
      {"ice, top speed", SurfaceIce, 1, 0, 4.6f / 0.015f},
      {"road, handbrake", SurfaceRoad, 1, 1, 20.0f / 0.6f},
      {"rough, handbrake", SurfaceRough, 0, 1, 20.0f / 0.4f},
      {"reversing", SurfaceRoad, -1, 0, 3.0f},
      {"reversing with the handbrake", SurfaceRoad, -1, 1, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    car = StartingCar();
    Surface(car.cellX, car.cellY, c.surface);
    car.heading = 0.0f;
    car.speed = c.throttle < 0 ? -0.1f : 0.4f;
    Step(c.throttle, 0, 0); // sets the surface grip for the next step
    car.speed = c.throttle < 0 ? -0.1f : 0.4f;
    car.cellX = 16;
    car.cellY = 11;
    Step(c.throttle, 0, c.handbrake);
    EXPECT_NEAR(car.driftDivisor, c.divisor, c.divisor * 1e-5f);
    Surface(16, 11, SurfaceRoad);
  }
}

TEST_F(CarModelTest, VelocityLagsBehindTheHeadingAndMovesTheCarBackwards) {
  car.heading = 0.0f; // heading vector along +x
  Steps(1, 0, 0, 0);  // standstill on road: grip 0.6
  car.speed = 0.4f;
  float gapBefore = 0.4f - car.velocityX;
  float x0 = PlaceX(), y0 = PlaceY();
  Step(1, 0, 0);
  // The gap closes by 1 / divisor = 0.6 / 4.6, about 13 % at top speed.
  EXPECT_NEAR((0.4f - car.velocityX) / gapBefore, 1.0f - 0.6f / 4.6f, 1e-5);
  EXPECT_NEAR(car.velocityY, 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(PlaceX(), x0 - car.velocityX); // towards world -x
  EXPECT_FLOAT_EQ(PlaceY(), y0);
  Steps(200, 1, 0, 0);
  EXPECT_NEAR(car.velocityX, 0.4f, 1e-4);
}

TEST_F(CarModelTest, SteeringTurnsWithSpeedAndWheelsSettleAtTwentyFour) {
  // At standstill the heading holds but the front wheels turn.
  Steps(300, 0, -1, 0);
  EXPECT_EQ(car.heading, 110.0f);
  EXPECT_NEAR(car.wheelAngle, 24.0f, 1e-3);
  Steps(300, 0, 1, 0);
  EXPECT_NEAR(car.wheelAngle, -24.0f, 1e-3);
  Steps(300, 0, 0, 0);
  EXPECT_NEAR(car.wheelAngle, 0.0f, 1e-3);

  Steps(60, 1, 0, 0);
  float before = car.heading;
  Step(1, 1, 0);
  EXPECT_NEAR(car.heading - before, 0.38f * 0.4f / 4.0f, 1e-5); // 0.038 rad at top speed
  before = car.heading;
  Step(1, -1, 0);
  EXPECT_NEAR(car.heading - before, -0.038f, 1e-5);
}

TEST_F(CarModelTest, YawUsesTheHeadingBeforeThisStepsSteering) {
  // 110 rad = 6302.54 degrees.
  Step(0, 0, 0);
  EXPECT_EQ(car.headingDegrees, 6303);
  EXPECT_EQ(car.carYaw, 90.0f - 6303.0f);
  car.heading = 0.0f;
  car.speed = 4.0f; // full steering effect: one step turns 0.38 rad = 21.8 degrees
  car.surfaceGrip = 0.6f;
  Step(0, 1, 0);
  EXPECT_EQ(car.headingDegrees, 0);
  EXPECT_EQ(car.carYaw, 90.0f);
  Step(0, 0, 0);
  EXPECT_EQ(car.headingDegrees, 22);
  EXPECT_EQ(car.carYaw, 68.0f);
  // Headings of exactly half a degree more than a whole one round to even.
  const struct {
    float degrees;
    int rounded;
  } halves[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-2.5f, -2}};
  for (const auto& half : halves) {
    car.heading = half.degrees * PiF / 180.0f;
    car.speed = 0.0f;
    Step(0, 0, 0);
    EXPECT_EQ(car.headingDegrees, half.rounded) << half.degrees;
  }
}

TEST_F(CarModelTest, WheelSpinWrapsAboveAFullTurnOnlyForwards) {
  Steps(60, 1, 0, 0);
  ASSERT_EQ(car.speed, 0.4f);
  for (int i = 0; i < 50; i++) {
    float before = car.wheelSpin;
    Step(1, 0, 0);
    if (before + 48.0f > 360.0f) {
      EXPECT_EQ(car.wheelSpin, 0.0f);
    } else {
      EXPECT_FLOAT_EQ(car.wheelSpin, before + 48.0f);
    }
  }
  Steps(300, -1, 0, 0);
  EXPECT_LT(car.wheelSpin, -2000.0f); // no lower bound when reversing
}

TEST_F(CarModelTest, BoostWithThrottleAndWhileCoasting) {
  Surface(16, 11, SurfaceBoost);
  car.heading = PiF / 2.0f; // along +y: the car stays in its column
  Steps(60, 1, 0, 0);
  // The throttle's clamp brings the speed back to 0.4 before each boost.
  car.cellX = 16, car.cellY = 11, car.offsetX = car.offsetY = 0.0f;
  Step(1, 0, 0);
  EXPECT_FLOAT_EQ(car.speed, 0.6f);
  car.cellX = 16, car.cellY = 11, car.offsetY = 0.0f;
  Step(1, 0, 0);
  EXPECT_FLOAT_EQ(car.speed, 0.6f);
  // Coasting over boost cells multiplies by 0.98 * 1.5 per step.
  float before = car.speed;
  car.cellX = 16, car.cellY = 11, car.offsetY = 0.0f;
  Step(0, 0, 0);
  EXPECT_FLOAT_EQ(car.speed, before * 1.47f);
  EXPECT_EQ(car.surfaceGrip, 0.6f); // the boost sets no grip
  EXPECT_TRUE(heard.empty());
}

TEST_F(CarModelTest, HandbrakeAboveSpeedOneSteersHardUntilReleased) {
  car.surfaceGrip = 0.6f;
  car.speed = 2.0f;
  Step(0, 0, 1);
  EXPECT_FLOAT_EQ(car.speed, 2.0f * 0.98f * 0.93f);
  EXPECT_EQ(car.steerRate, 0.99f);
  car.speed = 0.2f; // slower, handbrake still held: the rate stays
  Step(0, 0, 1);
  EXPECT_EQ(car.steerRate, 0.99f);
  Step(0, 0, 0);
  EXPECT_EQ(car.steerRate, 0.38f);
  // Below speed 1 the handbrake leaves the rate alone.
  car.speed = 0.9f;
  Step(0, 0, 1);
  EXPECT_EQ(car.steerRate, 0.38f);
}

TEST_F(CarModelTest, ThrottleWithHandbrakeOnlyBrakes) {
  car.speed = 0.3f;
  Step(1, 0, 1);
  EXPECT_FLOAT_EQ(car.speed, 0.3f * 0.93f);
  car.speed = 0.3f;
  Step(-1, 0, 1);
  EXPECT_FLOAT_EQ(car.speed, 0.3f * 0.93f);
}

TEST_F(CarModelTest, SurfacesSetGripAndReportTheirSoundsEveryStep) {
  struct Case {
    int surface;
    float grip; // the grip left after the step (1.0 = the start value kept)
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {SurfaceRoad, 0.6f, {}},
      {SurfaceRough, 0.4f, {"rough", "rough", "rough"}},
      {SurfaceBarrier, 0.9f, {"hit", "hit", "hit"}},
      {SurfaceSlick, 0.05f, {}},
      {SurfaceIce, 0.015f, {"skid", "skid", "skid"}},
      {6, 1.0f, {}},
      {10, 1.0f, {}},
      {12, 1.0f, {}},
      {-1, 1.0f, {}},
      {1000000, 1.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.surface);
    car = StartingCar();
    heard.clear();
    Surface(16, 11, c.surface);
    Steps(3, 0, 0, 0);
    EXPECT_EQ(car.surfaceGrip, c.grip);
    EXPECT_EQ(heard, c.sounds);
    EXPECT_EQ(car.cellX, 16);
    EXPECT_EQ(car.cellY, 11);
  }
}

TEST_F(CarModelTest, BarrierPushesTheCarBack) {
  car.heading = 0.0f;
  car.surfaceGrip = 0.6f;
  car.speed = 0.4f;
  car.velocityX = 0.4f;
  Surface(16, 11, SurfaceBarrier);
  Step(1, 0, 0);
  // The drift leaves the velocity at 0.4, then the barrier takes cos(0) * 0.4 off.
  EXPECT_NEAR(car.velocityX, 0.0f, 1e-6);
  EXPECT_NEAR(car.offsetX, -0.4f, 1e-6);
  Step(1, 0, 0);
  EXPECT_LT(car.velocityX, 0.0f); // now moving back out
}

// At every heading the barrier takes the speed off the velocity along the
// driving direction: the same step on a road cell and on a barrier cell ends
// with velocities that differ by exactly -speed * (cos, sin) of the heading,
// in both components (at heading 0 the sine hides the Y push).
TEST_F(CarModelTest, BarrierPushesAgainstTheHeadingAtEveryAngle) {
  const float headings[] = {0.0f, 0.5f, 3.14159265f / 2.0f, 2.0f, 3.14159265f, 4.0f, -3.14159265f / 2.0f,
                            -2.5f, 110.0f};
  for (float heading : headings) {
    SCOPED_TRACE(heading);
    float velocity[2][2];
    const int surfaces[2] = {SurfaceRoad, SurfaceBarrier};
    for (int i = 0; i < 2; i++) {
      car = StartingCar();
      car.heading = heading;
      car.surfaceGrip = 0.6f;
      car.speed = 0.3f;
      car.velocityX = 0.1f;
      car.velocityY = -0.05f;
      Surface(16, 11, surfaces[i]);
      Step(1, 0, 0); // throttle: the speed becomes 0.31
      velocity[i][0] = car.velocityX;
      velocity[i][1] = car.velocityY;
    }
    const float speed = 0.31f;
    EXPECT_NEAR(velocity[1][0] - velocity[0][0], -speed * std::cos(heading), 1e-5);
    EXPECT_NEAR(velocity[1][1] - velocity[0][1], -speed * std::sin(heading), 1e-5);
  }
}

TEST_F(CarModelTest, ResetSurfaceSendsTheCarToTheStartKeepingGripAndWheels) {
  car.cellX = 30;
  car.cellY = 30;
  car.offsetX = 1.0f;
  car.heading = 2.0f;
  car.speed = 0.3f;
  car.velocityX = 0.1f;
  car.surfaceGrip = 0.05f;
  car.wheelSpin = 100.0f;
  car.carModel = Racer;
  Surface(30, 30, SurfaceReset);
  Step(0, -1, 0);
  EXPECT_EQ(car.cellX, 16);
  EXPECT_EQ(car.cellY, 11);
  EXPECT_EQ(car.offsetX, 0.0f);
  EXPECT_EQ(car.offsetY, 0.0f);
  EXPECT_EQ(car.speed, 0.0f);
  EXPECT_EQ(car.velocityX, 0.0f);
  EXPECT_EQ(car.velocityY, 0.0f);
  EXPECT_EQ(car.heading, 110.0f);
  EXPECT_EQ(car.surfaceGrip, 0.05f);
  EXPECT_GT(car.wheelAngle, 0.5f);
  EXPECT_GT(car.wheelSpin, 100.0f);
  EXPECT_EQ(car.carModel, Racer);
}

TEST_F(CarModelTest, SurfaceIsReadFromTheCellBeforeTheCrossing) {
  Surface(15, 11, SurfaceBarrier);
  car.heading = 0.0f; // moving towards -x, into cell 15
  car.surfaceGrip = 0.6f;
  car.speed = 0.4f;
  car.velocityX = 0.4f;
  car.offsetX = -1.8f;
  Step(1, 0, 0);
  EXPECT_EQ(car.cellX, 15);
  EXPECT_NEAR(car.offsetX, 1.8f, 1e-5);
  EXPECT_TRUE(heard.empty());
  Step(1, 0, 0);
  EXPECT_EQ(heard, std::vector<std::string>{"hit"});
}

TEST_F(CarModelTest, DrivingAcrossCellsKeepsThePlaceContinuous) {
  // A long drive with turns: the offset stays inside -2..2 and the place
  // moves by exactly the velocity each step.
  for (int i = 0; i < 2000; i++) {
    float x = PlaceX(), y = PlaceY();
    int steer = (i / 150) % 3 - 1;
    Step(1, steer, 0);
    ASSERT_GE(car.offsetX, -2.0f);
    ASSERT_LE(car.offsetX, 2.0f);
    ASSERT_GE(car.offsetY, -2.0f);
    ASSERT_LE(car.offsetY, 2.0f);
    if (car.cellX > 0 && car.cellX < 50 && car.cellY > 0 && car.cellY < 50) {
      ASSERT_NEAR(PlaceX(), x - car.velocityX, 1e-4);
      ASSERT_NEAR(PlaceY(), y - car.velocityY, 1e-4);
    }
  }
}

TEST_F(CarModelTest, CrossingAndTheClampAtTheBorder) {
  struct Case {
    const char* name;
    int cell;
    float offset;
    int cellAfter;
    float offsetAfter;
  };
  // The car stands still; only the crossing rule moves it.
  const Case cases[] = {
      {"inside", 20, 1.9f, 20, 1.9f},
      {"on the edge stays", 20, 2.0f, 20, 2.0f},
      {"over the + edge", 20, 2.5f, 21, -1.5f},
      {"over the - edge", 20, -2.5f, 19, 1.5f},
      {"more than a cell", 20, 7.0f, 21, 3.0f},
      {"off the far border", 50, 2.5f, 50, -1.5f},
      {"off the near border", 0, -2.5f, 0, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int axis = 0; axis < 2; axis++) {
      car = StartingCar();
      (axis == 0 ? car.cellX : car.cellY) = c.cell;
      (axis == 0 ? car.offsetX : car.offsetY) = c.offset;
      Step(0, 0, 0);
      EXPECT_EQ(axis == 0 ? car.cellX : car.cellY, c.cellAfter);
      EXPECT_FLOAT_EQ(axis == 0 ? car.offsetX : car.offsetY, c.offsetAfter);
    }
  }
}

} // namespace

namespace {

// Headings where the C library's float cosine or sine is one unit in the last
// place away from the value rounded from extended precision, with that value.
struct TrigCase {
  float heading;
  float cosine, sine;
};
const TrigCase TrigCases[] = {
    {100.380661f, 0x1.fa3a3ep-1f, -0x1.32aa28p-3f}, // glibc sinf: -0x1.32aa2ap-3
    {0x1.900d2p+6f, 0x1.bccb4p-1f, -0x1.fb288p-2f}, // glibc cosf: 0x1.bccb3ep-1
    {0x1.a40bf6p+6f, -0x1.d63be6p-3f, -0x1.f25238p-1f}, // glibc sinf: -0x1.f2523ap-1
};

// The surface of cell (x, y) in the mixed grid of the long drive: mostly road,
// with patches of rough ground, slick, ice, barriers, a few boosts and cells
// of no meaning;
// the border sends the car back to the start, so it keeps crossing the grid.
int MixedSurface(int x, int y) {
  if (x == 0 || y == 0 || x == MapSize - 1 || y == MapSize - 1) return SurfaceBarrier;
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  h = (h ^ (h >> 13)) * 0x5bd1e995u;
  switch ((h >> 8) % 40) {
    case 0: case 1: case 2: case 3: return SurfaceRough;
    case 4: case 5: return SurfaceBarrier;
    case 6: case 7: case 8: return SurfaceSlick;
    case 9: case 10: return SurfaceIce;
    case 11: return SurfaceBoost;
    case 12: return 7; // no meaning: changes nothing
    default: return SurfaceRoad;
  }
}

} // namespace

TEST_F(CarModelTest, CosineAndSineAreRoundedFromExtendedPrecision) {
  for (const TrigCase& c : TrigCases) {
    SCOPED_TRACE(c.heading);
    car = StartingCar();
    car.heading = c.heading;
    car.surfaceGrip = 0.6f;
    car.speed = 5.0f;
    // Coasting to 4.9: the drift divisor is 1, so the velocity becomes the
    // heading vector times the speed in one step.
    Step(0, 0, 0);
    ASSERT_EQ(car.driftDivisor, 1.0f);
    EXPECT_EQ(car.velocityX, c.cosine * car.speed);
    EXPECT_EQ(car.velocityY, c.sine * car.speed);
  }
}

TEST_F(CarModelTest, LongDriveOverMixedSurfacesEndsInTheSameState) {
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) Surface(x, y, MixedSurface(x, y));
  // 4,000 steps of keys from a fixed generator, each held for 1 to 64 steps.
  uint32_t seed = 12;
  int steps = 0;
  while (steps < 4000) {
    seed = seed * 1664525u + 1013904223u;
    int keys = static_cast<int>(seed >> 24);
    int throttle = (keys & 3) == 0 ? -1 : ((keys & 3) == 3 ? 0 : 1);
    int steer = ((keys >> 2) % 3) - 1;
    int handbrake = (keys >> 4) % 5 == 0 ? 1 : 0;
    int hold = 1 + static_cast<int>((seed >> 8) & 63);
    for (int i = 0; i < hold && steps < 4000; i++, steps++) Step(throttle, steer, handbrake);
  }
  // The same keys give the same drive on every machine and C library, to the
  // last bit (with the C library's float cosine and sine the offsets differ).
  const CarState expected = {7, 47, 0x1.b9a06ap-1f, -0x1.d4a0fcp-3f, 0x1.eb27b2p+6f, 7036, -0x1.b22p+12f,
                             0x1.1eb85p-4f, -0x1.a51484p-6f, -0x1.d9c2acp-8f, 0x1.851eb8p-2f, 0x1.06eeeep+3f,
                             0x1.333334p-1f, 0x1.0cc82ap+2f, -0x1.d6cb9ap+8f, Hearse};
  EXPECT_EQ(std::memcmp(&car, &expected, sizeof car), 0)
      << std::hexfloat << "offset " << car.offsetX << ", " << car.offsetY << " velocity " << car.velocityX << ", "
      << car.velocityY << " heading " << car.heading << " speed " << car.speed << " cell " << std::dec << car.cellX
      << ", " << car.cellY;
}

TEST(MotorFrequency, FollowsTheSpeedAndStaysInTheMixersRange) {
  struct Case {
    float speed;
    int hz;
  };
  const Case cases[] = {
      {0.0f, 8000},         {0.4f, 12800},   {-0.1f, 6800},
      {4.0f, 56000},        {0.6f, 15200},   {-2.0f / 3.0f, 0},
      {-5.0f, 0},           {255.0f, 3068000}, {1e4f, MaxEffectFrequency},
      {2e5f, MaxEffectFrequency}, {INFINITY, MaxEffectFrequency}, {-INFINITY, 0},
      {NAN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MotorFrequency(c.speed), c.hz) << c.speed;
}

// A track of boost cells only: hold Up for 1.2 s, then coast for 4 s. The
// speed grows by 1.47 per step until it overflows; the motor's pitch stays in
// the mixer's range on every step.
TEST_F(CarModelTest, BoostEverywhereKeepsTheMotorInRange) {
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) Surface(x, y, SurfaceBoost);
  int highest = 0;
  for (int step = 0; step < 96 + 320; step++) {
    int hz = Step(step < 96 ? 1 : 0, 0, 0).motorFrequency;
    ASSERT_GE(hz, 0) << "step " << step << " speed " << car.speed;
    ASSERT_LE(hz, MaxEffectFrequency) << "step " << step << " speed " << car.speed;
    highest = std::max(highest, hz);
  }
  EXPECT_GT(car.speed, 1e30f);
  EXPECT_EQ(MotorFrequency(car.speed), MaxEffectFrequency);
  EXPECT_EQ(highest, MaxEffectFrequency);
}
