// window.cpp - window 0 as the game sees it: closing it through the back
// end, and presenting a frame with the controls and a pending screenshot
// drawn into it first. Opening it pumps its first events, so it lives with
// the pump (pump.cpp).
#include "platform/gui/gui.h"
#include "platform/services.h"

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
  backend::Present();
  TraceShownEffect();
}

int GetSwapInterval() { return backend::WindowExists() ? backend::GetSwapInterval() : -1; }

int DisplayRefreshRate() { return backend::WindowExists() ? backend::DisplayRefreshRate() : 0; }

void SetSwapInterval(int interval) {
  if (backend::WindowExists()) backend::SetSwapInterval(interval);
}
