// A race with opponents on the real window with the real catalogue and the
// standard track: the opponents are drawn and placed, the player driven by
// keys finishes in its place and stores no record, the same keys give the
// same race twice, and without contact cars pass through each other.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "game/race/race.h"
#include "game/race/race_session.h"
#include "music/music.h"
#include "platform/platform.h"
#include "tests/support/started_game.h"
#include "track/track.h"

namespace {

std::vector<uint8_t> Pixels() {
  std::vector<uint8_t> rgb(ScreenWidth * ScreenHeight * 3);
  ReadScreenPixels(ScreenWidth, ScreenHeight, rgb.data());
  return rgb;
}

// The player's keys as a computer driver would press them.
void PressLikeADriver(ComputerDriver& driver, const RaceState& race) {
  DriveInput input = ComputerDriverInput(driver, race.field.line, race.cars[PlayerCar].state);
  InjectKey(KeyUp, input.throttle > 0);
  InjectKey(KeyDown, input.throttle < 0);
  InjectKey(KeyLeft, input.steer < 0);
  InjectKey(KeyRight, input.steer > 0);
}

class OpponentsRaceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartTestGame("opponents_race_test"); }
  static void TearDownTestSuite() {
    StopSong();
    NextFieldRules = DefaultFieldRules();
  }
  void SetUp() override {
    for (Key key : {KeyUp, KeyDown, KeyLeft, KeyRight, KeyLeftControl}) InjectKey(key, false);
    std::remove("maps/test.Map.best");
    NextFieldRules = DefaultFieldRules();
    NextFieldRules.opponents = 5;
    NextFieldRules.level = LevelMedium;
    NextFieldRules.laps = 1;
  }
  RaceState race;
};

TEST_F(OpponentsRaceTest, OpponentsAreDrawnAndThePlayerFinishesInItsPlaceWithNoRecord) {
  StartRace(race);
  RacePicture start = PictureOfRace(race, 1.0f);
  EXPECT_EQ(start.racingCars, 6);
  EXPECT_EQ(start.position, 6);
  // The grid in the tilted camera, with and without the opponents drawn.
  start.cameraMode = TiltedView;
  DrawRacePicture(start);
  std::vector<uint8_t> withField = Pixels();
  for (int i = FirstOpponentCar; i < MaxRaceCars; i++) start.shown[i] = false;
  DrawRacePicture(start);
  std::vector<uint8_t> alone = Pixels();
  int differing = 0;
  for (size_t i = 0; i < alone.size(); i++) differing += alone[i] != withField[i];
  EXPECT_GT(differing, 5000);

  // The player, driven at the opponents' own pace from the back, finishes.
  ComputerDriver driver = MakeComputerDriver(LevelHard, 0);
  for (int step = 0; step < 80 * 60 && race.field.finishStep[PlayerCar] == 0; step++) {
    PressLikeADriver(driver, race);
    RaceStep(race);
  }
  ASSERT_NE(race.field.finishStep[PlayerCar], 0);
  RacePicture end = PictureOfRace(race, 1.0f);
  EXPECT_TRUE(end.finished);
  EXPECT_GE(end.position, 1);
  EXPECT_LE(end.position, 6);
  // Records and the ghost belong to time trials.
  EXPECT_FALSE(race.cars[GhostCar].active);
  FILE* record = std::fopen("maps/test.Map.best", "rb");
  EXPECT_EQ(record, nullptr);
  if (record) std::fclose(record);
}

TEST_F(OpponentsRaceTest, TheSameKeysGiveTheSameRace) {
  std::vector<CarState> first;
  for (int run = 0; run < 2; run++) {
    StartRace(race);
    ComputerDriver driver = MakeComputerDriver(LevelEasy, 0);
    for (int step = 0; step < 80 * 20; step++) {
      PressLikeADriver(driver, race);
      RaceStep(race);
    }
    for (int i = 0; i < MaxRaceCars; i++) {
      if (run == 0) first.push_back(race.cars[i].state);
      else EXPECT_EQ(std::memcmp(&first[i], &race.cars[i].state, sizeof(CarState)), 0) << "slot " << i;
    }
  }
}

TEST_F(OpponentsRaceTest, WithoutContactCarsPassThroughEachOther) {
  for (bool contact : {true, false}) {
    NextFieldRules.contact = contact;
    StartRace(race);
    // An opponent right on top of the player.
    race.cars[FirstOpponentCar].state = race.cars[PlayerCar].state;
    race.cars[FirstOpponentCar].state.offsetX += 0.5f;
    CarState before = race.cars[PlayerCar].state;
    PushRaceCars(race);
    bool moved = std::memcmp(&before, &race.cars[PlayerCar].state, sizeof before) != 0;
    EXPECT_EQ(moved, contact);
  }
}

// What the race loop showed the hook: each opponent's state on the steps
// before GO and the first steps after it.
struct HeldWatch {
  std::vector<CarState> grid;
  int countdownSteps, movedBeforeGo, movedAfterGo, stepsAfterGo;
};
HeldWatch Watch;

void WatchTheGrid(const RaceState& race) {
  int countdown = GetRaceSession(race).countdownSteps;
  if (Watch.grid.empty()) {
    Watch.countdownSteps = countdown;
    for (int i = 0; i < MaxRaceCars; i++) Watch.grid.push_back(race.cars[i].state);
  }
  int moved = 0;
  for (int i = FirstOpponentCar; i < MaxRaceCars; i++)
    if (race.cars[i].active) moved += std::memcmp(&Watch.grid[i], &race.cars[i].state, sizeof(CarState)) != 0;
  if (countdown > 0) Watch.movedBeforeGo += moved;
  else if (++Watch.stepsAfterGo == 80) Watch.movedAfterGo = moved;
  // A second after GO: back to the caller.
  InjectKey(KeyBackspace, Watch.stepsAfterGo >= 80);
}

// The real race loop with its countdown: the opponents stand on the grid
// until GO, as the player's car does, and drive off at GO.
TEST_F(OpponentsRaceTest, OpponentsAreHeldOnTheGridUntilGo) {
  Watch = HeldWatch{};
  FieldRules field = NextFieldRules;
  RaceRules rules = {};
  rules.laps = 1;
  rules.countdown = true;
  rules.ghostOff = true;
  rules.field = &field;
  RaceStepHook = WatchTheGrid;
  RunTrackRace("maps/test.Map", rules);
  RaceStepHook = nullptr;
  InjectKey(KeyBackspace, false);
  EXPECT_EQ(Watch.countdownSteps, 240);
  EXPECT_EQ(Watch.movedBeforeGo, 0);
  EXPECT_EQ(Watch.movedAfterGo, 5);
}

// The finish order once the player is over the line: the cars still
// driving are driven on to theirs, in time order; a car no computer drives
// that has not finished (a second player's) is last and not finished; the
// race itself is left as it was.
TEST_F(OpponentsRaceTest, TheFinishOrderDrivesTheFieldHomeAndNamesEveryCar) {
  StartRace(race);
  // Player 1 at the opponents' pace.
  ComputerDriver driver = MakeComputerDriver(LevelHard, 0);
  int step = 0;
  while (race.field.finishStep[PlayerCar] == 0 && step < 80 * 60) {
    PressLikeADriver(driver, race);
    RaceStep(race);
    step = GetRaceSession(race).step;
  }
  ASSERT_NE(race.field.finishStep[PlayerCar], 0);
  RaceCar& standing = race.cars[FirstOpponentCar + 4];
  standing.source = DrivenByPlayer;
  RaceState before = race;
  FinishPlace places[MaxRaceCars];
  int count = FinishOrder(race, step, 0, places);
  EXPECT_EQ(std::memcmp(&before.cars, &race.cars, sizeof race.cars), 0);
  ASSERT_EQ(count, 6);
  for (int i = 0; i < 5; i++) {
    EXPECT_TRUE(places[i].finished) << CarSlotName(places[i].slot);
    if (i > 0) {
      EXPECT_GE(places[i].totalSteps, places[i - 1].totalSteps);
    }
  }
  EXPECT_EQ(places[5].slot, FirstOpponentCar + 4);
  EXPECT_FALSE(places[5].finished);
  int playerPlace = 0;
  for (int i = 0; i < count; i++)
    if (places[i].slot == PlayerCar) playerPlace = i + 1;
  EXPECT_EQ(places[playerPlace - 1].totalSteps, race.field.finishStep[PlayerCar]);
  // Those that finished before the player keep their places ahead of it.
  int aheadAlready = 0;
  for (int i = FirstOpponentCar; i < FirstOpponentCar + 5; i++)
    aheadAlready += race.field.finishStep[i] != 0 && race.field.finishStep[i] < race.field.finishStep[PlayerCar];
  EXPECT_GE(playerPlace, aheadAlready + 1);
  EXPECT_STRNE(CarSlotName(places[0].slot), CarSlotName(places[1].slot));
}

}  // namespace
