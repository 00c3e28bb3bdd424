// A pad plugged in and pulled out 500 times during a race, through SDL's
// virtual game controller (the events a real pad sends): the race reads the
// pad while it is there and the keyboard all along, so the car drives on the
// keyboard's Up through every plug and unplug. Run in the sanitizer build as
// well, where a pad left open or freed twice is reported.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/game.h"
#include "game/race_session.h"
#include "music/music.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// A private game folder: the data folders linked, the track copied.
void EnterScratchGameFolder() {
  fs::path dir = fs::temp_directory_path() / ("dash_pad_soak_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "maps");
  for (const auto& entry : fs::directory_iterator(GAME_FOLDER)) {
    std::string name = entry.path().filename().string();
    if (entry.is_directory() && name != "maps" && name != "replays") fs::create_directory_symlink(entry.path(), dir / name);
  }
  fs::copy_file(GENERATED_TRACK, dir / "maps" / "test.Map");
  fs::current_path(dir);
}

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
  char name[] = "gamepad_hotplug_soak_test";
  char* argv[] = {name, nullptr};
  InitPlatform(1, argv);
  LoadInputScript("answer no\nfocus on\n");
  EnterScratchGameFolder();
  StartServices();
  StartRace();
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
      RaceStep();
      ASSERT_EQ(GetRaceSession().lastKeys, DriveUp | (cycle % 2 ? DriveRight : DriveLeft));
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(stick);
    UnplugPad(stick);
    PollEvent();
    ASSERT_FALSE(Gamepad().connected);
    ASSERT_EQ(SDL_GameControllerFromInstanceID(id), nullptr) << "the game kept the pulled-out pad open";
    float speed = Car.speed;
    for (int i = 0; i < 2; i++) {
      PollEvent();
      RaceStep();
      ASSERT_EQ(GetRaceSession().lastKeys, DriveUp) << "the pad's steering stayed, or the keyboard was lost";
    }
    // The throttle held: the car gains speed up to its top (a reset cell
    // stops it, and it starts again from there).
    if (Car.speed > speed || Car.speed == 0.4f) moved++;
  }
  InjectKey(KeyUp, false);
  EXPECT_EQ(SDL_NumJoysticks(), 0);
  EXPECT_GT(moved, 490) << "the car did not keep driving on the keyboard";
  StopSong();
}
