// The computer drivers, the push between cars, the grid and the running
// order, without a window: every level races eleven cars over every shipped
// track, drivers thrown off the line find it again, the push rule is
// checked on a table of meetings, and a race with opponents runs the same
// twice over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <unistd.h>

#include "game/race/contact.h"
#include "platform/numbers.h"
#include "game/race/race.h"
#include "game/career/race_check.h"
#include "track/track.h"

namespace {

constexpr int StepsPerSecond = 80;

void LoadStandardTrack() {
  InitTrackMap();
  LoadTrackMap(GENERATED_TRACK);
}

float WorldX(const CarState& c) { return c.cellX * CellSize + c.offsetX; }
float WorldY(const CarState& c) { return c.cellY * CellSize + c.offsetY; }

// A car at world position (x, y) with a heading and a speed along it.
CarState CarAt(float x, float y, float heading, float speed) {
  CarState c = StartingCar();
  c.cellX = static_cast<int>(std::floor(x / CellSize + 0.5f));
  c.cellY = static_cast<int>(std::floor(y / CellSize + 0.5f));
  c.offsetX = x - c.cellX * CellSize;
  c.offsetY = y - c.cellY * CellSize;
  c.heading = heading;
  c.speed = speed;
  c.velocityX = std::cos(heading) * speed;
  c.velocityY = std::sin(heading) * speed;
  return c;
}

// The deepest overlap of two cars' circles (0: apart).
float Overlap(const CarState& a, const CarState& b) {
  float deepest = 0;
  for (int sa = -1; sa <= 1; sa += 2)
    for (int sb = -1; sb <= 1; sb += 2) {
      float dx = WorldX(a) - sa * ContactHalfLength * std::cos(a.heading) -
                 (WorldX(b) - sb * ContactHalfLength * std::cos(b.heading));
      float dy = WorldY(a) - sa * ContactHalfLength * std::sin(a.heading) -
                 (WorldY(b) - sb * ContactHalfLength * std::sin(b.heading));
      deepest = std::fmax(deepest, 2 * ContactRadius - std::hypot(dx, dy));
    }
  return deepest;
}

struct ContactCase {
  const char* name;
  int count;
  CarState cars[3];
  bool heard[3]; // per car: the meeting is loud enough to be heard
};

// Heading 0 drives towards -x; pi/2 towards -y.
const ContactCase ContactCases[] = {
    {"head-on", 2, {CarAt(100, 100, 0, 0.3f), CarAt(97.8f, 100, PiF, 0.3f)}, {true, true}},
    {"side by side", 2, {CarAt(100, 100, 0, 0.3f), CarAt(100, 101.2f, 0, 0.3f)}, {false, false}},
    {"one standing", 2, {CarAt(100, 100, 0, 0.0f), CarAt(102.6f, 100, 0, 0.35f)}, {true, true}},
    {"three in a pile", 3, {CarAt(100, 100, 0, 0.2f), CarAt(100.5f, 100.6f, 0.4f, 0.1f), CarAt(99.4f, 100.3f, -0.3f, 0.0f)}, {true, false, true}},
};

TEST(CarContact, PushesApartSymmetricallyWhateverTheOrder) {
  for (const ContactCase& c : ContactCases) {
    SCOPED_TRACE(c.name);
    CarState forward[3], backward[3];
    CarState* fp[3];
    CarState* bp[3];
    for (int i = 0; i < c.count; i++) {
      forward[i] = backward[c.count - 1 - i] = c.cars[i];
      fp[i] = &forward[i];
      bp[i] = &backward[i];
    }
    bool hit[3], hitBack[3];
    EXPECT_GT(PushCarsApart(fp, c.count, hit), 0);
    PushCarsApart(bp, c.count, hitBack);
    float centreX = 0, centreY = 0, before = 0;
    for (int i = 0; i < c.count; i++) {
      const CarState& b = backward[c.count - 1 - i];
      // The same push with the list the other way round.
      EXPECT_NEAR(WorldX(forward[i]), WorldX(b), 1e-5f);
      EXPECT_NEAR(WorldY(forward[i]), WorldY(b), 1e-5f);
      EXPECT_NEAR(forward[i].velocityX, b.velocityX, 1e-6f);
      EXPECT_EQ(hit[i], hitBack[c.count - 1 - i]);
      EXPECT_EQ(hit[i], c.heard[i]) << "car " << i;
      centreX += WorldX(forward[i]) - WorldX(c.cars[i]);
      centreY += WorldY(forward[i]) - WorldY(c.cars[i]);
    }
    // Every push has its equal and opposite one: the pile's middle stays.
    EXPECT_NEAR(centreX, 0, 1e-4f);
    EXPECT_NEAR(centreY, 0, 1e-4f);
    for (int i = 0; i < c.count; i++)
      for (int j = i + 1; j < c.count; j++) before = std::fmax(before, Overlap(c.cars[i], c.cars[j]));
    // A few steps' pushes leave no car inside another.
    for (int pass = 0; pass < 10; pass++) PushCarsApart(fp, c.count, nullptr);
    for (int i = 0; i < c.count; i++)
      for (int j = i + 1; j < c.count; j++) EXPECT_LT(Overlap(forward[i], forward[j]), 0.01f) << i << "," << j;
    EXPECT_GT(before, 0.1f);
  }
}

TEST(CarContact, ClosingSpeedIsSharedAndApartCarsAreLeftAlone) {
  // The standing car is shoved on at the mean of the two speeds along the line.
  CarState standing = CarAt(100, 100, 0, 0), coming = CarAt(102.6f, 100, 0, 0.3f);
  CarState* pair[2] = {&standing, &coming};
  PushCarsApart(pair, 2, nullptr);
  EXPECT_NEAR(standing.velocityX, 0.15f, 1e-5f);
  EXPECT_NEAR(coming.velocityX, 0.15f, 1e-5f);
  EXPECT_LT(coming.speed, 0.3f);

  CarState a = CarAt(100, 100, 0, 0.3f), b = CarAt(100, 104, 0, 0.3f), aBefore = a, bBefore = b;
  CarState* apart[2] = {&a, &b};
  EXPECT_EQ(PushCarsApart(apart, 2, nullptr), 0);
  EXPECT_EQ(std::memcmp(&a, &aBefore, sizeof a), 0);
  EXPECT_EQ(std::memcmp(&b, &bBefore, sizeof b), 0);
}

TEST(RaceField, TheGridStandsBehindTheLineOnTheRoadWithRoomBetweenCars) {
  LoadStandardTrack();
  // A full grid of twelve: one player and eleven opponents, or two players
  // and the ten opponents they leave room for.
  for (int players : {1, 2}) {
    static RaceState race;
    race = RaceState{};
    race.cars[PlayerCar].active = true;
    race.cars[PlayerCar].state = StartingCar();
    if (players == 2) AddSecondPlayer(race);
    FieldRules rules = DefaultFieldRules();
    rules.opponents = MaxOpponents;
    rules.players = players;
    StartRaceField(race, rules);
    ASSERT_GT(race.field.line.count, 0);
    const int opponents = MaxOpponents + 1 - players;
    EXPECT_EQ(race.field.rules.opponents, opponents);
    CarState* cars[MaxRaceCars];
    int n = 0;
    for (int i = 0; i < MaxRaceCars; i++) {
      if (i == GhostCar || !race.cars[i].active) continue;
      const CarState& c = race.cars[i].state;
      EXPECT_TRUE(IsCourseRoad(c.cellX, c.cellY)) << players << " players, slot " << i;
      int p = race.field.course.progress[c.cellX][c.cellY];
      EXPECT_TRUE(p == 0 || p > race.field.course.length / 2) << "slot " << i << " at progress " << p;
      cars[n++] = &race.cars[i].state;
    }
    EXPECT_EQ(n, MaxOpponents + 1);
    EXPECT_EQ(PushCarsApart(cars, n, nullptr), 0);
    EXPECT_EQ(RacingCars(race), MaxOpponents + 1);
    // Before the start the players are last: the opponents stand ahead of them.
    EXPECT_GT(RacePosition(race, PlayerCar), opponents);
    if (players == 2) {
      EXPECT_GT(RacePosition(race, SecondPlayerCar), opponents);
    }
  }
}

TEST(RaceField, PositionsFollowLapsThenDistanceThenTheFinish) {
  static RaceState race;
  race = RaceState{};
  race.field.course.length = 100;
  struct Place { int slot, laps, progress, gates, finish, expected; };
  const Place places[] = {
      {PlayerCar, 1, 10, 0, 0, 3},          // a lap done, just past the line
      {FirstOpponentCar, 0, 98, 0, 0, 4},   // on the grid behind the line
      {FirstOpponentCar + 1, 1, 60, 1, 0, 2},
      {FirstOpponentCar + 2, 3, 0, 0, 900, 1}, // finished first
  };
  for (const Place& p : places) {
    RaceCar& car = race.cars[p.slot];
    car.active = true;
    car.laps.lapsDone = p.laps;
    car.laps.lastProgress = p.progress;
    car.laps.gatesPassed = p.gates;
    race.field.finishStep[p.slot] = p.finish;
  }
  for (const Place& p : places) EXPECT_EQ(RacePosition(race, p.slot), p.expected) << "slot " << p.slot;
}

// Drives one computer car `steps` steps; `disturb` may move it at a step.
template <typename Disturb>
LapCounter DriveAlone(CarState car, int level, int steps, Disturb disturb) {
  LapCourse course;
  CarState start = StartingCar();
  BuildLapCourse(course, start.cellX, start.cellY, start.heading);
  static RacingLine line;
  BuildRacingLine(line, course);
  ComputerDriver driver = MakeComputerDriver(level, 0);
  LapCounter laps;
  ResetLapCounter(laps, 0);
  RestartLap(laps, 0);
  for (int step = 1; step <= steps; step++) {
    disturb(car, step);
    DriveInput input = ComputerDriverInput(driver, line, car);
    bool onReset = TrackMap(car.cellX, car.cellY, FieldSurface) == SurfaceReset;
    UpdateCar(car, input, TrackMapBlock);
    if (onReset) RestartLap(laps, step);
    else UpdateLapCounter(laps, course, car.cellX, car.cellY, step);
  }
  return laps;
}

TEST(ComputerDriver, FindsTheLineAgainAfterWallsResetsAndPushes) {
  LoadStandardTrack();
  LapCourse course;
  CarState start = StartingCar();
  BuildLapCourse(course, start.cellX, start.cellY, start.heading);
  static RacingLine line;
  BuildRacingLine(line, course);
  ASSERT_GT(line.count, 20);
  // A point a third of the way round, where the line runs along a side.
  int i = line.count / 3;
  float h = LineHeading(line, i);
  auto at = [&](float side, float heading) {
    float gx = line.x[i] - std::sin(h) * side, gy = line.y[i] + std::cos(h) * side;
    return CarAt(gx * CellSize, gy * CellSize, heading, 0);
  };
  struct Start { const char* name; CarState car; int shoveAt; bool resetAt; };
  const Start starts[] = {
      {"facing backwards", at(0, h + PiF), 0, false},
      {"out in the rough, facing the wall", at(2.2f, h + PiF / 2), 0, false},
      {"nose against the barrier", at(3.0f, h + PiF / 2), 0, false},
      {"in the barrier", at(3.7f, h + PiF / 2), 0, false},
      {"sent back to the start mid-lap", StartingCar(), 0, true},
      {"shoved sideways at speed", StartingCar(), 900, false},
  };
  for (const Start& s : starts)
    for (int level = 0; level < DriverLevelCount; level++) {
      SCOPED_TRACE(std::string(s.name) + ", " + DriverLevels[level].name);
      LapCounter laps = DriveAlone(s.car, level, 90 * StepsPerSecond, [&](CarState& car, int step) {
        if (s.resetAt && step == 700) ReturnCarToStart(car);
        if (step == s.shoveAt) car.offsetX += 3.5f, car.heading += 1.0f;
      });
      EXPECT_GE(laps.lapsDone, 3);
    }
}

// Every level on every shipped track: eleven cars drive three laps, at
// lap times within their level's share of the author time.
TEST(ComputerDriver, EveryLevelFinishesEveryShippedTrackAtItsPace) {
  ASSERT_EQ(chdir(GAME_FOLDER), 0);
  const float within[DriverLevelCount] = {1.30f, 1.15f, 1.05f};
  for (const ShippedTrack& track : ShippedTracks()) {
    InitTrackMap();
    LoadTrackMap(track.path.c_str());
    int author = track.authorSteps > 0 ? track.authorSteps : ReferenceLapSteps();
    ASSERT_GT(author, 0) << track.name;
    int previousBest = 1 << 30;
    for (int level = 0; level < DriverLevelCount; level++) {
      SCOPED_TRACE(track.name + ", " + DriverLevels[level].name);
      LevelResult r = RaceLevel(level, MaxOpponents, 3, 3 * author * 4);
      EXPECT_EQ(r.carsFinished, MaxOpponents);
      EXPECT_LE(r.bestLapSteps, within[level] * author);
      // Each level faster than the one below it.
      EXPECT_LT(r.bestLapSteps, previousBest);
      previousBest = r.bestLapSteps;
    }
  }
}

// The whole field, stepped: the same start gives the same race bit for bit.
TEST(RaceField, ARaceWithOpponentsRunsTheSameTwice) {
  LoadStandardTrack();
  static RaceState first, second;
  for (RaceState* race : {&first, &second}) {
    *race = RaceState{};
    race->cars[PlayerCar].state = StartingCar();
    FieldRules rules = DefaultFieldRules();
    rules.opponents = MaxOpponents;
    rules.level = LevelHard;
    StartRaceField(*race, rules);
    for (int step = 1; step <= 60 * StepsPerSecond; step++) {
      // The player's car, held still on the grid, is driven into.
      StepRaceCar(race->cars[PlayerCar], DriveInput{});
      StepOpponents(*race, step);
      PushRaceCars(*race);
      NoteFinishers(*race, step);
    }
  }
  for (int i = 0; i < MaxRaceCars; i++)
    EXPECT_EQ(std::memcmp(&first.cars[i].state, &second.cars[i].state, sizeof(CarState)), 0) << "slot " << i;
  EXPECT_GT(first.cars[FirstOpponentCar].laps.lapsDone, 1);
}

}  // namespace
