// race.cpp - the race: set-up of its cars and camera, the fixed-step loop,
// the camera and car keys, the scene drawn through the camera chosen
// (views/race_cameras.cpp), the chase camera's pointer control, the player's
// car's sounds and motor pitch from its step's events, the pause while the
// window is inactive, and
// Escape, which ends the program. Laps, records, the ghost, the lap display,
// P, R, Tab and F12 and the gamepad's driving live in race_session.cpp;
// Backspace (or the gamepad's Back) returns to the menu. A split screen
// adds the second player's car, camera and motor, and draws each player's
// half through their own camera.
//
// The race advances in fixed steps of 12.5 ms (80 per second): every rule that
// counts per frame (the car model, the camera's 1.8-degree turn, the pitch
// changes, the key reading) runs once per step, so the car drives at the same
// speed on every machine. The pictures follow the display's refresh rate:
// each frame runs the steps due by its moment and draws the cars and camera
// blended between the last two steps (race_interpolation.cpp); between frames
// the loop sleeps. The race's state is a value (RaceState) that the loop owns
// and hands to every part.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "game/game.h"
#include "game/race/field_sound.h"
#include "game/race/race.h"
#include "game/race/hud.h"
#include "game/race/race_session.h"
#include "music/music.h"
#include "platform/platform.h"
#include "track/track.h"
#include "views/views.h"

// Set before the race by the demo; null otherwise.
void (*RaceStepHook)(const RaceState& race);
void (*RacePassHook)(const RaceState& race);
RaceChoices RacePreferences;

namespace {

// The crossing test of the car model applied once to a copy of an offset.
float WrapOffsetCopy(float v) {
  if (v < -CellSize / 2.0f) v += CellSize;
  if (v > CellSize / 2.0f) v -= CellSize;
  return v;
}

void DrawPlayerCarBody(const RacePose& p, int model) {
  DrawCarBody(model, p.offsetX, p.offsetY, p.carYaw, p.wheelAngle, p.wheelSpin, p.speed);
}

// What a step of a player's car makes heard; the motor's pitch is set with
// the camera's rules after it. Both players' surface sounds share the slots:
// one voice a slot, a sound started by either starts it again.
void PlaySurfaceEvents(const CarEvents& events) {
  if (events.surfaceSound == SurfaceSoundRough) PlayEffect(EffectRough);
  if (events.surfaceSound == SurfaceSoundSkid) PlayEffect(EffectSkid);
  if (events.hit) PlayEffect(EffectHit);
}

// A camera following its car after the car's step: the yaw turns towards
// the car's by 1.8 degrees, the offsets and the chase distance follow.
void FollowWithCamera(RaceCameraState& camera, const CarState& car) {
  if (car.carYaw > camera.yaw) camera.yaw += 1.8f;
  if (car.carYaw < camera.yaw) camera.yaw -= 1.8f;
  camera.camOffsetX = WrapOffsetCopy(car.offsetX);
  camera.camOffsetY = WrapOffsetCopy(car.offsetY);
  camera.distance = 16.0f - camera.pitch / 5.0f;
  camera.height = -2.0f - camera.pitch / 5.0f;
}

// A camera as a race starts behind its car.
void PlaceCamera(RaceCameraState& camera, const CarState& car) {
  camera.pitch = 35.0f;
  camera.mode = OverheadView;
  camera.yaw = car.carYaw;
  camera.distance = 16.0f - camera.pitch / 5.0f;
  camera.height = -2.0f - camera.pitch / 5.0f;
}

// A split-screen race ends once both players have finished and had a few
// seconds to see their results, or a while after the first one home
// finished, so that a player who cannot finish does not keep the other
// waiting for ever.
constexpr int BothFinishedShownSteps = 3 * 80;
constexpr int SecondFinisherWaitSteps = 30 * 80;

}  // namespace

namespace {

// The lap that --replay plays; kept for the whole run.
LapRecord ReplayLap;
bool Replaying;
// Set while the editor's grid is driven as it stands (RunTestDrive).
bool TestDriving;
// The track and rules of the race RunTrackRace runs; the standard track and
// the free drive otherwise.
std::string RaceTrack;
RaceRules Rules;

}  // namespace

void StartRace(RaceState& race) {
  // A test drive drives the editor's grid as it is, saved or not.
  std::string track = RaceTrack.empty() ? PlayerPath(StandardTrack) : RaceTrack;
  if (!TestDriving) LoadTrackMap(track.c_str());
  race = RaceState{};
  RaceCameraState& camera = race.camera;
  camera.pitch = 35.0f;
  camera.mode = RacePreferences.camera;
  RaceCar& player = race.cars[PlayerCar];
  player.active = true;
  player.state = StartingCar();
  player.source = DrivenByPlayer;
  // No record belongs to a grid that may not be saved anywhere.
  // Records and the ghost belong to time trials: a race with opponents
  // reads and stores none.
  FieldRules rules = Rules.field ? *Rules.field : NextFieldRules;
  if (TestDriving || Replaying) rules.opponents = 0, rules.players = 1;
  bool timeTrial = IsTimeTrial(rules);
  if (rules.players > 1) AddSecondPlayer(race);
  // A race with opponents, or of two players, ends when its field's laps
  // are driven.
  RaceRules session = Rules;
  if (!timeTrial && session.laps > 0) {
    if (rules.laps > MaxRaceLaps) rules.laps = MaxRaceLaps;
    if (rules.laps < 1) rules.laps = DefaultRaceLaps;
    session.laps = rules.laps;
  }
  StartRaceSession(race, TestDriving || !timeTrial ? nullptr : track.c_str(), Replaying ? &ReplayLap : nullptr, session);
  StartRaceField(race, rules);
  SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  PlayEffectLooped(EffectMotor, 1);
  if (rules.players > 1) PlayEffectLooped(EffectSecondMotor, 1);
  PlaySong(RaceSong, RaceSongLength, SongFromMemory);
  // The car's first yaw, from the start heading: 90 - 6303 = -6213 degrees.
  CarState& car = player.state;
  car.carYaw = HeadingToYaw(car.heading);
  camera.yaw = car.carYaw;
  camera.distance = 16.0f - camera.pitch / 5.0f;
  camera.height = -2.0f - camera.pitch / 5.0f;
  if (rules.players > 1) PlaceCamera(race.secondCamera, race.cars[SecondPlayerCar].state);
  for (RaceCar& c : race.cars) c.previous = c.state;
  race.previousCamera = camera;
  race.previousSecondCamera = race.secondCamera;
  DisableVSync();
}

void AddSecondPlayer(RaceState& race) {
  RaceCar& second = race.cars[SecondPlayerCar];
  second = RaceCar{};
  second.active = true;
  second.state = StartingCar();
  second.state.carModel = 1 % CarModelCount; // a car of another look than the first player's
  second.state.carYaw = HeadingToYaw(second.state.heading);
  second.previous = second.state;
  second.source = DrivenByPlayer;
  ResetLapCounter(second.laps, 0);
  RestartLap(second.laps, 0);
  PlaceCamera(race.secondCamera, second.state);
  race.previousSecondCamera = race.secondCamera;
}

void RaceStep(RaceState& race) {
  // The opponents stand on the grid until GO, as the player does.
  bool held = GetRaceSession(race).countdownSteps > 0;
  ReadCameraAndCarKeys(race);
  DriveInput input = HeldUntilGo(NextDriveInput(race.cars[PlayerCar]));
  BeforeRaceStep(race);
  RaceStepWith(race, input);
  AfterRaceStep(race, input);
  if (IsTimeTrial(race.field.rules)) return;
  int step = GetRaceSession(race).step;
  // The second player is held until GO by its input, as the first is.
  if (race.cars[SecondPlayerCar].active) StepSecondPlayer(race, SecondPlayerDriveInput(race.cars[SecondPlayerCar]), step);
  if (!held) {
    StepOpponents(race, step);
    if (PushRaceCars(race)) PlayEffect(EffectHit);
    NoteFinishers(race, step);
  }
  PlayFieldSounds(race);
}

void ReadCameraAndCarKeys(RaceState& race) {
  RaceCameraState& camera = race.camera;
  CarState& car = race.cars[PlayerCar].state;
  if (IsKeyDown(KeyF1)) camera.mode = OverheadView;
  if (IsKeyDown(KeyF2)) camera.mode = TiltedView;
  if (IsKeyDown(KeyF3)) camera.mode = AngledView;
  if (IsKeyDown(KeyF4)) camera.mode = ChaseView;
  for (int m = 0; m < CarModelCount; m++)
    if (IsKeyDown(CarTable[m].key)) car.carModel = m;
  // The gamepad's shoulders: the left one the next camera, the right one the
  // next car.
  if (GamepadPressed(PadLeftShoulder)) camera.mode = (camera.mode + 1) % RaceCameraCount;
  if (GamepadPressed(PadRightShoulder)) car.carModel = (car.carModel + 1) % CarModelCount;
  // The second player: Q and E, or the shoulders of the second pad.
  if (!race.cars[SecondPlayerCar].active) return;
  RaceCameraState& second = race.secondCamera;
  CarState& secondCar = race.cars[SecondPlayerCar].state;
  if (IsKeyPressed(KeyQ) || PlayerGamepadPressed(1, PadLeftShoulder)) second.mode = (second.mode + 1) % RaceCameraCount;
  if (IsKeyPressed(KeyE) || PlayerGamepadPressed(1, PadRightShoulder))
    secondCar.carModel = (secondCar.carModel + 1) % CarModelCount;
}

void StepSecondPlayer(RaceState& race, const DriveInput& input, int step) {
  RaceCar& car = race.cars[SecondPlayerCar];
  RaceCameraState& camera = race.secondCamera;
  race.previousSecondCamera = camera;
  bool onReset = TrackMap(car.state.cellX, car.state.cellY, FieldSurface) == SurfaceReset;
  CarEvents events = StepRaceCar(car, input);
  PlaySurfaceEvents(events);
  FollowWithCamera(camera, car.state);
  SetEffectFrequency(EffectSecondMotor, events.motorFrequency);
  if (camera.mode == TiltedView) camera.pitch = 55.0f;
  // Laps count from GO until the finish.
  if (GetRaceSession(race).countdownSteps > 0 || race.field.finishStep[SecondPlayerCar] != 0) return;
  if (onReset) {
    RestartLap(car.laps, step);
    return;
  }
  LapEvent event = UpdateLapCounter(car.laps, race.field.course, car.state.cellX, car.state.cellY, step);
  if (event >= LapCompleted) PlayEffect(event == LapBestCompleted ? EffectBestLap : EffectLap);
}

void RaceStepWith(RaceState& race, const DriveInput& input) {
  RaceCameraState& camera = race.camera;
  race.previousCamera = camera;
  CarEvents events = StepRaceCar(race.cars[PlayerCar], input);
  PlaySurfaceEvents(events);
  FollowWithCamera(camera, race.cars[PlayerCar].state);
  SetEffectFrequency(EffectMotor, events.motorFrequency);

  // The chase camera's pointer control: this step's distance and height
  // were computed from the pitch before the change.
  if (camera.mode == ChaseView) {
    int py = PointerY(0);
    if (py < 5 && camera.pitch > 10.0f) camera.pitch -= 1.6f;
    if (py > 595 && camera.pitch < 60.0f) camera.pitch += 1.1f;
  }
  // The tilted camera looks down at 55 degrees, and the chase camera starts
  // from there when it follows it.
  if (camera.mode == TiltedView) camera.pitch = 55.0f;
}

void DrawRaceFrame(const RacePicture& picture) {
  MarkFrameDrawing();
  DrawRacePicture(picture);
  FlipScreen();
}

void DrawRacePicture(const RacePicture& picture) {
  if (picture.players < 2) {
    DrawRaceScene(picture.cars[PlayerCar], picture.models[PlayerCar], picture.cameraMode);
    DrawOpponentCars(picture);
    DrawRaceSessionOverlay(picture);
    return;
  }
  // A split screen: the first player's half on top, the second's below,
  // each through its own camera; then what is shown across both.
  ClearScreen();
  for (int player = 0; player < 2; player++) {
    ViewArea area = SplitViewArea(player);
    int slot = PlayerSlot(player);
    DrawRaceSceneIn(area, picture.cars[slot], picture.models[slot], picture.cameraModes[player]);
    DrawOtherCars(picture, slot);
    DrawPlayerOverlay(picture, player, area);
  }
  DrawSplitScreenOverlay(picture);
}

void DrawOpponentCars(const RacePicture& picture) { DrawOtherCars(picture, PlayerCar); }

void DrawOtherCars(const RacePicture& picture, int viewer) {
  const RacePose& player = picture.cars[viewer];
  for (int i = PlayerCar; i < MaxRaceCars; i++) {
    if (i == viewer || i == GhostCar || !picture.shown[i]) continue;
    const RacePose& o = picture.cars[i];
    // Measured from the player's cell, as the scene is; beyond the views' reach none is drawn.
    int dx = o.cellX - player.cellX, dy = o.cellY - player.cellY;
    if (dx < -14 || dx > 14 || dy < -14 || dy > 14) continue;
    DrawCar(picture.models[i], o.offsetX + CellSize * dx, o.offsetY + CellSize * dy, o.carYaw, o.wheelAngle,
            o.wheelSpin, o.speed);
  }
}

// The objects and the car's body come first and the ground tiles after them
// (last-first, under "less or equal": DrawViewTilesBeneath), so that the
// depth test turns away the ground they hide before it is shaded. That gives
// every pixel the fragment the order tiles, objects, car gives under "less"
// (see views/track_views.cpp); tools/compare-bench-pictures.sh shows it. The
// chase sky comes after them as a backdrop; the car's shadow, the only
// blended drawing, after everything.
void DrawRaceScene(const RacePose& p, int model, int cameraMode) { DrawRaceSceneIn(WholeViewArea(), p, model, cameraMode); }

void DrawRaceSceneIn(const ViewArea& area, const RacePose& p, int model, int cameraMode) {
  BeginRaceProjection(area, cameraMode);
  EnableCulling();
  // A half of a split screen is cleared with the whole screen, before either half.
  bool whole = area.width == ScreenWidth && area.height == ScreenHeight;
  if (whole) ClearScreen();
  ResetMatrix();
  CameraPlace place = {p.cellX,     p.cellY,         p.offsetX,         p.offsetY,
                       p.cameraOffsetX, p.cameraOffsetY, p.cameraYaw, p.cameraPitch,
                       p.cameraDistance, p.cameraHeight};
  CameraView view = MakeCameraView(cameraMode, place);
  BeginCameraView(view);
  DrawViewObjects(view);
  DrawPlayerCarBody(p, model);
  DrawViewTilesBeneath(view);
  DrawViewSky(view);
  DrawCarShadow(p.offsetX, p.offsetY, p.carYaw);
}

bool RaceIsOver(const RaceState& race) {
  if (!race.cars[SecondPlayerCar].active) return RaceFinished();
  int first = race.field.finishStep[PlayerCar], second = race.field.finishStep[SecondPlayerCar];
  int step = GetRaceSession(race).step;
  if (first && second) return step - (first > second ? first : second) >= BothFinishedShownSteps;
  int home = first ? first : second;
  return home && step - home >= SecondFinisherWaitSteps;
}

namespace {

// What a split-screen race came to, on standard output: a line a player.
void ReportSplitScreenRace(const RaceState& race) {
  RaceSessionView session = GetRaceSession(race);
  for (int player = 0; player < 2; player++) {
    int slot = PlayerSlot(player);
    const LapCounter& laps = race.cars[slot].laps;
    int finish = race.field.finishStep[slot];
    char total[32] = "-", best[32] = "-";
    if (finish) FormatLapTime(finish - session.goStep, total, sizeof total);
    if (laps.bestLapSteps) FormatLapTime(laps.bestLapSteps, best, sizeof best);
    std::printf("split screen: player %d %s, %d laps, total %s, best lap %s, P%d/%d\n", player + 1,
                finish ? "finished" : "did not finish", laps.lapsDone, total, best, RacePosition(race, slot),
                RacingCars(race));
  }
  std::fflush(stdout);
}

// The race loop: returns the result once the race is finished or left.
RaceResult RunRaceLoop() {
  RaceState race;
  StartRace(race);
  SetScreenName("race");
  FixedStepClock clock = {};
  RaceFrameClock frames = {};
  int refreshRate = DisplayRefreshRate();
  StartRaceFrames(frames, refreshRate, TickMs());
  RacePicture shown = PictureOfRace(race, 1.0f);
  bool wasRunning = true;
  for (;;) {
    if (RacePassHook) RacePassHook(race);
    uint32_t now = TickMs();
    bool active = ScreenIsActive() != 0;
    bool held = UpdateRaceControls(race, active);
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
          MarkFrameSteps();
          if (RaceStepHook) RaceStepHook(race);
          RaceStep(race);
          if (!shotWaiting && i + 1 < steps && ScreenshotPending()) {
            DrawRaceFrame(PictureOfRace(race, 1.0f));
            shotWaiting = true;
          }
        }
        // A screenshot shows a step's own state.
        float t = ScreenshotPending() ? 1.0f : StepFraction(clock, moment);
        shown = PictureOfRace(race, t);
        // Shown one frame after its moment: drawn now, presented on time.
        PresentFrameAt(moment + frames.frameMs);
        DrawRaceFrame(shown);
      }
    } else {
      // Paused: the picture stays, with "PAUSED" over it; no steps run.
      wasRunning = false;
      DrawRaceFrame(shown);
    }
    PollEvent();
    bool escape = IsKeyDown(KeyEscape) != 0;
    if (escape && !TestDriving) {
      PlaySong(nullptr, 0, 0);
      EnableVSync();
      CloseScreen();
      ProgramEnd();
    }
    // At the end of a replay Enter plays it again from its start.
    if (Replaying && ReplayFinished() && IsKeyDown(KeyEnter)) {
      StartRace(race);
      clock = {};
      StartRaceFrames(frames, refreshRate, TickMs());
      shown = PictureOfRace(race, 1.0f);
      wasRunning = true;
      continue;
    }
    if (BackToMenuRequested() || escape || (RaceIsOver(race) && !Replaying)) {
      // Back to the menu (or the editor, or the results), which starts its own song again.
      PlaySong(nullptr, 0, 0);
      StopEffect(EffectMotor);
      StopEffect(EffectSecondMotor);
      StopFieldSounds();
      EnableVSync();
      if (race.cars[SecondPlayerCar].active) ReportSplitScreenRace(race);
      return GetRaceResult(race);
    }
    uint32_t wait = wasRunning ? MsUntilRaceFrame(frames, TickMs()) : 12;
    if (wait > 0) SleepMs(wait);
  }
}

}  // namespace

RaceResult RunTrackRace(const std::string& trackPath, const RaceRules& rules) {
  RaceTrack = trackPath;
  Rules = rules;
  RaceResult result = RunRaceLoop();
  RaceTrack.clear();
  Rules = RaceRules{};
  return result;
}

void RunRace() { RunRaceLoop(); }

bool RunTestDrive(LapRecord* lapFromStart) {
  TestDriving = true;
  Rules.offersAuthorLap = true;
  RunRace();
  Rules = RaceRules{};
  TestDriving = false;
  bool lap = lapFromStart && FastestLapFromStart(*lapFromStart);
  // The editor draws over the start-up clear colour.
  SetClearColor(0.3f, 0.2f, 0.3f, 0.0f);
  return lap;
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
  RunRaceLoop();
  // Backspace: the caller goes on to the main menu, whose races are the
  // player's own.
  Replaying = false;
}
