// window.cpp - window 0 as the game sees it: opening and closing through the
// back end, and presenting a frame with the controls and a pending
// screenshot drawn into it first.
#include "platform/gui/gui.h"
#include "platform/services.h"

namespace {

// Set by OpenGameWindow; the frame count is kept for the whole run.
struct WindowState {
  int pictureWidth, pictureHeight;
  uint32_t presentedFrames;
};
WindowState Window = {0, 0, 0};

}  // namespace

int PictureWidth() { return Window.pictureWidth; }
int PictureHeight() { return Window.pictureHeight; }
uint32_t PresentedFrameCount() { return Window.presentedFrames; }

int OpenGameWindow(int width, int height, const char* title, int fullscreen) {
  Window.pictureWidth = width;
  Window.pictureHeight = height;
  if (!backend::OpenWindow(width, height, title, fullscreen != 0)) return 0;
  PumpInput();
  return 1;
}

int GameWindowExists() { return backend::WindowExists() ? 1 : 0; }

void CloseGameWindow() {
  GuiForgetTextures();
  backend::CloseWindow();
}

void SwapGameWindow() {
  if (!backend::WindowExists()) return;
  Window.presentedFrames++;
  DrawControls();
  TakePendingScreenshot();
  backend::Present();
  TraceShownEffect();
}

int GetSwapInterval() { return backend::WindowExists() ? backend::GetSwapInterval() : -1; }

int DisplayRefreshRate() { return backend::WindowExists() ? backend::DisplayRefreshRate() : 0; }

void SetSwapInterval(int interval) {
  if (backend::WindowExists()) backend::SetSwapInterval(interval);
}
