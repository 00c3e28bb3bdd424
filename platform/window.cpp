// window.cpp - window 0 as the game sees it: opening and closing through the
// back end, and presenting a frame with the controls and a pending
// screenshot drawn into it first.
#include "platform/gui/gui.h"
#include "platform/services.h"

int OpenGameWindow(int width, int height, const char* title, int fullscreen) {
  SetPictureSize(width, height);
  if (!backend::OpenWindow(width, height, title, fullscreen != 0)) return 0;
  // The pointer, focus and gamepad as the window finds them; a script's
  // waits count from here. Its events come with the first PollEvent.
  ReadDeviceState();
  StartInputScript();
  return 1;
}

int GameWindowExists() { return backend::WindowExists() ? 1 : 0; }

void CloseGameWindow() {
  GuiForgetTextures();
  backend::CloseWindow();
}

void SwapGameWindow() {
  if (!backend::WindowExists()) return;
  CountPresentedFrame();
  DrawControls();
  TakePendingScreenshot();
  LogFrameSwap(backend::Present);
}

int GetSwapInterval() { return backend::WindowExists() ? backend::GetSwapInterval() : -1; }

int DisplayRefreshRate() { return backend::WindowExists() ? backend::DisplayRefreshRate() : 0; }

void SetSwapInterval(int interval) {
  if (backend::WindowExists()) backend::SetSwapInterval(interval);
}
