// pictures.cpp - the picture set (--pictures): a fixed series of frames
// drawn from fixed states, each saved as a PNG into the screenshot folder
// (--shots). The menu with the pointer on a button, every race camera with
// every car at the start and in a turn, the split screen of two players in
// every camera, on a grid and with a player finished, the editor with and
// without the surface overlay and its whole-grid overview, the track list
// and the results screen, a race against eleven computer drivers and its
// finish order. Nothing in it depends on the clock, so two builds that draw
// the same pictures give the same files; the layout checks compare them.
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "game/career/career.h"
#include "game/career/progress.h"
#include "game/game.h"
#include "game/race/field_sound.h"
#include "game/race/hud.h"
#include "game/race/race.h"
#include "game/race/race_session.h"
#include "platform/platform.h"
#include "track/track.h"
#include "trackeditor/trackeditor.h"
#include "views/views.h"

namespace {

// A car state to draw: the start cell as StartingCar gives it, or a car in a
// turn with speed, steered wheels and the chase camera lagging behind.
struct PictureCarState {
  const char* name;
  int dx, dy;              // cells from the start cell
  float offsetX, offsetY;  // offset inside the cell
  float headingTurn;       // radians added to the start heading
  float speed, wheelAngle, wheelSpin;
  float cameraLag;         // degrees the chase camera trails the car
};

constexpr PictureCarState PictureStates[] = {
    {"start", 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {"turn", 3, 0, 1.2f, -0.7f, 0.6f, 0.3f, 12.0f, 40.0f, 20.0f},
};


// The car of a picture state, as the race would hold it.
CarState PictureCar(const PictureCarState& s, int model) {
  CarState car = StartingCar();
  car.cellX += s.dx;
  car.cellY += s.dy;
  car.offsetX = s.offsetX;
  car.offsetY = s.offsetY;
  car.heading += s.headingTurn;
  car.speed = s.speed;
  car.wheelAngle = s.wheelAngle;
  car.wheelSpin = s.wheelSpin;
  car.carModel = model;
  car.carYaw = HeadingToYaw(car.heading);
  return car;
}

RaceCameraState PictureCamera(const PictureCarState& s, const CarState& car, int mode) {
  RaceCameraState camera = {};
  camera.mode = mode;
  camera.pitch = 35.0f;
  camera.yaw = car.carYaw + s.cameraLag;
  camera.camOffsetX = s.offsetX;
  camera.camOffsetY = s.offsetY;
  camera.distance = 16.0f - camera.pitch / 5.0f;
  camera.height = -2.0f - camera.pitch / 5.0f;
  return camera;
}

void DrawPictureSetRace(const PictureCarState& s, int mode, int model) {
  const CarState car = PictureCar(s, model);
  const RaceCameraState camera = PictureCamera(s, car, mode);
  char name[64];
  std::snprintf(name, sizeof name, "race-%s-%s-%s", s.name, RaceCameras[mode].name, CarTable[model].name);
  RequestScreenshot(name);
  // The race picture itself, without the lap display laid over it.
  DrawRaceScene(PoseOf(car, camera), model, mode);
  FlipScreen();
}

// Two players at one screen, with the lap display of each: in each camera
// the first player at the start and the second in the turn; the grid of a
// race with five opponents (the first player tilted, the second chasing);
// and the second player finished while the first races on.
void DrawSplitScreenPictures() {
  const PictureCarState& start = PictureStates[0];
  const PictureCarState& turn = PictureStates[1];
  for (int mode = 0; mode < RaceCameraCount; mode++) {
    RaceState race = {};
    race.cars[PlayerCar].active = race.cars[SecondPlayerCar].active = true;
    race.cars[PlayerCar].state = PictureCar(start, 0);
    race.cars[SecondPlayerCar].state = PictureCar(turn, 1);
    race.camera = PictureCamera(start, race.cars[PlayerCar].state, mode);
    race.secondCamera = PictureCamera(turn, race.cars[SecondPlayerCar].state, mode);
    for (RaceCar& c : race.cars) c.previous = c.state;
    race.previousCamera = race.camera;
    race.previousSecondCamera = race.secondCamera;
    char name[64];
    std::snprintf(name, sizeof name, "split-%s", RaceCameras[mode].name);
    RequestScreenshot(name);
    DrawRaceFrame(PictureOfRace(race, 1.0f));
  }
  FieldRules rules = NextFieldRules;
  NextFieldRules.players = 2;
  NextFieldRules.opponents = 5;
  NextFieldRules.laps = 1;
  RaceState race;
  StartRace(race);
  race.camera.mode = TiltedView;
  race.secondCamera.mode = ChaseView;
  RequestScreenshot("split-grid");
  DrawRaceFrame(PictureOfRace(race, 1.0f));
  // The second player home first, in second place, three steps ago.
  RacePicture picture = PictureOfRace(race, 1.0f);
  picture.laps[1].lapsDone = 1;
  picture.laps[1].lastLapSteps = picture.laps[1].bestLapSteps = 1450;
  picture.finishSteps[1] = 1450;
  picture.positions[1] = 2;
  RequestScreenshot("split-finished");
  DrawRaceFrame(picture);
  NextFieldRules = rules;
}

// The player's keys as a computer driver of the level would press them.
void PressLikeADriver(ComputerDriver& driver, const RaceState& race) {
  DriveInput input = ComputerDriverInput(driver, race.field.line, race.cars[PlayerCar].state);
  InjectKey(KeyUp, input.throttle > 0);
  InjectKey(KeyDown, input.throttle < 0);
  InjectKey(KeyLeft, input.steer < 0);
  InjectKey(KeyRight, input.steer > 0);
}

// A race against eleven computer drivers over one lap of the standard
// track, the player's car driven by keys as a hard driver would press them:
// the field three seconds after the start in the tilted camera with the
// lap display ("P../12"), then the results with the finish order.
void DrawPictureSetFieldRace() {
  FieldRules field = DefaultFieldRules();
  field.opponents = MaxOpponents;
  field.laps = 1;
  FieldRules before = NextFieldRules;
  NextFieldRules = field;
  RaceState race;
  StartRace(race);
  NextFieldRules = before;
  race.camera.mode = TiltedView;
  ComputerDriver driver = MakeComputerDriver(LevelHard, 0);
  for (int step = 0; step < 240; step++) {
    PressLikeADriver(driver, race);
    RaceStep(race);
  }
  RequestScreenshot("race-opponents-tilted");
  DrawRaceFrame(PictureOfRace(race, 1.0f));
  while (race.field.finishStep[PlayerCar] == 0 && GetRaceSession(race).step < 80 * 120) {
    PressLikeADriver(driver, race);
    RaceStep(race);
  }
  for (Key key : {KeyUp, KeyDown, KeyLeft, KeyRight}) InjectKey(key, false);
  StopEffect(EffectMotor);
  StopFieldSounds();
  const LapCounter& laps = race.cars[PlayerCar].laps;
  RaceResult result = {};
  result.finished = true;
  result.laps = 1;
  result.lapSteps[0] = result.bestLapSteps = laps.lastLapSteps;
  result.totalSteps = race.field.finishStep[PlayerCar];
  result.placesCount = FinishOrder(race, GetRaceSession(race).step, 0, result.places);
  RequestScreenshot("results-race");
  DrawResultsScreen("STANDARD TRACK", result, MedalTimes{}, true, 0);
}

// The track list and the results screen from fixed values: the career's
// rows (their overviews drawn from the shipped tracks) with medals and best
// times of our own, and a race of two laps that won silver. Nothing from the
// player's folder shows.
void DrawPictureSetTrackScreens() {
  CareerProgress progress = {};
  progress.medals[0] = MedalGold;
  progress.bestSteps[0] = 3700;
  progress.medals[1] = MedalSilver;
  progress.bestSteps[1] = 4100;
  std::vector<TrackRow> rows = CareerTrackRows(progress);
  for (TrackRow& row : rows) row.bestLapSteps = row.track.careerTrack < 2 ? 1200 + 40 * row.track.careerTrack : 0;
  RequestScreenshot("track-list");
  DrawTrackList("CAREER", rows, 1, 0);

  RaceResult result = {};
  result.finished = true;
  result.laps = 2;
  result.lapSteps[0] = 2560;
  result.lapSteps[1] = 2440;
  result.totalSteps = 5000;
  result.bestLapSteps = 2440;
  result.recordBeforeSteps = 2500;
  RequestScreenshot("results");
  DrawResultsScreen("BOOST STRIP", result, MedalTimesFor(4500), true, 0);
}

}  // namespace

void RunPictureSet() {
  // The pointer rests on the PRACTICE button for the menu picture.
  LoadInputScript("answer no\nmove 300 360\n");
  HideNotices();
  StartServices();
  BuildMenuBackdrop();
  PollEvent();
  RequestScreenshot("menu");
  RunMenuFrame();

  // The editor as it is entered from the menu, before any race has set its
  // drawing state.
  RequestScreenshot("editor");
  DrawEditorSnapshot(16, 11, 0);
  RequestScreenshot("editor-overlay");
  DrawEditorSnapshot(20, 14, 1);
  RequestScreenshot("editor-overview");
  DrawEditorSnapshot(30, 25, 0, 1);

  DrawPictureSetTrackScreens();

  // The race's set-up (its track, sound and drawing state); the pictures
  // draw cars of their own.
  RaceState race;
  StartRace(race);
  for (const PictureCarState& s : PictureStates)
    for (int mode = 0; mode < RaceCameraCount; mode++)
      for (int model = 0; model < CarModelCount; model++) DrawPictureSetRace(s, mode, model);
  DrawSplitScreenPictures();
  DrawPictureSetFieldRace();
  EnableVSync();

  ProgramEnd();
}
