// race.h - a race: its cars (the player's and the ghost's, each a value with
// its input source, laps and the two states a picture blends), the camera
// that follows the player's, the fixed-step loop, the smooth pictures between
// steps and the drawing of the cars. Game thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/car/car_model.h"
#include "game/game.h"
#include "game/race/controls.h"
#include "game/race/laps.h"
#include "game/race/opponents.h"
#include "game/race/race_state.h"
#include "platform/platform.h"
#include "views/views.h"

// The rules the next race starts with (the command line sets them; none:
// a time trial). Set at start-up and kept.
extern FieldRules NextFieldRules;

// The player's choices every race starts with (the options set them); set at
// start-up and kept. Zero: the overhead camera and the ghost shown.
struct RaceChoices {
  int camera;       // the CameraMode of the race's first picture
  bool ghostHidden; // the best lap's ghost hidden (G shows it)
};
extern RaceChoices RacePreferences;

// Race set-up (track, car, camera, sound, music, vsync off).
void StartRace(RaceState& race);
// One step of the race rules: keys, car model, camera smoothing, motor pitch,
// the chase camera's pointer control, then laps and the ghost.
void RaceStep(RaceState& race);
// The parts of a step: F1..F7 and the gamepad's shoulders, then the player's
// car and the camera for a given input, the events of the car's step played.
// The second player's camera and car keys are Q and E, or their pad's shoulders.
void ReadCameraAndCarKeys(RaceState& race);
void RaceStepWith(RaceState& race, const DriveInput& input);
// A split screen's second player's step at race step `step` for `input`
// (held until GO): the car, the camera, the motor's pitch, the sounds and
// the laps.
void StepSecondPlayer(RaceState& race, const DriveInput& input, int step);
// Makes the race a split screen's: the second player's car on the start
// cell (StartRaceField puts it on the grid) with its camera behind it.
void AddSecondPlayer(RaceState& race);
// The race is over: the player has finished (a time trial, a race with
// opponents) or, in a split screen, both players have finished and seen
// their results for three seconds, or thirty seconds have passed since the
// first one home finished.
bool RaceIsOver(const RaceState& race);

// What one picture of the race shows: each car's pose (the camera's fields
// from the player's), its model, the camera's mode and the player's laps.
struct RacePicture;
// The race's screen, as the player sees it: the 3D scene (cameras, views,
// the player's car), then the ghost, the lap display and the pause banner
// over it. DrawRaceFrame presents it too.
void DrawRacePicture(const RacePicture& picture);
// The opponents' cars (body and shadow) near the player's, over the scene.
void DrawOpponentCars(const RacePicture& picture);
// The cars of the race but the viewer's own and the ghost (body and
// shadow) near the car in slot `viewer`, over the scene seen from it.
void DrawOtherCars(const RacePicture& picture, int viewer);
void DrawRaceFrame(const RacePicture& picture);

struct LapRecord;

// How a race is run. Left empty it is the free drive: no countdown, no end,
// the ghost on, the record beside the track.
struct RaceRules {
  int laps;        // laps to the finish, 0 for none
  bool countdown;  // 3-2-1-GO first, the car held and the clock stopped until GO
  bool ghostOff;   // no ghost
  std::string recordPath;         // the best lap's record; "" for "<track>.best"
  const LapRecord* authorGhost;   // without a best lap the ghost drives this race from GO
  const FieldRules* field;        // who races besides the player; null: NextFieldRules
  bool offersAuthorLap;           // a test drive: each faster lap from the start is announced
};

// What a track race came to: the laps driven to the finish, or nothing.
constexpr int MaxRaceLaps = 9;
struct RaceResult {
  bool finished;           // the last lap was completed
  int laps;                // laps driven (the rules' count once finished)
  int lapSteps[MaxRaceLaps];
  int totalSteps;          // from GO to the finish line, restarts included
  int bestLapSteps;        // the best of lapSteps
  int recordBeforeSteps;   // the track's best lap before this race, 0 none
  // A race with opponents: every car that raced, the winner first (none in
  // a time trial).
  int placesCount;
  FinishPlace places[MaxRaceCars];
};

// A race on the track file `trackPath` (one of the player's files, its record
// "<trackPath>.best" beside it) under `rules`. Returns when the last lap is
// completed or the player goes back (Backspace); Escape ends the program.
RaceResult RunTrackRace(const std::string& trackPath, const RaceRules& rules);
// The free drive on the standard track (RunTrackRace with no rules).
void RunRace();
// The editor's test drive: the race on the grid as the editor left it (no
// track loaded, no record read or stored); Escape or Backspace ends it.
// True, with the lap in *lapFromStart, when a whole lap was driven from the
// start at rest (FastestLapFromStart): the fastest such lap.
bool RunTestDrive(LapRecord* lapFromStart = nullptr);
// --replay FILE: the recorded lap driven again with the real car model and
// all four cameras. At its end "REPLAY ENDED" shows: Enter plays it again,
// Escape ends the program; Backspace (at any time) returns, for the caller
// to go on to the main menu. Ends the program with exit code 1 when the file
// cannot be used.
void RunReplay(const char* path);

// Called before every race step when set (the demo's driver uses it).
extern void (*RaceStepHook)(const RaceState& race);
// Called on every pass of the race loop, paused or not, when set (the demo).
extern void (*RacePassHook)(const RaceState& race);

// ---------------------------------------------------------------------------
// Smooth motion (race_interpolation.cpp): the race is drawn at the display's
// rate, each picture blended between the last two steps.

// What a race picture shows of a car and the camera.
struct RacePose {
  int cellX, cellY;
  float offsetX, offsetY;
  float carYaw, wheelAngle, wheelSpin, speed;
  float cameraYaw, cameraPitch, cameraDistance, cameraHeight;
  float cameraOffsetX, cameraOffsetY;
};
// The pose of a car's state seen with a camera.
RacePose PoseOf(const CarState& car, const RaceCameraState& camera);
// The pose the fraction t (0..1) of the way from `from` to `to`, in `to`'s
// cell; t = 1 gives `to` exactly. A move of more than two cells between them
// (the car put back) is not blended: the result is `to`.
RacePose BlendRacePoses(const RacePose& from, const RacePose& to, float t);
struct RacePicture {
  RacePose cars[MaxRaceCars];
  int models[MaxRaceCars];
  bool shown[MaxRaceCars];
  int cameraMode;
  LapCounter playerLaps; // for the lap display
  int position, racingCars; // the player's place among the cars that race
  bool finished;            // the player has driven the race's laps
  // By player: 1, or 2 in a split screen (the second's pose is
  // cars[SecondPlayerCar], with its own camera's fields).
  int players;
  int cameraModes[MaxPlayers];
  LapCounter laps[MaxPlayers];
  int positions[MaxPlayers];
  int finishSteps[MaxPlayers]; // the step the player finished on, 0 before
};
// The race's cars and camera the fraction t (0..1) of the way from their
// state before the last step to their state now.
RacePicture PictureOfRace(const RaceState& race, float t);
// The 3D scene around the player's pose: the camera's view of the track, the
// player's car (`model`) and its shadow.
void DrawRaceScene(const RacePose& player, int model, int cameraMode);
// The same in a part of the screen (a half of a split screen, cleared
// beforehand with the whole screen).
void DrawRaceSceneIn(const ViewArea& area, const RacePose& player, int model, int cameraMode);

// ---------------------------------------------------------------------------
// Car drawing (car_drawing.cpp)

// The player's car: its body and wheels, then its blended shadow. The race
// draws the two parts apart (DrawCarBody before the ground, which it hides;
// DrawCarShadow after all the opaque drawing), which gives the same picture.
int DrawCar(int model, float x, float z, float yaw, float wheelAngle, float wheelSpin, float speed);
void DrawCarBody(int model, float x, float z, float yaw, float wheelAngle, float wheelSpin, float speed);
void DrawCarShadow(float x, float z, float yaw);
// The best lap's ghost: translucent, no shadow.
void DrawGhostCar(int model, float x, float z, float yaw, float wheelAngle, float wheelSpin, float speed);
