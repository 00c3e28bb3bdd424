// car_drawing.cpp - draws the player's car: body with its sideways lean,
// four wheels that spin (the front pair also steers), and the blended shadow.
#include "engine/engine.h"
#include "game/game.h"
#include "game/race/race.h"

void DrawCarShadow(float x, float z, float yaw) {
  BeginBlend();
  PushMatrix();
  Translate(x + 0.3f, 0.01f, z + 0.3f);
  RotateY(yaw);
  BindTexture(AssetCatalogue.ShadowTexture);
  DrawGroundQuad(3.0f, 0.0f);
  BindTexture(0);
  PopMatrix();
  EndBlend();
}

// The body and the wheels, without the shadow.
void DrawCarBody(int model, float x, float z, float yaw, float wheelAngle, float wheelSpin, float speed) {
  if (model >= 0 && model < CarModelCount) {
    const CarRow& layout = CarTable[model];
    const CarAssetRecord& assets = AssetCatalogue.CarAssets[model];
    PushMatrix();
    Translate(x, layout.bodyHeight, z);
    RotateY(yaw);
    RotateZ(-(wheelAngle * speed * 0.9f));
    BindTexture(assets.bodyTexture);
    DrawMeshData(assets.bodyMesh, layout.bodyScale);
    if (layout.wheelTextureCar != model) BindTexture(assets.wheelTexture);
    for (int w = 0; w < 4; w++) {
      PushMatrix();
      Translate(layout.wheels[w].x, layout.wheels[w].y, layout.wheels[w].z);
      if (w < 2) RotateY(wheelAngle);
      RotateX(-wheelSpin);
      DrawMeshData(assets.wheelMesh, layout.wheelScale);
      PopMatrix();
    }
    BindTexture(0);
    PopMatrix();
  }
}

int DrawCar(int model, float x, float z, float yaw, float wheelAngle, float wheelSpin, float speed) {
  DrawCarBody(model, x, z, yaw, wheelAngle, wheelSpin, speed);
  DrawCarShadow(x, z, yaw);
  return 0;
}

// The ghost: the body and wheels at 40 % opacity with a blue tint, no shadow.
// It writes no depth, so the player's car and the track show through it.
void DrawGhostCar(int model, float x, float z, float yaw, float wheelAngle, float wheelSpin, float speed) {
  BeginBlend();
  SetDepthWrite(0);
  SetDrawColor(0.7f, 0.85f, 1.0f, 0.4f);
  DrawCarBody(model, x, z, yaw, wheelAngle, wheelSpin, speed);
  SetDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
  SetDepthWrite(1);
  EndBlend();
}
