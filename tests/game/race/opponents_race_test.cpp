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

}  // namespace
