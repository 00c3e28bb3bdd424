// demo.cpp - the built-in demo (--demo) and the race benchmark (--bench).
//
// The demo is a script fed into the real program: it answers the start-up
// question, hovers the menu buttons, clicks PRACTICE, chooses the standard
// track from the list, waits out the countdown, drives two laps of the
// standard track through all four cameras and the three cars with the lap
// display on, the best lap's ghost beside the car on the second lap, pauses
// with P, resumes and goes back to the menu; then it races BOOST STRIP in
// the career with the careful driver, respawns at a gate on the way, and
// ends on the results with its medal; last a RACE against five computer
// drivers from the practice list to its finish order. It plays in a scratch folder with a
// copy of the standard track, so its laps, records and career progress never
// reach the player's files; with --shots it saves screenshots at its key
// moments (the menu, the list, the countdown, each camera and car, the first
// lap's time, the ghost, the second lap's split, "PAUSED", the career, the
// respawn, the results, the RACE's set-up, grid, field and finish order)
// into that folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/engine.h"
#include "game/showcase/demo_driver.h"
#include "game/game.h"
#include "game/race/hud.h"
#include "game/race/race.h"
#include "game/race/race_session.h"
#include "game/race/record_file.h"
#include "music/music.h"
#include "platform/platform.h"
#include "track/track.h"
#include "views/views.h"

namespace {

// The demo's script in segments, played one after the other.
// The practice lap, its ghost and the pause, then the career race to its medal.
const char* const DemoOpening = R"(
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
until tracks
wait 800
shot 03-track-list
tap enter
until race
wait 1200
shot 03-countdown
until menu
wait 600
move 300 420
wait 400
click
until tracks
wait 800
shot 21-career
tap down
wait 150
tap down
wait 150
autodrive on
tap enter
until race
wait 11000
shot 22-before-respawn
tap enter
wait 300
shot 23-respawned
until results
wait 800
shot 24-results-medal
wait 600
)";

// A RACE against five computer drivers over two laps of the standard track,
// from the practice list through its set-up, the grid and the race to the
// finish order.
const char* const DemoRaceSegment = R"(
tap backspace
until menu
wait 600
move 300 360
wait 400
click
until tracks
wait 600
tap right
wait 400
shot 25-track-list-race
tap enter
until race-setup
wait 400
tap down
wait 150
tap down
wait 150
tap left
wait 400
shot 26-race-setup
autodrive on
tap enter
until race
wait 1500
shot 27-race-grid
wait 7000
shot 28-race-field
until results
autodrive off
wait 800
shot 29-race-results
wait 600
)";

const char* const DemoEnding = R"(
quit
)";

// Set by PrepareDemo: the --shots folder, "" for a demo without pictures.
std::string DemoFolder;

// The demo's driver (demo_driver.cpp) presses the keys a player would; this
// part also works the cameras and the cars, takes the screenshots, and
// presses Escape after the last lap.
struct DemoDriverState {
  DemoDriver driver;
  int step;
  int laps;         // laps completed
  int lapStep[3];   // step at which lap 1, 2 was completed, 0 before
  int lapDoneStep;  // step at which the last lap was completed, 0 before
  uint32_t pausedAt; // TickMs when the demo pressed P, 0 when not paused
  bool resumed;     // the pause is over
  Key heldSteer;    // key held for steering: KeyNone, KeyLeft or KeyRight
  Key heldPedal;    // KeyUp, KeyDown or KeyNone
};
DemoDriverState Driver;

void Hold(Key& held, Key key) {
  if (held == key) return;
  if (held != KeyNone) InjectKey(held, false);
  if (key != KeyNone) InjectKey(key, true);
  held = key;
}

void Tap(Key key) {
  InjectKey(key, true);
  InjectKey(key, false);
}

void Shot(const char* name) {
  if (!DemoFolder.empty()) RequestScreenshot(name);
}

struct DemoEvent {
  int step;
  Key key;
  const char* shot; // taken a second after the key
};

// Three seconds apart (240 steps), over about two laps of the standard track.
constexpr DemoEvent DemoTimeline[] = {
    {1, KeyF1, "04-race-overhead-hearse"},
    {240, KeyF2, "05-tilted-hearse"},
    {480, KeyF3, "06-angled-hearse"},
    {720, KeyF4, "07-chase-hearse"},
    {960, KeyF6, "08-chase-racer"},
    {1200, KeyF7, "09-chase-oldtimer"},
    {1440, KeyF3, "10-angled-oldtimer"},
    {1680, KeyF6, "11-angled-racer"},
    {1920, KeyF2, "12-tilted-racer"},
    {2160, KeyF1, "13-overhead-racer"},
    {2400, KeyF4, "14-chase-racer"},
    {2640, KeyF5, "15-chase-hearse"},
};
constexpr int DemoLaps = 2;
constexpr int DemoLongestRace = 8000; // 100 s: Escape even if no lap is done

void DemoDriverStep(const RaceState& raceState) {
  DemoDriverState& d = Driver;
  d.step++;
  for (const DemoEvent& e : DemoTimeline) {
    if (d.step == e.step) Tap(e.key);
    if (d.step == e.step + 80) Shot(e.shot);
  }

  DriveInput input = DemoDriverInput(d.driver, raceState.cars[PlayerCar].state);
  Hold(d.heldSteer, input.steer > 0 ? KeyRight : (input.steer < 0 ? KeyLeft : KeyNone));
  Key pedal = input.throttle > 0 ? KeyUp : (input.throttle < 0 ? KeyDown : KeyNone);
  if (d.lapDoneStep) pedal = KeyDown;
  Hold(d.heldPedal, pedal);

  // The laps as the race session counts them.
  RaceSessionView race = GetRaceSession(raceState);
  if (race.lapsDone > d.laps && d.laps < DemoLaps) {
    d.laps = race.lapsDone;
    d.lapStep[d.laps] = d.step;
    std::printf("demo: lap %d completed in %.2f s\n", d.laps, race.lastLapSteps / 80.0f);
    std::fflush(stdout);
    if (d.laps == DemoLaps) d.lapDoneStep = d.step;
  }
  if (d.lapStep[1] && d.step == d.lapStep[1] + 40) Shot("16-lap-1-time");
  if (d.lapStep[1] && d.step == d.lapStep[1] + 480) Shot(raceState.cars[GhostCar].active ? "17-ghost-lap-2" : "17-lap-2-no-ghost");
  if (d.lapDoneStep && d.step == d.lapDoneStep + 40) Shot("18-lap-2-split");
  if ((d.lapDoneStep && d.step == d.lapDoneStep + 80) || d.step == DemoLongestRace) {
    // P pauses; the pass hook takes the picture and resumes.
    Tap(KeyP);
    d.pausedAt = TickMs() | 1;
  }
  if (d.resumed && d.step > d.lapDoneStep + 140) {
    // Back to the menu; the script goes on into the career, where the
    // careful driver races on its own.
    Hold(d.heldSteer, KeyNone);
    Hold(d.heldPedal, KeyNone);
    Tap(KeyBackspace);
    RaceStepHook = nullptr;
    RacePassHook = nullptr;
  }
}

// Every pass of the race loop, paused or not: the paused picture, then P
// again after a second and a half.
void DemoPass(const RaceState& race) {
  DemoDriverState& d = Driver;
  if (!d.pausedAt || d.resumed) return;
  if (GetRaceSession(race).paused && TickMs() - d.pausedAt < 100) Shot("19-paused");
  if (TickMs() - d.pausedAt > 1500) {
    Tap(KeyP);
    d.resumed = true;
    Shot("20-resumed");
  }
}

void SayDemoFolder() { std::printf("demo screenshots: %s\n", DemoFolder.c_str()); }

// The benchmark's fixed drive: full throttle, a steering pattern.
int BenchSteer(int frame) {
  int phase = frame % 240;
  if (phase < 40) return 1;
  if (phase >= 120 && phase < 160) return -1;
  return 0;
}

// One measure of a picture: frames per second of wall time, and the process's
// CPU time per frame (every thread: the game's and the renderer's), which a
// busy machine disturbs less than the frame rate.
struct FrameMeasure {
  double fps;
  double cpuMs;
};

// Draws `draw` for about `seconds` of wall time.
template <typename Draw>
FrameMeasure MeasureFrames(double seconds, Draw draw) {
  uint32_t start = TickMs();
  std::clock_t cpuStart = std::clock();
  int frames = 0;
  uint32_t elapsed = 0;
  do {
    draw(frames);
    PollEvent();
    frames++;
    elapsed = TickMs() - start;
  } while (elapsed < seconds * 1000.0);
  double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  return {frames * 1000.0 / elapsed, cpuMs / frames};
}

// The fill limit of a race picture: one quad over the whole screen with a
// tile texture (mipmapped, repeated about seven times across so that it is
// minified a little, as the road is), depth-tested, in the GL state the race
// draws its ground in (culling, fog, the blend factors the car's shadow
// leaves), cleared and presented like a race frame.
void DrawFilledFrame() {
  BeginBlend();
  EndBlend();
  Begin3D(ScreenWidth, ScreenHeight, 100.0f, 45.0f);
  EnableCulling();
  ClearScreen();
  ResetMatrix();
  SetFogColor(0.1f, 0.1f, 0.1f, 1.0f);
  EnableFog(48.0f, 51.0f);
  BindTexture(AssetCatalogue.TileTextures[1]);
  // 20 units in front of the eye the view is 22.1 x 16.6 units; the quad
  // reaches past every edge.
  BeginQuads();
  TexCoord(0, 0);
  Vertex(-12.0f, -9.0f, -20.0f);
  TexCoord(8, 0);
  Vertex(12.0f, -9.0f, -20.0f);
  TexCoord(8, 6);
  Vertex(12.0f, 9.0f, -20.0f);
  TexCoord(0, 6);
  Vertex(-12.0f, 9.0f, -20.0f);
  EndPrimitive();
  BindTexture(0);
  FlipScreen();
}

double Median(double* values, int count) {
  std::sort(values, values + count);
  return count % 2 ? values[count / 2] : 0.5 * (values[count / 2 - 1] + values[count / 2]);
}

// With --shots: the benchmark's fixed drive in each camera, untimed, a
// screenshot of every third frame (bench-CAMERA-FRAME.png), so that two builds
// can be compared picture by picture; the lap display is drawn as in the race.
constexpr int BenchPictureFrames = 900;

// The benchmark's drive starts again in each camera: the car on the start
// cell, the camera behind it.
void StartBenchDrive(RaceState& race, int mode) {
  CarState& car = race.cars[PlayerCar].state;
  car = StartingCar();
  race.camera.mode = mode;
  race.camera.pitch = 35.0f;
  race.camera.yaw = car.carYaw = -6213.0f;
}

// One frame of the benchmark's drive: a step, and its picture unblended.
void BenchFrame(RaceState& race, int frame) {
  RaceStepWith(race, DriveInput{1, BenchSteer(frame), false});
  DrawRaceFrame(PictureOfRace(race, 1.0f));
}

// The field of the Opponents pictures: eleven hard drivers, with contact.
FieldRules BenchField() {
  FieldRules rules = DefaultFieldRules();
  rules.opponents = MaxOpponents;
  rules.level = LevelHard;
  return rules;
}

// One frame of the drive among the opponents: the field stepped and pushed
// with the player's step.
void BenchFieldFrame(RaceState& race, int frame) {
  StepOpponents(race, frame + 1);
  PushRaceCars(race);
  BenchFrame(race, frame);
}

[[noreturn]] void RunBenchmarkPictures(RaceState& race) {
  for (int mode = 0; mode < RaceCameraCount; mode++) {
    StartBenchDrive(race, mode);
    for (int frame = 0; frame < BenchPictureFrames; frame++) {
      char name[64];
      std::snprintf(name, sizeof name, "bench-%s-%03d", RaceCameras[mode].name, frame);
      RaceStepWith(race, DriveInput{1, BenchSteer(frame), false});
      if (frame % 3 == 0) RequestScreenshot(name);
      DrawRaceFrame(PictureOfRace(race, 1.0f));
      PollEvent();
    }
  }
  // The Opponents drive, from the back of the grid in the tilted camera.
  StartBenchDrive(race, TiltedView);
  StartRaceField(race, BenchField());
  for (int frame = 0; frame < BenchPictureFrames; frame++) {
    char name[64];
    std::snprintf(name, sizeof name, "bench-opponents-%03d", frame);
    if (frame % 3 == 0) RequestScreenshot(name);
    BenchFieldFrame(race, frame);
    PollEvent();
  }
  PlaySong(nullptr, 0, 0);
  ProgramEnd();
}

}  // namespace

void PrepareDemo() {
  if (!UseScratchPlayerFolder()) {
    std::fprintf(stderr, "dashlings: cannot make a temporary folder for the demo to play in\n");
    ExitProgram(1);
  }
  DemoFolder = ScreenshotFolder();
  std::string script = std::string(DemoOpening) + DemoRaceSegment + DemoEnding;
  if (DemoFolder.empty()) {
    // No pictures asked for: the script's shots are left out.
    std::string kept;
    size_t start = 0;
    while (start < script.size()) {
      size_t end = script.find('\n', start);
      if (end == std::string::npos) end = script.size();
      std::string line = script.substr(start, end - start);
      if (line.rfind("shot ", 0) != 0) kept += line + "\n";
      start = end + 1;
    }
    script = kept;
  } else {
    std::atexit(SayDemoFolder);
  }
  LoadInputScript(script);
  RaceStepHook = DemoDriverStep;
  RacePassHook = DemoPass;
}

// The pictures take turns, a second each, over several rounds, so that a
// change in the machine's load reaches all of them alike; each figure is the
// median of its rounds, and each camera's ratio is to FilledFrame's median.
void RunBenchmark() {
  LoadInputScript("answer no\n");
  HideNotices();
  StartServices();
  RaceState race;
  StartRace(race);
  if (HasFlag("--shots")) RunBenchmarkPictures(race);

  constexpr int Rounds = 5;
  constexpr int Cameras = 4;
  static const char* const names[Cameras] = {"OverheadView", "TiltedView", "AngledView", "ChaseView"};
  double camera[Cameras][Rounds], cameraCpu[Cameras][Rounds], filled[Rounds], filledCpu[Rounds], empty[Rounds];
  for (int round = 0; round < Rounds; round++) {
    empty[round] = MeasureFrames(0.5, [](int) {
      ClearScreen();
      FlipScreen();
    }).fps;
    FrameMeasure f = MeasureFrames(1.0, [](int) { DrawFilledFrame(); });
    filled[round] = f.fps;
    filledCpu[round] = f.cpuMs;
    for (int mode = 0; mode < Cameras; mode++) {
      StartBenchDrive(race, mode);
      FrameMeasure m = MeasureFrames(1.0, [&race](int frame) { BenchFrame(race, frame); });
      camera[mode][round] = m.fps;
      cameraCpu[mode][round] = m.cpuMs;
    }
  }
  // The race with eleven opponents, in each camera: the player's drive as
  // above from the back of the grid, the field stepped and pushed with it.
  constexpr int OpponentRounds = 3;
  double opponents[Cameras][OpponentRounds], opponentsCpu[Cameras][OpponentRounds];
  for (int round = 0; round < OpponentRounds; round++)
    for (int mode = 0; mode < Cameras; mode++) {
      StartBenchDrive(race, mode);
      StartRaceField(race, BenchField());
      FrameMeasure m = MeasureFrames(1.0, [&race](int frame) { BenchFieldFrame(race, frame); });
      opponents[mode][round] = m.fps;
      opponentsCpu[mode][round] = m.cpuMs;
    }
  PlaySong(nullptr, 0, 0);
  double filledFps = Median(filled, Rounds), filledMs = Median(filledCpu, Rounds);
  for (int mode = 0; mode < Cameras; mode++) {
    double fps = Median(camera[mode], Rounds), ms = Median(cameraCpu[mode], Rounds);
    std::printf("%s %.1f ratio %.3f cpu %.2f ms cpu-ratio %.3f\n", names[mode], fps, fps / filledFps, ms,
                filledMs / ms);
  }
  for (int mode = 0; mode < Cameras; mode++) {
    double fps = Median(opponents[mode], OpponentRounds), ms = Median(opponentsCpu[mode], OpponentRounds);
    std::printf("Opponents-%s %.1f ratio %.3f cpu %.2f ms cpu-ratio %.3f\n", names[mode], fps, fps / filledFps, ms,
                filledMs / ms);
  }
  std::printf("FilledFrame %.1f cpu %.2f ms\n", filledFps, filledMs);
  std::printf("EmptyFrame %.1f\n", Median(empty, Rounds));
  std::fflush(stdout);
  ProgramEnd();
}
