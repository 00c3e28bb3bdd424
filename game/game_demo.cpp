// game_demo.cpp - the built-in demo (--demo) and the race benchmark (--bench).
//
// The demo is a script fed into the real program: it answers the start-up
// question, hovers the menu buttons, clicks PRACTICE, drives the standard
// track through all four cameras and the three cars and presses Escape,
// saving screenshots at its key moments.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "game/game.h"
#include "music/music.h"
#include "platform/platform.h"
#include "track/track.h"

namespace {

const char* const DemoScript = R"(
answer no
wait 1000
move 400 120
wait 600
shot 01-menu
move 300 360
wait 700
shot 02-menu-practice
move 300 420
wait 500
move 300 475
wait 500
move 300 530
wait 500
shot 03-menu-quit
move 300 360
wait 400
click
wait 1500
shot 04-race-start-overhead
down up
wait 1500
shot 05-overhead-driving
tap f2
wait 1200
shot 06-tilted
tap f3
wait 1200
shot 07-angled
tap f4
wait 1500
shot 08-chase
down right
wait 500
up right
wait 1000
shot 09-chase-corner
tap f6
wait 1200
shot 10-chase-racer
tap f7
wait 1200
shot 11-chase-oldtimer
down left
wait 500
up left
tap f1
wait 1200
shot 12-overhead-oldtimer
tap f5
up up
wait 800
shot 13-overhead-hearse
tap escape
)";

std::string DemoFolder;

void SayDemoFolder() { std::printf("demo screenshots: %s\n", DemoFolder.c_str()); }

// The benchmark's fixed drive: full throttle, a steering pattern.
int BenchSteer(int frame) {
  int phase = frame % 240;
  if (phase < 40) return 1;
  if (phase >= 120 && phase < 160) return -1;
  return 0;
}

// Frames per second of `draw` over about `seconds` of wall time.
template <typename Draw>
double MeasureFrames(double seconds, Draw draw) {
  uint32_t start = TickMs();
  int frames = 0;
  uint32_t elapsed = 0;
  do {
    draw(frames);
    PollEvent();
    frames++;
    elapsed = TickMs() - start;
  } while (elapsed < seconds * 1000.0);
  return frames * 1000.0 / elapsed;
}

}  // namespace

void PrepareDemo() {
  std::string folder = ScreenshotFolder();
  if (folder.empty() || folder == ".") {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = ".";
    folder = (base / ("dashlings-demo-" + std::to_string(TickMs()) + "-" + std::to_string(std::rand()))).string();
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  DemoFolder = folder;
  SetScreenshotFolder(folder);
  LoadInputScript(DemoScript);
  std::atexit(SayDemoFolder);
}

void RunBenchmark() {
  LoadInputScript("answer no\n");
  InitSound();
  InitEngine();
  OpenScreen(ScreenWidth, ScreenHeight, 32, "Dashlings");
  SetClearColor(0.3f, 0.2f, 0.3f, 0.0f);
  LoadEffect(EffectMotor, "datsfx/motor.wav");
  InitTrackMap();
  LoadAssetCatalogue();
  StartRace();

  double empty = MeasureFrames(1.0, [](int) {
    ClearScreen();
    FlipScreen();
  });
  static const char* const names[4] = {"OverheadView", "TiltedView", "AngledView", "ChaseView"};
  double fps[4];
  for (int mode = 0; mode < 4; mode++) {
    ResetCar();
    RaceCamera.mode = mode;
    RaceCamera.pitch = 35.0f;
    RaceCamera.yaw = Car.carYaw = -6213.0f;
    fps[mode] = MeasureFrames(2.0, [](int frame) {
      RaceStepWith(1, BenchSteer(frame), 0);
      DrawRaceFrame();
    });
  }
  PlaySong(nullptr, 0, 0);
  for (int mode = 0; mode < 4; mode++) std::printf("%s %.1f\n", names[mode], fps[mode]);
  std::printf("EmptyFrame %.1f\n", empty);
  std::fflush(stdout);
  ProgramEnd();
}
