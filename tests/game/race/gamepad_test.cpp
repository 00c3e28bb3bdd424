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
  // The driver keys as a player holds them on the pad: the triggers for
  // throttle and brake, the stick to steer, X for the handbrake.
  void Hold(uint8_t keys) {
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, (keys & DriveUp) ? AxisMax : AxisMin);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, (keys & DriveDown) ? AxisMax : AxisMin);
    Sint16 x = (keys & DriveLeft) ? AxisMin : ((keys & DriveRight) ? AxisMax : 0);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, x);
    Button(SDL_CONTROLLER_BUTTON_X, (keys & DriveHandbrake) != 0);
  }

 private:
  SDL_Joystick* stick_ = nullptr;
};

// The demo's driver answers what the player holds, but as keyboard keys:
// the keys with Up beating Down and Left beating Right, as the race reads them.
uint8_t AsRaceReadsThem(uint8_t keys) {
  uint8_t out = keys & DriveHandbrake;
  out |= (keys & DriveUp) ? DriveUp : (keys & DriveDown);
  out |= (keys & DriveLeft) ? DriveLeft : (keys & DriveRight);
  return out;
}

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
    StartRace();
  }
  void TearDown() override {
    if (pad.Plugged()) pad.Unplug();
    PollEvent();
  }
  // A race step as the race loop runs it: the pump, then the step.
  static void Step() {
    PollEvent();
    RaceStep();
  }
  VirtualPad pad;
};

}  // namespace

TEST_F(GamepadTest, EachControlGivesItsDriverKeys) {
  struct Case {
    const char* what;
    void (*hold)(VirtualPad&);
    uint8_t keys;
  };
  const Case cases[] = {
      {"nothing", [](VirtualPad&) {}, 0},
      {"right trigger", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, AxisMax); }, DriveUp},
      {"right trigger touched lightly",
       [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, AxisMin + 3000); }, 0},
      {"A", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_A, true); }, DriveUp},
      {"left trigger", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, AxisMax); }, DriveDown},
      {"B", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_B, true); }, DriveDown},
      {"X", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_X, true); }, DriveHandbrake},
      {"stick left", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, AxisMin); }, DriveLeft},
      {"stick right", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, AxisMax); }, DriveRight},
      {"stick a little off centre", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, 6000); }, 0},
      {"d-pad left", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); }, DriveLeft},
      {"d-pad right", [](VirtualPad& p) { p.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); }, DriveRight},
      {"A with stick left and X",
       [](VirtualPad& p) {
         p.Button(SDL_CONTROLLER_BUTTON_A, true);
         p.Axis(SDL_CONTROLLER_AXIS_LEFTX, AxisMin);
         p.Button(SDL_CONTROLLER_BUTTON_X, true);
       },
       DriveUp | DriveLeft | DriveHandbrake},
  };
  for (const Case& c : cases) {
    pad.Release();
    c.hold(pad);
    PollEvent();
    EXPECT_EQ(NextDriveKeys(), c.keys) << c.what;
  }
  // The keyboard and the pad together.
  pad.Release();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  InjectKey(KeyUp, true);
  PollEvent();
  EXPECT_EQ(NextDriveKeys(), DriveUp | DriveRight);
  InjectKey(KeyUp, false);
}

TEST_F(GamepadTest, DemoDriverOnThePadCompletesALapThatReplaysExactly) {
  ASSERT_TRUE(GetRaceSession().hasLapLine);
  DemoDriver driver = MakeDemoDriver(false, 1);
  int step = 0;
  for (; step < 80 * 90 && GetRaceSession().lapsDone == 0; step++) {
    uint8_t wanted = AsRaceReadsThem(DemoDriverKeys(driver));
    pad.Hold(wanted);
    Step();
    ASSERT_EQ(GetRaceSession().lastKeys, wanted) << "step " << step;
  }
  ASSERT_EQ(GetRaceSession().lapsDone, 1) << "no lap in " << step << " steps";
  EXPECT_GT(step, 80 * 10); // a whole lap, not a hop over the line
  // The lap as recorded: its keys drive the car model to where it ended.
  LapRecord lap = LastLapRecord();
  ASSERT_FALSE(lap.keys.empty());
  CarState now = Car;
  Car = lap.start;
  for (uint8_t keys : lap.keys) UpdateCar(ThrottleOf(keys), SteerOf(keys), HandbrakeOf(keys));
  EXPECT_EQ(Car.cellX, lap.endCellX);
  EXPECT_EQ(Car.cellY, lap.endCellY);
  EXPECT_EQ(Car.offsetX, lap.endOffsetX);
  EXPECT_EQ(Car.offsetY, lap.endOffsetY);
  EXPECT_EQ(Car.heading, lap.endHeading);
  Car = now;
}

TEST_F(GamepadTest, ShouldersStartAndBackAct) {
  auto tap = [this](SDL_GameControllerButton b) {
    pad.Button(b, true);
    PollEvent();
    pad.Button(b, false);
    PollEvent();
  };
  int camera = RaceCamera.mode;
  int car = Car.carModel;
  for (int i = 1; i <= 4; i++) {
    tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    RaceStep();
    EXPECT_EQ(RaceCamera.mode, (camera + i) % 4);
    EXPECT_EQ(Car.carModel, car);
  }
  for (int i = 1; i <= 3; i++) {
    tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    RaceStep();
    EXPECT_EQ(Car.carModel, (car + i) % 3);
    EXPECT_EQ(RaceCamera.mode, camera);
  }
  // Start pauses and resumes, once per press however long it is held.
  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  PollEvent();
  EXPECT_TRUE(UpdateRaceControls(true));
  PollEvent();
  EXPECT_TRUE(UpdateRaceControls(true));
  EXPECT_TRUE(GetRaceSession().paused);
  pad.Button(SDL_CONTROLLER_BUTTON_START, false);
  PollEvent();
  EXPECT_TRUE(UpdateRaceControls(true));
  tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(UpdateRaceControls(true));
  // Back asks for the menu, once.
  EXPECT_FALSE(BackToMenuRequested());
  tap(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_TRUE(BackToMenuRequested());
  EXPECT_FALSE(BackToMenuRequested());
}

TEST_F(GamepadTest, UnpluggedMidRaceTheCarCoastsAndPluggedAgainItDrives) {
  pad.Hold(DriveUp);
  for (int i = 0; i < 120; i++) Step();
  float speed = Car.speed;
  ASSERT_GT(speed, 0.1f);
  pad.Unplug();
  PollEvent();
  EXPECT_FALSE(Gamepad().connected);
  for (int i = 0; i < 40; i++) {
    Step();
    ASSERT_EQ(GetRaceSession().lastKeys, 0) << "step " << i << " after unplugging";
  }
  EXPECT_LT(Car.speed, speed) << "the car coasts";
  EXPECT_GT(Car.speed, 0.0f);
  // Plugged in again, the pad drives on from its own state.
  ASSERT_TRUE(pad.Plug());
  pad.Release();
  PollEvent();
  ASSERT_TRUE(Gamepad().connected);
  float coasted = Car.speed;
  pad.Hold(DriveUp);
  for (int i = 0; i < 40; i++) Step();
  EXPECT_EQ(GetRaceSession().lastKeys, DriveUp);
  EXPECT_GT(Car.speed, coasted);
}
