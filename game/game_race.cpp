// game_race.cpp - the race: set-up, the fixed-step loop, the key map, the four
// cameras with their fog and views, the chase camera's sky and pointer
// control, the motor pitch, the pause while the window is inactive, and
// Escape, which ends the program. Laps, records, the ghost, the lap display,
// P, R, Tab and F12 and the gamepad's driving live in race_session.cpp;
// Backspace (or the gamepad's Back) returns to the menu.
//
// The race advances in fixed steps of 12.5 ms (80 per second): every rule that
// counts per frame (the car model, the camera's 1.8-degree turn, the pitch
// changes, the key reading) runs once per step, so the car drives at the same
// speed on every machine. The pictures follow the display's refresh rate:
// each frame runs the steps due by its moment and draws the car and camera
// blended between the last two steps (race_interpolation.cpp); between frames
// the loop sleeps.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "game/game.h"
#include "game/race_session.h"
#include "music/music.h"
#include "platform/platform.h"
#include "track/track.h"
#include "views/views.h"

// The circle number, as the heading in radians needs it (M_PI is not
// standard C++ and missing on some compilers).
constexpr double Pi = 3.14159265358979323846;

// Reset at race start.
RaceCameraState RaceCamera;

// Set before the race by the demo; null otherwise.
void (*RaceStepHook)();
void (*RacePassHook)();

namespace {

// Nearest integer, halves to even (the default rounding mode).
int RoundEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// The crossing test of the car model applied once to a copy of an offset.
float WrapOffsetCopy(float v) {
  if (v < -2.0f) v += 4.0f;
  if (v > 2.0f) v -= 4.0f;
  return v;
}

void ApplyFog() {
  SetFogColor(0.1f, 0.1f, 0.1f, 1.0f);
  EnableFog(48.0f, 51.0f);
}

void ApplyChaseFog() {
  SetFogColor(195.0f / 255.0f, 207.0f / 255.0f, 208.0f / 255.0f, 1.0f);
  EnableFog(45.0f, 55.0f);
}

// The chase camera's sky: an open cylinder around the car, seen from inside,
// without fog. It is drawn after the track as a backdrop, so that only its
// visible part is filled; everything drawn before it is opaque and leaves the
// colour buffer's alpha at 1, so the order changes no pixel.
void DrawSky() {
  DisableFog();
  DisableCulling();
  BeginBackdrop();
  PushMatrix();
  BindTexture(AssetCatalogue.SkyTexture);
  Translate(Car.offsetX, -28.0f, Car.offsetY);
  RotateX(-90.0f);
  DrawCylinder(60, 60, 60, 12, 12);
  BindTexture(0);
  PopMatrix();
  EndBackdrop();
  ApplyChaseFog();
  EnableCulling();
}

void DrawPlayerCarBody() {
  DrawCarBody(Car.carModel, Car.offsetX, Car.offsetY, Car.carYaw, Car.wheelAngle, Car.wheelSpin, Car.speed);
}

}  // namespace

namespace {

// The lap that --replay plays; kept for the whole run.
LapRecord ReplayLap;
bool Replaying;
// Set while the editor's grid is driven as it stands (RunTestDrive).
bool TestDriving;

}  // namespace

void StartRace() {
  // A test drive drives the editor's grid as it is, saved or not.
  std::string track = PlayerPath(StandardTrack);
  if (!TestDriving) LoadTrackMap(track.c_str());
  RaceCamera = RaceCameraState{};
  RaceCamera.pitch = 35.0f;
  RaceCamera.mode = OverheadView;
  ResetCar();
  // No record belongs to a grid that may not be saved anywhere.
  StartRaceSession(TestDriving ? nullptr : track.c_str(), Replaying ? &ReplayLap : nullptr);
  SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  PlayEffectLooped(EffectMotor, 1);
  PlaySong(RaceSong, RaceSongLength, SongFromMemory);
  // The car's first yaw, from the start heading: 90 - 6303 = -6213 degrees.
  Car.carYaw = 90.0f - static_cast<float>(RoundEven(Car.heading * 180.0f / static_cast<float>(Pi)));
  RaceCamera.yaw = Car.carYaw;
  RaceCamera.distance = 16.0f - RaceCamera.pitch / 5.0f;
  RaceCamera.height = -2.0f - RaceCamera.pitch / 5.0f;
  DisableVSync();
}

void RaceStep() {
  ReadCameraAndCarKeys();
  uint8_t keys = NextDriveKeys();
  BeforeRaceStep();
  RaceStepWith(ThrottleOf(keys), SteerOf(keys), HandbrakeOf(keys));
  AfterRaceStep(keys);
}

void ReadCameraAndCarKeys() {
  if (GetAsyncKeyState(KeyF1)) RaceCamera.mode = OverheadView;
  if (GetAsyncKeyState(KeyF2)) RaceCamera.mode = TiltedView;
  if (GetAsyncKeyState(KeyF3)) RaceCamera.mode = AngledView;
  if (GetAsyncKeyState(KeyF4)) RaceCamera.mode = ChaseView;
  if (GetAsyncKeyState(KeyF5)) Car.carModel = Hearse;
  if (GetAsyncKeyState(KeyF6)) Car.carModel = Racer;
  if (GetAsyncKeyState(KeyF7)) Car.carModel = Oldtimer;
  // The gamepad's shoulders: the left one the next camera, the right one the
  // next car.
  if (GamepadPressed(PadLeftShoulder)) RaceCamera.mode = (RaceCamera.mode + 1) % 4;
  if (GamepadPressed(PadRightShoulder)) Car.carModel = (Car.carModel + 1) % 3;
}

void RaceStepWith(int throttle, int steer, int handbrake) {
  UpdateCar(throttle, steer, handbrake);

  if (Car.carYaw > RaceCamera.yaw) RaceCamera.yaw += 1.8f;
  if (Car.carYaw < RaceCamera.yaw) RaceCamera.yaw -= 1.8f;

  RaceCamera.camOffsetX = WrapOffsetCopy(Car.offsetX);
  RaceCamera.camOffsetY = WrapOffsetCopy(Car.offsetY);
  RaceCamera.distance = 16.0f - RaceCamera.pitch / 5.0f;
  RaceCamera.height = -2.0f - RaceCamera.pitch / 5.0f;
  SetEffectFrequency(EffectMotor, MotorFrequency(Car.speed));

  // The chase camera's pointer control: this step's distance and height
  // were computed from the pitch before the change.
  if (RaceCamera.mode == ChaseView) {
    int py = PointerY(0);
    if (py < 5 && RaceCamera.pitch > 10.0f) RaceCamera.pitch -= 1.6f;
    if (py > 595 && RaceCamera.pitch < 60.0f) RaceCamera.pitch += 1.1f;
  }
}

void DrawRaceFrame() {
  DrawRacePicture();
  FlipScreen();
}

// The pose is put into the race state for the picture and the state taken
// back afterwards; drawing the tilted camera sets its pitch to 55, and that
// rule stays in force as it does without blending.
void DrawRacePose(const RacePose& pose) {
  CarState car = Car;
  RaceCameraState camera = RaceCamera;
  Car.cellX = pose.cellX;
  Car.cellY = pose.cellY;
  Car.offsetX = pose.offsetX;
  Car.offsetY = pose.offsetY;
  Car.carYaw = pose.carYaw;
  Car.wheelAngle = pose.wheelAngle;
  Car.wheelSpin = pose.wheelSpin;
  Car.speed = pose.speed;
  RaceCamera.yaw = pose.cameraYaw;
  RaceCamera.pitch = pose.cameraPitch;
  RaceCamera.distance = pose.cameraDistance;
  RaceCamera.height = pose.cameraHeight;
  RaceCamera.camOffsetX = pose.cameraOffsetX;
  RaceCamera.camOffsetY = pose.cameraOffsetY;
  DrawRaceFrame();
  float drawnPitch = RaceCamera.pitch;
  Car = car;
  RaceCamera = camera;
  if (RaceCamera.mode == TiltedView) RaceCamera.pitch = drawnPitch;
}

void DrawRacePicture() {
  DrawRaceScene();
  DrawRaceSessionOverlay();
}

// The objects and the car's body come first and the ground tiles after them
// (last-first, under "less or equal": the ...TilesBeneath views), so that the
// depth test turns away the ground they hide before it is shaded. That gives
// every pixel the fragment the order tiles, objects, car gives under "less"
// (see views/track_views.cpp); tools/compare-bench-pictures.sh shows it. The
// chase sky comes after them as a backdrop; the car's shadow, the only
// blended drawing, after everything.
void DrawRaceScene() {
  Begin3D(ScreenWidth, ScreenHeight, 100.0f, 45.0f);
  EnableCulling();
  ClearScreen();
  ResetMatrix();
  RaceCameraState& cam = RaceCamera;
  switch (cam.mode) {
    case OverheadView:
      RotateX(85.0f);
      RotateY(0.0f);
      Translate(-Car.offsetX, -35.0f, -Car.offsetY - 2.5f);
      ApplyFog();
      DrawOverheadObjects(Car.cellX, Car.cellY);
      DrawPlayerCarBody();
      DrawOverheadTilesBeneath(Car.cellX, Car.cellY);
      break;
    case TiltedView:
      cam.pitch = 55.0f;
      RotateX(55.0f);
      Translate(-cam.camOffsetX, -30.0f, -cam.camOffsetY - 20.0f);
      ApplyFog();
      DrawTiltedObjects(Car.cellX, Car.cellY);
      DrawPlayerCarBody();
      DrawTiltedTilesBeneath(Car.cellX, Car.cellY);
      break;
    case AngledView:
      RotateX(45.0f);
      RotateY(55.0f);
      Translate(16.0f - cam.camOffsetX, -22.0f, -cam.camOffsetY - 12.0f);
      ApplyFog();
      DrawAngledObjects(Car.cellX, Car.cellY);
      DrawPlayerCarBody();
      DrawAngledTilesBeneath(Car.cellX, Car.cellY);
      break;
    default: {
      RotateX(cam.pitch);
      RotateY(-cam.yaw);
      Translate(-SinDeg(cam.yaw) * cam.distance - Car.offsetX, cam.height,
                -CosDeg(cam.yaw) * cam.distance - Car.offsetY);
      ApplyChaseFog();
      int h = RoundEven(91.0f - cam.yaw);
      DrawChaseObjects(Car.cellX, Car.cellY, h, 12);
      DrawPlayerCarBody();
      DrawChaseTilesBeneath(Car.cellX, Car.cellY, h, 12);
      DrawSky();
      break;
    }
  }
  DrawCarShadow(Car.offsetX, Car.offsetY, Car.carYaw);
}

void RunRace() {
  StartRace();
  FixedStepClock clock = {};
  RaceFrameClock frames = {};
  int refreshRate = DisplayRefreshRate();
  StartRaceFrames(frames, refreshRate, TickMs());
  RacePose before = CurrentRacePose(), shown = before;
  bool wasRunning = true;
  for (;;) {
    if (RacePassHook) RacePassHook();
    uint32_t now = TickMs();
    bool active = ScreenIsActive() != 0;
    bool held = UpdateRaceControls(active);
    if (active && !held) {
      // Coming back from a pause does not make up for the time away.
      if (!wasRunning) {
        RestartSteps(clock, now);
        StartRaceFrames(frames, refreshRate, now);
      }
      wasRunning = true;
      double moment;
      if (RaceFrameDue(frames, now, moment)) {
        int steps = StepsDueBy(clock, moment);
        // A screenshot the demo's driver asks for before a step shows that
        // step, however many more steps this pass runs: its pictures are the
        // same on a slow machine and a fast one.
        bool shotWaiting = ScreenshotPending();
        for (int i = 0; i < steps; i++) {
          before = CurrentRacePose();
          if (RaceStepHook) RaceStepHook();
          RaceStep();
          if (!shotWaiting && i + 1 < steps && ScreenshotPending()) {
            DrawRacePose(CurrentRacePose());
            shotWaiting = true;
          }
        }
        // A screenshot shows a step's own state.
        float t = ScreenshotPending() ? 1.0f : StepFraction(clock, moment);
        shown = BlendRacePoses(before, CurrentRacePose(), t);
        DrawRacePose(shown);
      }
    } else {
      // Paused: the picture stays, with "PAUSED" over it; no steps run.
      wasRunning = false;
      DrawRacePose(shown);
    }
    PollEvent();
    bool escape = GetAsyncKeyState(KeyEscape) != 0;
    if (escape && !TestDriving) {
      PlaySong(nullptr, 0, 0);
      EnableVSync();
      CloseScreen();
      ProgramEnd();
    }
    // At the end of a replay Enter plays it again from its start.
    bool enter = GetAsyncKeyState(KeyEnter) != 0;
    if (Replaying && ReplayFinished() && enter) {
      StartRace();
      clock = {};
      StartRaceFrames(frames, refreshRate, TickMs());
      before = shown = CurrentRacePose();
      wasRunning = true;
      continue;
    }
    if (BackToMenuRequested() || escape) {
      // Back to the menu (or the editor), which starts its own song again.
      PlaySong(nullptr, 0, 0);
      StopEffect(EffectMotor);
      EnableVSync();
      return;
    }
    uint32_t wait = wasRunning ? MsUntilRaceFrame(frames, TickMs()) : 12;
    if (wait > 0) SleepMs(wait);
  }
}

void RunTestDrive() {
  TestDriving = true;
  RunRace();
  TestDriving = false;
  // The editor draws over the start-up clear colour.
  SetClearColor(0.3f, 0.2f, 0.3f, 0.0f);
}

void RunReplay(const char* path) {
  // The lap is checked against the track before any window opens.
  InitTrackMap();
  LoadTrackMap(PlayerPath(StandardTrack).c_str());
  // A relative path is one in the player's folder (replays/... as F12 saves them).
  std::string file = PlayerPath(path);
  std::string problem = ReadTrackRecord(file.c_str(), TrackContentHash(), ReplayLap);
  if (!problem.empty()) {
    std::fprintf(stderr, "dashlings: cannot replay %s: %s\n", file.c_str(), problem.c_str());
    ExitProgram(1);
  }
  StartServices();
  Replaying = true;
  RunRace();
  // Backspace: the main menu, whose races are the player's own.
  Replaying = false;
  EnterMainMenu();
}
