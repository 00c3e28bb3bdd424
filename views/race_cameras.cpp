// race_cameras.cpp - the race cameras: a camera's record resolved for a place
// into a view, the view's transform and fog, and the chase camera's sky.
// Reads the camera table (views.h) and the catalogue's sky texture; draws
// through the engine only. Game thread only.
#include <cmath>

#include "assets/assets.h"
#include "engine/engine.h"
#include "views/views.h"

// Nearest integer, halves to even (the default rounding mode).
static int RoundEven(float v) { return static_cast<int>(std::nearbyint(v)); }

CameraView MakeCameraView(int camera, const CameraPlace& place) {
  const RaceCameraRecord& record = RaceCameras[camera >= 0 && camera < RaceCameraCount ? camera : RaceCameraCount - 1];
  CameraView view = {};
  view.fog = record.fog;
  view.cellX = place.cellX;
  view.cellY = place.cellY;
  view.tiles = record.tiles;
  view.objects = record.objects;
  view.reach = record.reach;
  view.skyX = place.carX;
  view.skyZ = place.carY;
  view.rotateX = record.rotateX;
  view.rotateY = record.rotateY;
  view.y = record.shiftY;
  switch (record.follow) {
    case FollowCar:
      view.x = record.shiftX - place.carX;
      view.z = record.shiftZ - place.carY;
      break;
    case FollowCameraOffset:
      view.x = record.shiftX - place.offsetX;
      view.z = record.shiftZ - place.offsetY;
      break;
    case OrbitCar:
      // Behind the car at the camera's yaw and distance, looking down by its pitch.
      view.rotateX = place.pitch;
      view.rotateY = -place.yaw;
      view.x = -SinDeg(place.yaw) * place.distance - place.carX;
      view.y = place.height;
      view.z = -CosDeg(place.yaw) * place.distance - place.carY;
      view.heading = RoundEven(91.0f - place.yaw);
      break;
  }
  return view;
}

namespace {

// The race's far plane and the whole screen's field of view (degrees).
constexpr float RaceFarPlane = 100.0f, RaceFieldOfView = 45.0f;

}  // namespace

ViewArea WholeViewArea() { return {0, 0, ScreenWidth, ScreenHeight}; }

ViewArea SplitViewArea(int half) {
  int height = ScreenHeight / 2;
  return {0, half == 0 ? 0 : ScreenHeight - height, ScreenWidth, height};
}

void BeginRaceProjection(const ViewArea& area, int camera) {
  if (area.x == 0 && area.top == 0 && area.width == ScreenWidth && area.height == ScreenHeight) {
    Begin3D(ScreenWidth, ScreenHeight, RaceFarPlane, RaceFieldOfView);
    return;
  }
  const RaceCameraRecord& record = RaceCameras[camera >= 0 && camera < RaceCameraCount ? camera : RaceCameraCount - 1];
  // The band's half-height as a share of the whole picture's: its field of
  // view, and its middle's distance from the picture's middle in its own
  // half-heights.
  constexpr float Degree = 3.14159265f / 180.0f;
  float share = record.halfShare;
  float fov = 2.0f * std::atan(std::tan(RaceFieldOfView * 0.5f * Degree) * share) / Degree;
  float shift = (record.halfMiddle - 0.5f) * 2.0f / share;
  Begin3DIn(area.x, area.top, area.width, area.height, RaceFarPlane, fov, shift);
}

static void ApplyViewFog(const CameraView& view) {
  SetFogColor(view.fog.r, view.fog.g, view.fog.b, 1.0f);
  EnableFog(view.fog.start, view.fog.end);
}

void BeginCameraView(const CameraView& view) {
  RotateX(view.rotateX);
  RotateY(view.rotateY);
  Translate(view.x, view.y, view.z);
  ApplyViewFog(view);
}

// Everything drawn before the sky is opaque and leaves the colour buffer's
// alpha at 1, so drawing the sky as a backdrop after it changes no pixel while
// only its visible part is filled.
void DrawViewSky(const CameraView& view) {
  if (view.reach <= 0) return;
  DisableFog();
  DisableCulling();
  BeginBackdrop();
  PushMatrix();
  BindTexture(AssetCatalogue.SkyTexture);
  Translate(view.skyX, -28.0f, view.skyZ);
  RotateX(-90.0f);
  DrawCylinder(60, 60, 60, 12, 12);
  BindTexture(0);
  PopMatrix();
  EndBackdrop();
  ApplyViewFog(view);
  EnableCulling();
}
