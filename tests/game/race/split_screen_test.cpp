// Two players at one screen on the real window with the real catalogue and
// the standard track: each player's keys and gamepad drive their own car,
// camera and respawn (the pads given out in the order they are plugged in), the second
// motor follows the second car, both finish a race with opponents, and the
// same keys give the same race twice, bit for bit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "game/race/race.h"
#include "game/race/race_session.h"
#include "music/music.h"
#include "platform/platform.h"
#include "tests/support/started_game.h"
#include "track/track.h"

namespace {

constexpr Sint16 AxisMin = -32768, AxisMax = 32767;

// A virtual pad, plugged in and out as a real one would be.
class VirtualPad {
 public:
  bool Plug() {
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "dashlings split screen pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    stick_ = SDL_JoystickOpen(index);
    if (!stick_) return false;
    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, AxisMin);
    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, AxisMin);
    return true;
  }
  void Unplug() {
    if (!stick_) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
    SDL_JoystickClose(stick_);
    stick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); i++)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  void Throttle(bool on) { SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, on ? AxisMax : AxisMin); }
  void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(stick_, button, down); }

 private:
  SDL_Joystick* stick_ = nullptr;
};

// A player's keys as a computer driver would press them.
struct KeySet {
  Key up, down, left, right;
};
constexpr KeySet FirstPlayerKeys = {KeyUp, KeyDown, KeyLeft, KeyRight};
constexpr KeySet SecondPlayerKeys = {KeyW, KeyS, KeyA, KeyD};

void PressLikeADriver(ComputerDriver& driver, const RaceState& race, int slot, const KeySet& keys) {
  DriveInput input = ComputerDriverInput(driver, race.field.line, race.cars[slot].state);
  InjectKey(keys.up, input.throttle > 0);
  InjectKey(keys.down, input.throttle < 0);
  InjectKey(keys.left, input.steer < 0);
  InjectKey(keys.right, input.steer > 0);
}

class SplitScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartTestGame("split_screen_test"); }
  static void TearDownTestSuite() {
    StopSong();
    NextFieldRules = DefaultFieldRules();
  }
  void SetUp() override {
    // The window's first events (its focus changing hands) come first.
    PollEvent();
    ReleaseKeys();
    NextFieldRules = DefaultFieldRules();
    NextFieldRules.players = 2;
    NextFieldRules.laps = 1;
  }
  void TearDown() override { ReleaseKeys(); }
  static void ReleaseKeys() {
    for (const KeySet& k : {FirstPlayerKeys, SecondPlayerKeys})
      for (Key key : {k.up, k.down, k.left, k.right}) InjectKey(key, false);
  }
  // A race step as the race loop runs it: the pump, then the step.
  void Step() {
    PollEvent();
    RaceStep(race);
  }
  const CarState& First() { return race.cars[PlayerCar].state; }
  const CarState& Second() { return race.cars[SecondPlayerCar].state; }
  RaceState race;
};

TEST_F(SplitScreenTest, EachPlayersKeysDriveTheirOwnCarAndCamera) {
  StartRace(race);
  ASSERT_TRUE(race.cars[SecondPlayerCar].active);
  RacePicture start = PictureOfRace(race, 1.0f);
  EXPECT_EQ(start.players, 2);
  EXPECT_EQ(start.racingCars, 2);
  EXPECT_NE(std::memcmp(&First(), &Second(), sizeof(CarState)), 0) << "side by side on the grid, not on one spot";

  // W drives the second car alone, and its motor is heard in its own slot.
  InjectKey(KeyW, true);
  for (int i = 0; i < 80; i++) Step();
  EXPECT_GT(Second().speed, 0.1f);
  EXPECT_EQ(First().speed, 0.0f);
  EXPECT_TRUE(EffectIsPlaying(EffectSecondMotor));
  int secondMotor = GetEffectFrequency(EffectSecondMotor);
  EXPECT_GT(secondMotor, GetEffectFrequency(EffectMotor)) << "the second motor runs faster than the first, which stands";
  InjectKey(KeyW, false);
  // Up drives the first car.
  InjectKey(KeyUp, true);
  for (int i = 0; i < 40; i++) Step();
  EXPECT_GT(First().speed, 0.1f);
  InjectKey(KeyUp, false);
  // F puts the second car back on the line, standing; the first drives on.
  float firstSpeed = First().speed;
  CarState before = Second();
  InjectKey(KeyF, true);
  PollEvent();
  UpdateRaceControls(race, true);
  InjectKey(KeyF, false);
  EXPECT_EQ(Second().speed, 0.0f);
  EXPECT_NE(std::memcmp(&before, &Second(), sizeof before), 0);
  EXPECT_EQ(First().speed, firstSpeed);

  // Q cycles the second camera, F4 sets the first; neither touches the other.
  int secondMode = race.secondCamera.mode;
  InjectKey(KeyQ, true);
  Step();
  InjectKey(KeyQ, false);
  Step();
  EXPECT_EQ(race.secondCamera.mode, (secondMode + 1) % 4);
  EXPECT_EQ(race.camera.mode, OverheadView);
  InjectKey(KeyF4, true);
  Step();
  InjectKey(KeyF4, false);
  EXPECT_EQ(race.camera.mode, ChaseView);
  EXPECT_EQ(race.secondCamera.mode, (secondMode + 1) % 4);
  RacePicture now = PictureOfRace(race, 1.0f);
  EXPECT_EQ(now.cameraModes[0], ChaseView);
  EXPECT_EQ(now.cameraModes[1], (secondMode + 1) % 4);

  // P pauses the race for both; the second motor falls silent with the first.
  InjectKey(KeyP, true);
  PollEvent();
  EXPECT_TRUE(UpdateRaceControls(race, true));
  EXPECT_FALSE(EffectIsPlaying(EffectSecondMotor));
  InjectKey(KeyP, false);
  PollEvent();
  EXPECT_TRUE(UpdateRaceControls(race, true));
  InjectKey(KeyP, true);
  PollEvent();
  EXPECT_FALSE(UpdateRaceControls(race, true));
  InjectKey(KeyP, false);
  EXPECT_TRUE(EffectIsPlaying(EffectSecondMotor));
}

TEST_F(SplitScreenTest, PadsGoToThePlayersInTheOrderTheyArePluggedIn) {
  VirtualPad first, second;
  ASSERT_TRUE(first.Plug()) << SDL_GetError();
  PollEvent();
  ASSERT_TRUE(second.Plug()) << SDL_GetError();
  PollEvent();
  ASSERT_TRUE(PlayerGamepad(0).connected);
  ASSERT_TRUE(PlayerGamepad(1).connected);
  StartRace(race);

  // The second pad's trigger drives the second car only.
  second.Throttle(true);
  for (int i = 0; i < 80; i++) Step();
  EXPECT_GT(Second().speed, 0.1f);
  EXPECT_EQ(First().speed, 0.0f);
  second.Throttle(false);
  // Each pad's left shoulder cycles its own player's camera.
  int firstMode = race.camera.mode, secondMode = race.secondCamera.mode;
  second.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  Step();
  second.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  Step();
  EXPECT_EQ(race.camera.mode, firstMode);
  EXPECT_EQ(race.secondCamera.mode, (secondMode + 1) % 4);
  first.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  Step();
  first.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  Step();
  EXPECT_EQ(race.camera.mode, (firstMode + 1) % 4);
  EXPECT_EQ(race.secondCamera.mode, (secondMode + 1) % 4);
  // The second pad's Back goes back to the menu too.
  EXPECT_FALSE(BackToMenuRequested());
  second.Button(SDL_CONTROLLER_BUTTON_BACK, true);
  PollEvent();
  second.Button(SDL_CONTROLLER_BUTTON_BACK, false);
  EXPECT_TRUE(BackToMenuRequested());

  // With the first pad unplugged the second moves up to player 1.
  first.Unplug();
  PollEvent();
  EXPECT_TRUE(PlayerGamepad(0).connected);
  EXPECT_FALSE(PlayerGamepad(1).connected);
  second.Throttle(true);
  PollEvent();
  EXPECT_GT(Gamepad().rightTrigger, 0.9f) << "the menus follow the pad that is now the first";
  second.Throttle(false);
  second.Unplug();
  PollEvent();
  EXPECT_FALSE(PlayerGamepad(0).connected);
}

TEST_F(SplitScreenTest, BothPlayersFinishARaceWithOpponentsTheSameWayTwice) {
  NextFieldRules.opponents = 3;
  std::vector<CarState> first;
  int finishes[2][2] = {};
  for (int run = 0; run < 2; run++) {
    StartRace(race);
    EXPECT_EQ(RacingCars(race), 5);
    // The players start behind the opponents.
    EXPECT_GE(RacePosition(race, PlayerCar), 4);
    EXPECT_GE(RacePosition(race, SecondPlayerCar), 4);
    ComputerDriver one = MakeComputerDriver(LevelEasy, -0.25f), two = MakeComputerDriver(LevelEasy, 0.25f);
    int step = 0;
    for (; step < 80 * 90 && !RaceIsOver(race); step++) {
      PressLikeADriver(one, race, PlayerCar, FirstPlayerKeys);
      PressLikeADriver(two, race, SecondPlayerCar, SecondPlayerKeys);
      Step();
    }
    ASSERT_TRUE(RaceIsOver(race)) << "run " << run;
    finishes[run][0] = race.field.finishStep[PlayerCar];
    finishes[run][1] = race.field.finishStep[SecondPlayerCar];
    EXPECT_NE(finishes[run][0], 0);
    EXPECT_NE(finishes[run][1], 0);
    EXPECT_NE(RacePosition(race, PlayerCar), RacePosition(race, SecondPlayerCar));
    // Nobody's record: a race of two players is no time trial.
    EXPECT_FALSE(race.cars[GhostCar].active);
    for (int i = 0; i < MaxRaceCars; i++) {
      if (run == 0) first.push_back(race.cars[i].state);
      else EXPECT_EQ(std::memcmp(&first[i], &race.cars[i].state, sizeof(CarState)), 0) << "slot " << i;
    }
  }
  EXPECT_EQ(finishes[0][0], finishes[1][0]);
  EXPECT_EQ(finishes[0][1], finishes[1][1]);
}

}  // namespace
