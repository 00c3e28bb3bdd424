// window.cpp - window 0 as the game sees it: closing it through the back
// end, and presenting a frame with the controls and a pending screenshot
// drawn into it first, at its moment when one is given. Opening it pumps its
// first events, so it lives with the pump (pump.cpp).
#include <chrono>
#include <thread>

#include "platform/gui/gui.h"
#include "platform/services.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// The moment the next frame is to be shown (PresentFrameAt); one at a time.
struct PresentTimeState {
  bool set;
  SteadyClock::time_point at;
  bool aligned;
  double tickOrigin; // the steady clock's milliseconds at TickMs 0
};
PresentTimeState PresentTime = {};

double SteadyMs() {
  return std::chrono::duration<double, std::milli>(SteadyClock::now().time_since_epoch()).count();
}

// The renderer finishes the picture first, so that only the swap itself
// remains when the moment comes.
void PresentAtItsTime() {
  if (PresentTime.set) {
    PresentTime.set = false;
    backend::FinishFrame();
    // More than a few frames ahead is a clock that jumped: shown at once.
    if (PresentTime.at - SteadyClock::now() > std::chrono::milliseconds(100)) PresentTime.at = SteadyClock::now();
    // A sleep may end a few milliseconds late on a busy machine; the last
    // stretch is waited for awake.
    std::this_thread::sleep_until(PresentTime.at - std::chrono::microseconds(1500));
    while (SteadyClock::now() < PresentTime.at) std::this_thread::yield();
  }
  backend::Present();
}

}  // namespace

void PresentFrameAt(double tickMs) {
  if (!PresentTime.aligned) {
    // TickMs counts whole milliseconds: its origin is placed once, at the
    // start of a millisecond, so that every moment maps the same way.
    uint32_t t = TickMs();
    while (TickMs() == t) std::this_thread::yield();
    PresentTime.tickOrigin = SteadyMs() - TickMs();
    PresentTime.aligned = true;
  }
  const double steady = PresentTime.tickOrigin + tickMs;
  PresentTime.at = SteadyClock::time_point(std::chrono::duration_cast<SteadyClock::duration>(
      std::chrono::duration<double, std::milli>(steady)));
  PresentTime.set = true;
}

int GameWindowExists() { return backend::WindowExists() ? 1 : 0; }

int SetGameWindowFullScreen(int fullscreen) {
  if (!backend::WindowExists()) return 0;
  return backend::SetFullScreen(fullscreen != 0) ? 1 : 0;
}

int GameWindowIsFullScreen() { return backend::WindowExists() && backend::IsFullScreen() ? 1 : 0; }

void CloseGameWindow() {
  GuiForgetTextures();
  backend::CloseWindow();
}

void SwapGameWindow() {
  if (!backend::WindowExists()) return;
  CountPresentedFrame();
  DrawControls();
  TakePendingScreenshot();
  LogFrameSwap(PresentAtItsTime);
  TraceShownEffect();
}

int GetSwapInterval() { return backend::WindowExists() ? backend::GetSwapInterval() : -1; }

int DisplayRefreshRate() { return backend::WindowExists() ? backend::DisplayRefreshRate() : 0; }

void SetSwapInterval(int interval) {
  if (backend::WindowExists()) backend::SetSwapInterval(interval);
}
