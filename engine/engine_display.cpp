// engine_display.cpp - engine start-up, the screen and the frame: opening the
// window with its GL context (through the platform), clear and present, the
// 2D and 3D projections, culling, blending, wireframe, the swap interval,
// closing, and reading the finished picture back.
//
// Depends on platform/ for the window, message boxes and the swap interval;
// everything else is OpenGL 1.1 and GLU. Game thread only.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_internal.h"
#include "platform/platform.h"

// The one-line credit shown for the "info" parameter.
static const char* const EngineCredit = "Dashlings engine library 1.0 - OpenGL 1.1 drawing for Dashlings";

EngineState Engine;

void InitEngine() {
  if (std::strcmp(FirstParameter(), "info") == 0) ShowMessage("ZKrequest", EngineCredit);
  std::memset(Engine.glyphs, 0, sizeof Engine.glyphs);
  std::memset(Engine.fogColor, 0, sizeof Engine.fogColor);
  if (!Engine.display.quadric) {
    Engine.display.quadric = gluNewQuadric();
    if (Engine.display.quadric) {
      gluQuadricNormals(Engine.display.quadric, GLU_SMOOTH);
      gluQuadricTexture(Engine.display.quadric, GL_TRUE);
    }
  }
}

void OpenScreen(int width, int height, int depth, const char* title) {
  (void)depth; // the platform asks for a 32-bit picture in full screen itself
  Engine.display.width = width;
  Engine.display.height = height;
  if (!title) title = "";
  int fullscreen = Engine.display.presetMode != 0 ? (Engine.display.presetMode == 2 ? 1 : 0)
                                                 : (AskYesNo(title, "Fullscreen?") == 1 ? 1 : 0);
  int opened = OpenGameWindow(width, height, title, fullscreen);
  // A full screen the system refuses still leaves the captioned window.
  if (!opened && fullscreen) opened = OpenGameWindow(width, height, title, 0);
  if (!opened) {
    std::fprintf(stderr, "dashlings: no window with an OpenGL context could be opened (%d x %d); giving up\n",
                 width, height);
    ExitProgram(1);
  }
  glEnable(GL_DEPTH_TEST);
  Begin2DScreen();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SwapGameWindow();
}

void PresetScreenMode(bool fullscreen) { Engine.display.presetMode = fullscreen ? 2 : 1; }

void SetClearColor(float r, float g, float b, float a) { glClearColor(r, g, b, a); }

void ClearScreen() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void FlipScreen() {
  glFlush();
  SwapGameWindow();
}

int ScreenIsActive() { return WindowHasFocus() ? 1 : 0; }

// The interval is asked first so that a driver already in the wanted state is
// left alone.
void DisableVSync() {
  if (GetSwapInterval() != 0) SetSwapInterval(0);
}

void EnableVSync() {
  if (GetSwapInterval() == 0) SetSwapInterval(1);
}

void Begin2D(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1024, 1024);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
}

void Begin2DScreen() {
  glViewport(0, 0, Engine.display.width, Engine.display.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, Engine.display.width, Engine.display.height, 0, 0, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// The modelview matrix is selected but deliberately not reset: callers place
// their camera with ResetMatrix and the transforms.
void Begin3D(int width, int height, float farPlane, float fov) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A zero height has no aspect; GLU then leaves the projection at identity.
  double aspect = height != 0 ? static_cast<double>(width) / static_cast<double>(height) : 0.0;
  gluPerspective(fov, aspect, 0.1, farPlane);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
}

// GL counts rows from the bottom of the window.
static int BottomOf(int top, int height) { return Engine.display.height - top - height; }

void Begin3DIn(int x, int top, int width, int height, float farPlane, float fov, float shiftDown) {
  glViewport(x, BottomOf(top, height), width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  constexpr double Near = 0.1;
  double halfHeight = Near * std::tan(fov * 3.14159265358979 / 360.0);
  double halfWidth = height != 0 ? halfHeight * width / height : 0.0;
  glFrustum(-halfWidth, halfWidth, -halfHeight * (1.0 + shiftDown), halfHeight * (1.0 - shiftDown), Near, farPlane);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
}

void Begin2DIn(int x, int top, int width, int height) {
  glViewport(x, BottomOf(top, height), width, height);
  Begin2D(width, height);
}

void EnableCulling() { glEnable(GL_CULL_FACE); }

void DisableCulling() { glDisable(GL_CULL_FACE); }

void BeginBackdrop() { glDepthFunc(GL_LEQUAL); }

void EndBackdrop() { glDepthFunc(GL_LESS); }

void BeginBlend() {
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.05f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Blending itself stays on: with these factors a fragment is scaled by the
// alpha in the colour buffer, which reads as 1 in a picture without alpha.
void EndBlend() {
  glBlendFunc(GL_DST_ALPHA, GL_ZERO);
  glDisable(GL_ALPHA_TEST);
}

void WireframeOn() { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); }

void WireframeOff() { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }

void SetLineWidth(float width) { glLineWidth(width); }

void CloseScreen() { CloseGameWindow(); }

void ReadScreenPixels(int width, int height, uint8_t* rgbOut) { ReadPicturePixels(width, height, rgbOut); }
