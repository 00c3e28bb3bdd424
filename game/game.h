// game.h - the game shell: program start and end, the menu, the car driving
// model, the race, the car drawing and the asset catalogue.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Program entry, start-up and shutdown

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;
constexpr float TargetFrameRate = 80.0f;
constexpr float FrameTimeMs = 1000.0f / TargetFrameRate; // 12.5 ms

enum GameMode { ModeNone = 0, Practice = 1, Career = 2, Editor = 3, Quit = 4 };

// Sound-effect slots.
enum EffectSlot { EffectSkid = 0, EffectHit = 3, EffectRough = 4, EffectMotor = 5 };

// Runs the start-up sequence, then the outer loop. Never returns.
[[noreturn]] void StartUp();

// The start-up sequence up to the catalogue: sound, engine, the screen (the
// "Fullscreen?" question), the clear colour, the effects, the grid and the
// catalogue. StartUp and the benchmark both begin with it.
void StartServices();

// The common exit: music stopped, services released, exit code 0.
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
};
extern MenuState Menu;
extern uint32_t lastFrameTime;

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

enum CarModel { Hearse = 0, Racer = 1, Oldtimer = 2 };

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
// Fixed-step clock: the race and the editor advance in steps of FrameTimeMs
// of the millisecond clock, however fast the machine draws.

struct FixedStepClock {
  double nextStep; // TickMs value at which the next step is due
  bool started;
};
constexpr int MaxStepsPerPass = 4; // a stall never fast-forwards more than this

// Steps due at `now` (0..MaxStepsPerPass); the first call starts the clock and
// gives one step. After a stall the backlog beyond MaxStepsPerPass is dropped.
int StepsDue(FixedStepClock& clock, uint32_t now);
// Forget the backlog (after a pause): the next step is due one step from now.
void RestartSteps(FixedStepClock& clock, uint32_t now);
// Milliseconds until the next step is due (0 when one is due now).
uint32_t MsUntilNextStep(const FixedStepClock& clock, uint32_t now);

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

[[noreturn]] void RunRace();

// Called before every race step when set (the demo's driver uses it).
extern void (*RaceStepHook)();

// ---------------------------------------------------------------------------
// Demo and benchmark

// --demo: a built-in scripted session through the real program, with
// screenshots at its key moments; call before StartUp.
void PrepareDemo();
// --bench: renders the race unpaced for a fixed drive in each camera and
// prints "Name framesPerSecond" lines. Never returns.
[[noreturn]] void RunBenchmark();
int DrawCar(int model, float x, float z, float yaw, float wheelAngle, float wheelSpin, float speed);

// ---------------------------------------------------------------------------
// Asset catalogue: filled once at start-up, read-only afterwards; 0 = nothing.

constexpr int TileTextureCount = 51;
constexpr int ObjectCount = 21;
constexpr int SurfaceIconCount = 12;

struct CarAssetRecord {
  const void* bodyMesh;  // LoadMeshData block
  const void* wheelMesh; // LoadMeshData block
  int bodyTexture;
  int wheelTexture;
};

struct AssetCatalogueTables {
  int TileTextures[TileTextureCount];
  int ObjectMeshes[ObjectCount];
  int ObjectTextures[ObjectCount];
  int ObjectIcons[ObjectCount];
  int SurfaceIcons[SurfaceIconCount];
  CarAssetRecord CarAssets[3];
  int ShadowTexture;
  int SkyTexture;
  int LogoTexture;
  int BackdropTexture;
  int CursorTexture;
  int MenuTexture;
};
extern AssetCatalogueTables AssetCatalogue;

void LoadAssetCatalogue();

// The two embedded songs (generated at build time from the song sources).
extern const unsigned char MenuSong[];
extern const uint32_t MenuSongLength;
extern const unsigned char RaceSong[];
extern const uint32_t RaceSongLength;
