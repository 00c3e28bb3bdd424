// A pad plugged in and pulled out 500 times during a race, through SDL's
// virtual game controller (the events a real pad sends): the race reads the
// pad while it is there and the keyboard all along, so the car drives on the
// keyboard's Up through every plug and unplug. Run in the sanitizer build as
// well, where a pad left open or freed twice is reported.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "game/race/race_session.h"
#include "music/music.h"
#include "platform/platform.h"
#include "tests/support/started_game.h"

namespace {

// Plugs in a virtual pad with every standard button and axis; 0 when SDL
// refuses.
SDL_Joystick* PlugPad() {
  SDL_VirtualJoystickDesc desc = {};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "dashlings soak pad";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return nullptr;
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  if (!stick) return nullptr;
  // Triggers at rest (their lowest value), stick centred.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  return stick;
}

void UnplugPad(SDL_Joystick* stick) {
  SDL_JoystickID id = SDL_JoystickInstanceID(stick);
  SDL_JoystickClose(stick);
  for (int i = 0; i < SDL_NumJoysticks(); i++)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

}  // namespace

TEST(GamepadHotplug, FiveHundredPlugsDuringARaceAndTheKeyboardDrivesOn) {
  StartTestGame("gamepad_hotplug_soak_test");
  RaceState race;
  StartRace(race);
  const CarState& car = race.cars[PlayerCar].state;
  InjectKey(KeyUp, true); // the keyboard's throttle, held all along
  int moved = 0;
  for (int cycle = 0; cycle < 500; cycle++) {
    SCOPED_TRACE("plug " + std::to_string(cycle));
    SDL_Joystick* stick = PlugPad();
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    // The pad steers while it is in; every other plug it steers the other way.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, cycle % 2 ? 32767 : -32768);
    PollEvent();
    ASSERT_TRUE(Gamepad().connected);
    for (int i = 0; i < 2; i++) {
      PollEvent();
      RaceStep(race);
      ASSERT_EQ(GetRaceSession(race).lastInput, (DriveInput{1, cycle % 2 ? 1 : -1, false}));
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(stick);
    UnplugPad(stick);
    PollEvent();
    ASSERT_FALSE(Gamepad().connected);
    ASSERT_EQ(SDL_GameControllerFromInstanceID(id), nullptr) << "the game kept the pulled-out pad open";
    float speed = car.speed;
    for (int i = 0; i < 2; i++) {
      PollEvent();
      RaceStep(race);
      ASSERT_EQ(GetRaceSession(race).lastInput, (DriveInput{1, 0, false}))
          << "the pad's steering stayed, or the keyboard was lost";
    }
    // The throttle held: the car gains speed up to its top (a reset cell
    // stops it, and it starts again from there).
    if (car.speed > speed || car.speed == 0.4f) moved++;
  }
  InjectKey(KeyUp, false);
  EXPECT_EQ(SDL_NumJoysticks(), 0);
  EXPECT_GT(moved, 490) << "the car did not keep driving on the keyboard";
  StopSong();
}
