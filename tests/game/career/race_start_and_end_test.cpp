// A race's start and end on the real window with the standard track: the
// countdown holds the car and the clock until GO, the race ends at its last
// lap with the laps' times, and the medals an author time gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/engine.h"

#include "game/career/career.h"
#include "game/career/career_tracks.h"
#include "game/race/race.h"
#include "game/race/race_session.h"
#include "game/showcase/demo_driver.h"
#include "music/music.h"
#include "platform/platform.h"
#include "tests/support/started_game.h"
#include "track/track.h"

namespace {

class RaceStartAndEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartTestGame("race_start_and_end_test"); }
  static void TearDownTestSuite() { StopSong(); }
  void SetUp() override {
    for (Key key : {KeyUp, KeyDown, KeyLeft, KeyRight, KeyLeftControl}) InjectKey(key, false);
    std::remove("maps/test.Map.best");
    StartRace(race);
  }
  void StartWith(const RaceRules& rules) {
    StartRaceSession(race, "maps/test.Map", nullptr, rules);
  }
  // One step with the keys the careful driver would press.
  void DriverStep(DemoDriver& driver) {
    DriveInput in = DemoDriverInput(driver, race.cars[PlayerCar].state);
    InjectKey(KeyUp, in.throttle > 0);
    InjectKey(KeyDown, in.throttle < 0);
    InjectKey(KeyLeft, in.steer < 0);
    InjectKey(KeyRight, in.steer > 0);
    InjectKey(KeyLeftControl, in.handbrake);
    RaceStep(race);
  }
  RaceState race;
};

}  // namespace

TEST_F(RaceStartAndEndTest, CountdownHoldsTheCarAndTheClockUntilGo) {
  RaceRules rules = {};
  rules.countdown = true;
  StartWith(rules);
  CarState start = race.cars[PlayerCar].state;
  InjectKey(KeyUp, true);
  EXPECT_EQ(GetRaceSession(race).countdownSteps, 240);
  for (int i = 0; i < 240; i++) RaceStep(race);
  EXPECT_EQ(GetRaceSession(race).countdownSteps, 0);
  EXPECT_EQ(race.cars[PlayerCar].state.cellX, start.cellX);
  EXPECT_EQ(race.cars[PlayerCar].state.offsetX, start.offsetX);
  EXPECT_EQ(race.cars[PlayerCar].state.speed, 0.0f);
  // The lap starts at GO: its time counts from there.
  EXPECT_EQ(CurrentLapSteps(race.cars[PlayerCar].laps, GetRaceSession(race).step), 0);
  for (int i = 0; i < 40; i++) RaceStep(race);
  EXPECT_GT(race.cars[PlayerCar].state.speed, 0.0f);
  EXPECT_EQ(CurrentLapSteps(race.cars[PlayerCar].laps, GetRaceSession(race).step), 40);
}

TEST_F(RaceStartAndEndTest, WithoutRulesTheCarGoesAtOnceAndNeverFinishes) {
  InjectKey(KeyUp, true);
  for (int i = 0; i < 20; i++) RaceStep(race);
  EXPECT_GT(race.cars[PlayerCar].state.speed, 0.0f);
  EXPECT_EQ(GetRaceSession(race).countdownSteps, 0);
  EXPECT_FALSE(RaceFinished());
}

TEST_F(RaceStartAndEndTest, TheRaceEndsAtItsLastLapWithEachLapsTime) {
  RaceRules rules = {};
  rules.countdown = true;
  rules.laps = 2;
  StartWith(rules);
  DemoDriver driver = MakeDemoDriver(false, 1);
  int steps = 0;
  while (!RaceFinished() && steps < 240 + 2 * 80 * 90) {
    DriverStep(driver);
    steps++;
  }
  ASSERT_TRUE(RaceFinished());
  RaceResult result = GetRaceResult(race);
  EXPECT_TRUE(result.finished);
  ASSERT_EQ(result.laps, 2);
  EXPECT_GT(result.lapSteps[0], 0);
  EXPECT_GT(result.lapSteps[1], 0);
  // From GO to the line: the two laps, nothing of the countdown.
  EXPECT_EQ(result.totalSteps, result.lapSteps[0] + result.lapSteps[1]);
  EXPECT_EQ(result.totalSteps, steps - 240);
  EXPECT_EQ(result.bestLapSteps, std::min(result.lapSteps[0], result.lapSteps[1]));
  // Past the finish no lap is counted any more.
  for (int i = 0; i < 2000; i++) DriverStep(driver);
  EXPECT_EQ(GetRaceResult(race).laps, 2);
}

// The author's race driven again from GO by the keys it stores takes its
// author time to the step, with the author's ghost beside the car all the
// way, bit for bit.
TEST_F(RaceStartAndEndTest, TheAuthorsInputsFromGoMakeTheAuthorTimeBesideTheAuthorsGhost) {
  LoadTrackMap(CareerMapPath(0).c_str());
  LapRecord author;
  ASSERT_EQ(ReadTrackRecord(CareerAuthorPath(0).c_str(), TrackContentHash(), author), "");
  RaceRules rules = {};
  rules.countdown = true;
  rules.laps = CareerTracks[0].laps;
  rules.recordPath = testing::TempDir() + "author_ghost_test.best";
  std::remove(rules.recordPath.c_str());
  rules.authorGhost = &author;
  StartRaceSession(race, CareerMapPath(0).c_str(), nullptr, rules);
  size_t next = 0;
  int mismatches = 0;
  while (!RaceFinished() && next <= author.inputs.size()) {
    DriveInput in = GetRaceSession(race).countdownSteps > 0 || next >= author.inputs.size() ? DriveInput{}
                                                                                              : author.inputs[next++];
    InjectKey(KeyUp, in.throttle > 0);
    InjectKey(KeyDown, in.throttle < 0);
    InjectKey(KeyLeft, in.steer < 0);
    InjectKey(KeyRight, in.steer > 0);
    InjectKey(KeyLeftControl, in.handbrake);
    RaceStep(race);
    if (next > 0) {
      const CarState &a = race.cars[PlayerCar].state, &b = race.cars[GhostCar].state;
      bool differ = !race.cars[GhostCar].active || a.cellX != b.cellX || a.cellY != b.cellY ||
                    a.offsetX != b.offsetX || a.offsetY != b.offsetY || a.heading != b.heading;
      if (differ && mismatches == 0)
        ADD_FAILURE() << "from input " << next << ": ghost " << race.cars[GhostCar].active << " at " << b.cellX << ","
                      << b.cellY << " " << b.offsetX << " " << b.heading << ", car at " << a.cellX << "," << a.cellY
                      << " " << a.offsetX << " " << a.heading;
      mismatches += differ;
    }
  }
  ASSERT_TRUE(RaceFinished());
  EXPECT_EQ(mismatches, 0);
  RaceResult result = GetRaceResult(race);
  EXPECT_EQ(result.totalSteps, static_cast<int>(author.inputs.size()));
  EXPECT_EQ(MedalFor(MedalTimesFor(static_cast<int>(author.inputs.size())), result.totalSteps), MedalGold);
  std::remove(rules.recordPath.c_str());
}

// Enter puts the car back at the last gate passed, standing in the road and
// facing along it, the clock running; driving on from there the lap counts.
TEST_F(RaceStartAndEndTest, EnterRespawnsAtTheLastGateWithTheClockRunning) {
  RaceRules rules = {};
  rules.laps = 1;
  StartWith(rules);
  LapCourse course;
  BuildLapCourse(course, StartCellX, StartCellY, StartHeading);
  DemoDriver driver = MakeDemoDriver(false, 1);
  int steps = 0;
  while (race.cars[PlayerCar].laps.gatesPassed < 1 && steps < 8000) DriverStep(driver), steps++;
  ASSERT_EQ(race.cars[PlayerCar].laps.gatesPassed, 1);
  for (int i = 0; i < 100; i++) DriverStep(driver);
  int lapSteps = CurrentLapSteps(race.cars[PlayerCar].laps, GetRaceSession(race).step);
  InjectKey(KeyEnter, true);
  UpdateRaceControls(race, true);
  InjectKey(KeyEnter, false);
  const CarState& car = race.cars[PlayerCar].state;
  EXPECT_EQ(course.progress[car.cellX][car.cellY], course.gates[0]);
  EXPECT_TRUE(IsCourseRoad(car.cellX + 1, car.cellY) || IsCourseRoad(car.cellX, car.cellY + 1));
  EXPECT_EQ(car.speed, 0.0f);
  EXPECT_EQ(car.offsetX, 0.0f);
  EXPECT_EQ(CurrentLapSteps(race.cars[PlayerCar].laps, GetRaceSession(race).step), lapSteps);
  // Facing along the road: the first steps forward keep it on the course,
  // and the lap is completed from there.
  DemoDriver fresh = MakeDemoDriver(false, 1);
  steps = 0;
  while (!RaceFinished() && steps < 8000) DriverStep(fresh), steps++;
  EXPECT_TRUE(RaceFinished());
  EXPECT_EQ(GetRaceResult(race).laps, 1);
  // The lap with a respawn is no record: its inputs would not drive it again.
  EXPECT_FALSE(std::ifstream("maps/test.Map.best").good());
}

TEST(MedalTimes, FixedFactorsOfTheAuthorTimeRoundedUp) {
  MedalTimes m = MedalTimesFor(1000);
  EXPECT_EQ(m.gold, 1050);
  EXPECT_EQ(m.silver, 1150);
  EXPECT_EQ(m.bronze, 1300);
  EXPECT_EQ(MedalTimesFor(1001).gold, 1052); // 1051.05 up
  EXPECT_EQ(MedalTimesFor(0).gold, 0);
  EXPECT_EQ(MedalTimesFor(2000000000).bronze, 0x7fffffff);
  struct Case {
    int total;
    Medal medal;
  } cases[] = {{1, MedalGold}, {1050, MedalGold}, {1051, MedalSilver}, {1150, MedalSilver},
               {1151, MedalBronze}, {1300, MedalBronze}, {1301, MedalNone}, {0, MedalNone}};
  for (const Case& c : cases) EXPECT_EQ(MedalFor(m, c.total), c.medal) << c.total;
  EXPECT_EQ(MedalFor(MedalTimesFor(0), 5), MedalNone);
}

// Each lap's bar in the colour of the medal its pace would win: gold,
// silver, none. A screenshot of it goes to $RESULTS_SHOT_FOLDER when set.
TEST_F(RaceStartAndEndTest, ResultsShowEachLapAsABarInItsMedalsColour) {
  RaceResult result = {};
  result.finished = true;
  result.laps = 3;
  result.lapSteps[0] = 1000, result.lapSteps[1] = 1100, result.lapSteps[2] = 1400;
  result.totalSteps = 3500;
  result.bestLapSteps = 1000;
  if (const char* folder = std::getenv("RESULTS_SHOT_FOLDER")) {
    SetScreenshotFolder(folder);
    RequestScreenshot("results");
  }
  DrawResultsScreen("STANDARD TRACK", result, MedalTimesFor(3000), true, 1);
  std::vector<uint8_t> rgb(ScreenWidth * ScreenHeight * 3);
  ReadScreenPixels(ScreenWidth, ScreenHeight, rgb.data());
  // Bars start at x 150, 22 high, 30 apart from y 150 (row 0 at the top).
  auto at = [&](int x, int y) { return &rgb[(static_cast<size_t>(y) * ScreenWidth + x) * 3]; };
  const uint8_t* gold = at(200, 160);
  const uint8_t* silver = at(200, 190);
  const uint8_t* none = at(200, 220);
  EXPECT_GT(gold[0], 200);
  EXPECT_LT(gold[2], 80);
  EXPECT_GT(silver[2], 180);
  EXPECT_GT(silver[0], 170);
  EXPECT_NEAR(none[0], none[2], 20);
  EXPECT_LT(none[0], 170);
  // The longest lap's bar reaches further than the first one's.
  EXPECT_LT(at(560, 170)[0], 100);
  EXPECT_GT(at(560, 230)[0], 100);
}
