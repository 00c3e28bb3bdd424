// The gamepad in the race, through a virtual game controller of SDL's own
// (the same events and mapping a plugged-in pad goes through): each control
// gives the driver keys it stands for, the demo's driver completes a lap on
// the pad alone and the lap is recorded as keys that replay it exactly, the
// shoulders, Start and Back act, and unplugging in the middle of the race
// lets the car coast while plugging in again drives on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "game/showcase/demo_driver.h"
#include "game/game.h"
#include "game/race/race.h"
#include "game/race/race_session.h"
#include "music/music.h"
#include "platform/platform.h"
#include "tests/support/started_game.h"
#include "track/track.h"

namespace {

constexpr Sint16 AxisMin = -32768, AxisMax = 32767;

// A virtual pad with every standard button and axis, plugged in and out as
// a real one would be.
class VirtualPad {
 public:
  bool Plug() {
    SDL_VirtualJoystickDesc desc = {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "dashlings test pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    stick_ = SDL_JoystickOpen(index);
    return stick_ != nullptr;
  }
  void Unplug() {
    SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
    SDL_JoystickClose(stick_);
    stick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); i++)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  bool Plugged() const { return stick_ != nullptr; }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(stick_, axis, value); }
  void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(stick_, button, down); }
  void Release() {
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; a++) {
      bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
      Axis(static_cast<SDL_GameControllerAxis>(a), trigger ? AxisMin : 0);
    }
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; b++) Button(static_cast<SDL_GameControllerButton>(b), false);
  }
  // A driver input as a player holds it on the pad: the triggers for
  // throttle and brake, the stick to steer, X for the handbrake.
  void Hold(const DriveInput& input) {
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, input.throttle > 0 ? AxisMax : AxisMin);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, input.throttle < 0 ? AxisMax : AxisMin);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, input.steer < 0 ? AxisMin : (input.steer > 0 ? AxisMax : 0));
    Button(SDL_CONTROLLER_BUTTON_X, input.handbrake);
  }

 private:
  SDL_Joystick* stick_ = nullptr;
};

constexpr DriveInput Nothing = {0, 0, false}, Forwards = {1, 0, false}, Brake = {-1, 0, false},
                     Left = {0, -1, false}, Right = {0, 1, false}, Handbrake = {0, 0, true};

class GamepadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    StartTestGame("gamepad_test");
  }
  static void TearDownTestSuite() { StopSong(); }
  void SetUp() override {
    std::remove("maps/test.Map.best");
    ASSERT_TRUE(pad.Plug()) << SDL_GetError();
    pad.Release();
    PollEvent();
    ASSERT_TRUE(Gamepad().connected);
    StartRace(race);
  }
  void TearDown() override {
    if (pad.Plugged()) pad.Unplug();
    PollEvent();
  }
  // A race step as the race loop runs it: the pump, then the step.
  void Step() {
    PollEvent();
    RaceStep(race);
  }
  CarState& Player() { return race.cars[PlayerCar].state; }
  VirtualPad pad;
  RaceState race;
};

}  // namespace

TEST_F(GamepadTest, EachControlGivesItsDriverInput) {
  struct Case {
    const char* what;
    void (*hold)(VirtualPad&);
    DriveInput input;
  };
  const Case cases[] = {
      {"nothing", [](VirtualPad&) {}, Nothing},
      {"right trigger", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, AxisMax); }, Forwards},
      {"right trigger touched lightly",
       [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, AxisMin + 3000); }, Nothing},
      {"A", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_A, true); }, Forwards},
      {"left trigger", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, AxisMax); }, Brake},
      {"B", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_B, true); }, Brake},
      {"X", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_X, true); }, Handbrake},
      {"stick left", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, AxisMin); }, Left},
      {"stick right", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, AxisMax); }, Right},
      {"stick a little off centre", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, 6000); }, Nothing},
      {"d-pad left", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); }, Left},
      {"d-pad right", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); }, Right},
      {"A with stick left and X",
       [](VirtualPad& p) {
         p.Button(SDL_CONTROLLER_BUTTON_A, true);
         p.Axis(SDL_CONTROLLER_AXIS_LEFTX, AxisMin);
         p.Button(SDL_CONTROLLER_BUTTON_X, true);
       },
       DriveInput{1, -1, true}},
  };
  for (const Case& c : cases) {
    pad.Release();
    c.hold(pad);
    PollEvent();
    EXPECT_EQ(NextDriveInput(race.cars[PlayerCar]), c.input) << c.what;
  }
  // The keyboard and the pad together.
  pad.Release();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  InjectKey(KeyUp, true);
  PollEvent();
  EXPECT_EQ(NextDriveInput(race.cars[PlayerCar]), (DriveInput{1, 1, false}));
  InjectKey(KeyUp, false);
}

TEST_F(GamepadTest, DemoDriverOnThePadCompletesALapThatReplaysExactly) {
  ASSERT_TRUE(GetRaceSession(race).hasLapLine);
  DemoDriver driver = MakeDemoDriver(false, 1);
  int step = 0;
  for (; step < 80 * 90 && GetRaceSession(race).lapsDone == 0; step++) {
    DriveInput wanted = DemoDriverInput(driver, Player());
    pad.Hold(wanted);
    Step();
    ASSERT_EQ(GetRaceSession(race).lastInput, wanted) << "step " << step;
  }
  ASSERT_EQ(GetRaceSession(race).lapsDone, 1) << "no lap in " << step << " steps";
  EXPECT_GT(step, 80 * 10); // a whole lap, not a hop over the line
  // The lap as recorded: its inputs drive the car model to where it ended.
  LapRecord lap = LastLapRecord();
  ASSERT_FALSE(lap.inputs.empty());
  CarState car = lap.start;
  for (const DriveInput& input : lap.inputs) UpdateCar(car, input, TrackMapBlock);
  EXPECT_EQ(car.cellX, lap.endCellX);
  EXPECT_EQ(car.cellY, lap.endCellY);
  EXPECT_EQ(car.offsetX, lap.endOffsetX);
  EXPECT_EQ(car.offsetY, lap.endOffsetY);
  EXPECT_EQ(car.heading, lap.endHeading);
}

TEST_F(GamepadTest, ShouldersStartAndBackAct) {
  auto tap = [this](SDL_GameControllerButton b) {
    pad.Button(b, true);
    PollEvent();
    pad.Button(b, false);
    PollEvent();
  };
  int camera = race.camera.mode;
  int car = Player().carModel;
  for (int i = 1; i <= 4; i++) {
    tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    RaceStep(race);
    EXPECT_EQ(race.camera.mode, (camera + i) % 4);
    EXPECT_EQ(Player().carModel, car);
  }
  for (int i = 1; i <= 3; i++) {
    tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    RaceStep(race);
    EXPECT_EQ(Player().carModel, (car + i) % 3);
    EXPECT_EQ(race.camera.mode, camera);
  }
  // Start pauses and resumes, once per press however long it is held.
  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  PollEvent();
  EXPECT_TRUE(UpdateRaceControls(race, true));
  PollEvent();
  EXPECT_TRUE(UpdateRaceControls(race, true));
  EXPECT_TRUE(GetRaceSession(race).paused);
  pad.Button(SDL_CONTROLLER_BUTTON_START, false);
  PollEvent();
  EXPECT_TRUE(UpdateRaceControls(race, true));
  tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(UpdateRaceControls(race, true));
  // Back asks for the menu, once.
  EXPECT_FALSE(BackToMenuRequested());
  tap(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_TRUE(BackToMenuRequested());
  EXPECT_FALSE(BackToMenuRequested());
}

TEST_F(GamepadTest, UnpluggedMidRaceTheCarCoastsAndPluggedAgainItDrives) {
  pad.Hold(Forwards);
  for (int i = 0; i < 120; i++) Step();
  float speed = Player().speed;
  ASSERT_GT(speed, 0.1f);
  pad.Unplug();
  PollEvent();
  EXPECT_FALSE(Gamepad().connected);
  for (int i = 0; i < 40; i++) {
    Step();
    ASSERT_EQ(GetRaceSession(race).lastInput, Nothing) << "step " << i << " after unplugging";
  }
  EXPECT_LT(Player().speed, speed) << "the car coasts";
  EXPECT_GT(Player().speed, 0.0f);
  // Plugged in again, the pad drives on from its own state.
  ASSERT_TRUE(pad.Plug());
  pad.Release();
  PollEvent();
  ASSERT_TRUE(Gamepad().connected);
  float coasted = Player().speed;
  pad.Hold(Forwards);
  for (int i = 0; i < 40; i++) Step();
  EXPECT_EQ(GetRaceSession(race).lastInput, Forwards);
  EXPECT_GT(Player().speed, coasted);
}

// In the menu Start and Back held together ask for the options (whichever
// goes down second); either alone does not.
TEST_F(GamepadTest, StartAndBackTogetherOpenTheOptionsFromTheMenu) {
  struct Case {
    const char* name;
    SDL_GameControllerButton first, second;
    bool secondHeld;
    int asked;
  };
  const Case cases[] = {
      {"Start alone", SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_START, false, 0},
      {"Back alone", SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_BACK, false, 0},
      {"Start, then Back", SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK, true, 1},
      {"Back, then Start", SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pad.Release();
    PollEvent();
    RunMenuFrame();
    Menu.optionsAsked = 0;
    pad.Button(c.first, true);
    PollEvent();
    RunMenuFrame();
    EXPECT_EQ(Menu.optionsAsked, 0);
    if (c.secondHeld) pad.Button(c.second, true);
    PollEvent();
    RunMenuFrame();
    EXPECT_EQ(Menu.optionsAsked, c.asked);
  }
  pad.Release();
  Menu.optionsAsked = 0;
}
