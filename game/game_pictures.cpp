// game_pictures.cpp - the picture set (--pictures): a fixed series of frames
// drawn from fixed states, each saved as a PNG into the screenshot folder
// (--shots). The menu with the pointer on a button, every race camera with
// every car at the start and in a turn, and the editor with and without the
// surface overlay. Nothing in it depends on the clock, so two builds that draw
// the same pictures give the same files; the layout checks compare them.
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "game/game.h"
#include "game/hud.h"
#include "platform/platform.h"
#include "track/track.h"
#include "trackeditor/trackeditor.h"

namespace {

// A car state to draw: the start cell as ResetCar leaves it, or a car in a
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

const char* const CameraNames[4] = {"overhead", "tilted", "angled", "chase"};
const char* const CarNames[3] = {"hearse", "racer", "oldtimer"};

void DrawPictureSetRace(const PictureCarState& s, int mode, int model) {
  ResetCar();
  Car.cellX += s.dx;
  Car.cellY += s.dy;
  Car.offsetX = s.offsetX;
  Car.offsetY = s.offsetY;
  Car.heading += s.headingTurn;
  Car.speed = s.speed;
  Car.wheelAngle = s.wheelAngle;
  Car.wheelSpin = s.wheelSpin;
  Car.carModel = model;
  Car.carYaw = 90.0f - std::nearbyint(Car.heading * 180.0f / 3.14159265f);
  RaceCamera.mode = mode;
  RaceCamera.pitch = 35.0f;
  RaceCamera.yaw = Car.carYaw + s.cameraLag;
  RaceCamera.camOffsetX = s.offsetX;
  RaceCamera.camOffsetY = s.offsetY;
  RaceCamera.distance = 16.0f - RaceCamera.pitch / 5.0f;
  RaceCamera.height = -2.0f - RaceCamera.pitch / 5.0f;
  char name[64];
  std::snprintf(name, sizeof name, "race-%s-%s-%s", s.name, CameraNames[mode], CarNames[model]);
  RequestScreenshot(name);
  // The race picture itself, without the lap display laid over it.
  DrawRaceScene();
  FlipScreen();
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

  StartRace();
  for (const PictureCarState& s : PictureStates)
    for (int mode = 0; mode < 4; mode++)
      for (int model = 0; model < 3; model++) DrawPictureSetRace(s, mode, model);
  EnableVSync();

  ProgramEnd();
}
