// game.h - the game shell: program start and end, the menu, the car driving
// model, the race, the car drawing, the demo and the picture set.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/assets.h"
#include "platform/platform.h"

// ---------------------------------------------------------------------------
// Program entry, start-up and shutdown

enum GameMode { ModeNone = 0, Practice = 1, Career = 2, Editor = 3, Quit = 4 };

// Sound-effect slots.
enum EffectSlot {
  EffectSkid = 0,
  EffectHit = 3,
  EffectRough = 4,
  EffectMotor = 5,
  EffectLap = 6,     // a lap completed
  EffectBestLap = 7, // a lap completed in a new best time
};

// Checks the command line before anything starts (command_line.cpp): --help
// and --version print their text and end the program with exit code 0; an
// unknown option, or one without the value it takes, prints what is wrong and
// the usage and ends it with exit code 2. Needs no display. Returns the
// screen chosen in advance: 0 --windowed, 1 --fullscreen, -1 neither.
int CheckCommandLine(int argc, char** argv);
// The options that take the next argument as their value ("--replay").
std::vector<const char*> OptionsTakingValues();

// Runs the start-up sequence, then the outer loop. Never returns.
[[noreturn]] void StartUp();
// The main menu and what it leads to, for a run whose services are started
// (after a replay). Never returns.
[[noreturn]] void EnterMainMenu();

// The start-up sequence up to the catalogue: sound, engine, the screen (the
// "Fullscreen?" question), the clear colour, the effects, the grid and the
// catalogue. StartUp and the benchmark both begin with it.
void StartServices();

// The common exit: music stopped, services released, exit code 0 (1 when a
// screenshot asked for could not be saved; 128 + the signal's number after
// an end signal).
[[noreturn]] void ProgramEnd();

// Menu pacing: true when a frame is due (elapsed strictly more than 12.5 ms).
bool MenuFrameDue(uint32_t now, uint32_t lastFrameTime);

// ---------------------------------------------------------------------------
// Main menu

// Set at program start (all 0) and kept, also across editor visits.
struct MenuState {
  int mode;
  int mouseX, mouseY;
  int clickFlag;
  int lastEvent;
  uint32_t lastFrameTime; // TickMs at the end of the last menu frame
  int keyHighlight;        // button 1..4 chosen with Up/Down, 0 none
  bool heldUp, heldDown, heldEnter; // the keys' state in the last frame
};
extern MenuState Menu;

void RunMenuFrame();
void BuildMenuBackdrop();
int AddBackdropTile(float x, float y, int texture, float speed);
int DrawBackdrop(int stepX, int stepY);

// ---------------------------------------------------------------------------
// Car driving model (no display, no GL: builds and tests on its own)

enum SurfaceType {
  SurfaceRoad = 0,
  SurfaceRough = 1,
  SurfaceBarrier = 2,
  SurfaceSlick = 3,
  SurfaceIce = 4,
  SurfaceBoost = 5,
  SurfaceReset = 11,
};

// The player's car; reset at race start.
struct CarState {
  int cellX, cellY;
  float offsetX, offsetY;
  float heading;
  int headingDegrees;
  float carYaw;
  float speed;
  float velocityX, velocityY;
  float steerRate;
  float driftDivisor;
  float surfaceGrip;
  float wheelAngle;
  float wheelSpin;
  int carModel;
};
extern CarState Car;

void ResetCar();
void UpdateCar(int throttle, int steer, int handbrake);
float SteeringFactor(float speedMagnitude, float fullSpeed);
float MaxOf(float a, float b);
float MinOf(float a, float b);
// The motor effect's pitch in Hz for a speed: speed x 12000 + 8000 to the
// nearest integer, kept within 0..MaxEffectFrequency (boosts can raise the
// speed without bound).
int MotorFrequency(float speed);

// ---------------------------------------------------------------------------
// Race and car drawing

enum CameraMode { OverheadView = 0, TiltedView = 1, AngledView = 2, ChaseView = 3 };

// The race camera; reset at race start.
struct RaceCameraState {
  int mode;
  float pitch;
  float yaw;
  float distance;
  float height;
  float camOffsetX, camOffsetY;
};
extern RaceCameraState RaceCamera;

// Race set-up (track, car, camera, sound, music, vsync off).
void StartRace();
// One step of the race rules: keys, car model, camera smoothing, motor pitch,
// and the chase camera's pointer control.
void RaceStep();
// The parts of a step: F1..F7, then the rules for given driver inputs.
void ReadCameraAndCarKeys();
void RaceStepWith(int throttle, int steer, int handbrake);
// Draws the race picture of the current state and presents it.
void DrawRaceFrame();
// The race picture without presenting it: the 3D scene (cameras, views, the
// car), then the ghost, the lap display and the pause banner over it.
void DrawRacePicture();
void DrawRaceScene();

// The race on the standard track. Returns when the player goes back to the
// menu (Backspace); Escape ends the program.
void RunRace();
// The editor's test drive: the race on the grid as the editor left it (no
// track loaded, no record read or stored); Escape or Backspace ends it.
void RunTestDrive();
// --replay FILE: the recorded lap driven again with the real car model and
// all four cameras. At its end "REPLAY ENDED" shows: Enter plays it again,
// Backspace (at any time) goes to the main menu, Escape ends the program.
// Never returns; ends the program with exit code 1 when the file cannot be
// used.
[[noreturn]] void RunReplay(const char* path);

// Called before every race step when set (the demo's driver uses it).
extern void (*RaceStepHook)();
// Called on every pass of the race loop, paused or not, when set (the demo).
extern void (*RacePassHook)();

// ---------------------------------------------------------------------------
// Smooth motion (race_interpolation.cpp; DrawRacePose in game_race.cpp): the
// race is drawn at the display's rate, each picture blended between the last
// two steps.

// What a race picture shows of the car and the camera.
struct RacePose {
  int cellX, cellY;
  float offsetX, offsetY;
  float carYaw, wheelAngle, wheelSpin, speed;
  float cameraYaw, cameraPitch, cameraDistance, cameraHeight;
  float cameraOffsetX, cameraOffsetY;
};
// The pose of the race state as it is now.
RacePose CurrentRacePose();
// The pose the fraction t (0..1) of the way from `from` to `to`, in `to`'s
// cell; t = 1 gives `to` exactly. A move of more than two cells between them
// (the car put back) is not blended: the result is `to`.
RacePose BlendRacePoses(const RacePose& from, const RacePose& to, float t);
// Draws and presents the race picture of the pose; the race state stays as it
// was, but for the pitch that drawing the tilted camera sets.
void DrawRacePose(const RacePose& pose);

// The race's display frames: one every 1000 / rate ms of the millisecond clock.
// Set at race start and after a pause.
struct RaceFrameClock {
  double nextFrame; // TickMs moment of the next frame
  double frameMs;
  bool started;
};
// rate: the display's refresh rate in Hz, 0 or less when unknown (60 is used).
void StartRaceFrames(RaceFrameClock& frames, int refreshRate, uint32_t now);
// True when a frame is due at `now`; `moment` is then its scheduled moment
// (at most `now`). More than a frame late, the frames start again from now.
bool RaceFrameDue(RaceFrameClock& frames, uint32_t now, double& moment);
uint32_t MsUntilRaceFrame(const RaceFrameClock& frames, uint32_t now);
// The steps due by a moment given to a fraction of a millisecond.
int StepsDueBy(FixedStepClock& steps, double moment);
// How far (0..1) the moment lies from the last step run towards the next.
float StepFraction(const FixedStepClock& steps, double moment);

// ---------------------------------------------------------------------------
// Demo and benchmark

// --demo: a built-in scripted session through the real program, with
// screenshots at its key moments; call before StartUp.
void PrepareDemo();
// --bench: renders the race unpaced for a fixed drive in each camera and
// prints "Name framesPerSecond ratio R cpu MS ms cpu-ratio C" lines (R: to
// FilledFrame, one full-screen textured quad; MS the process's CPU time per
// frame, C FilledFrame's CPU time over the camera's), then FilledFrame and
// EmptyFrame. With --shots it saves the same drive's pictures instead (every
// third frame of 900 in each camera) for comparing builds. Never returns.
[[noreturn]] void RunBenchmark();
// --pictures: draws a fixed set of frames from fixed states (menu, every camera
// with every car, the editor with and without its overlay) into the
// screenshot folder. Never returns.
[[noreturn]] void RunPictureSet();
// The player's car: its body and wheels, then its blended shadow. The race
// draws the two parts apart (DrawCarBody before the ground, which it hides;
// DrawCarShadow after all the opaque drawing), which gives the same picture.
int DrawCar(int model, float x, float z, float yaw, float wheelAngle, float wheelSpin, float speed);
void DrawCarBody(int model, float x, float z, float yaw, float wheelAngle, float wheelSpin, float speed);
void DrawCarShadow(float x, float z, float yaw);
// The best lap's ghost: translucent, no shadow.
void DrawGhostCar(int model, float x, float z, float yaw, float wheelAngle, float wheelSpin, float speed);

