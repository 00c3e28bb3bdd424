// pump.cpp - the input pump: once per frame it drains every input source into
// the input state, the script's due commands first and then the back end's
// pending events, as two sources of the same kind. A click lands on a window
// control first; closing the window ends the program. Opening the window
// pumps at once, so that the state is current from the start (and a script's
// waits count from there).
//
// F11 and Alt+Enter switch between full screen and a window on every screen,
// from either source. They are taken here, before anything else sees them,
// so that the Enter of Alt+Enter never also chooses a button or acts in a
// race.
#include "platform/services.h"

namespace {

// The screen-mode keys as the pump has seen them: a key held down repeats
// its key-down events, which switch only once.
struct ScreenModeKeys {
  bool f11Held;
  bool enterTaken; // an Enter pressed with Alt, until it is released
};
ScreenModeKeys ModeKeys = {};

void SwitchScreenMode() { SetGameWindowFullScreen(GameWindowIsFullScreen() ? 0 : 1); }

// True when the key event is one of the screen-mode keys, which then goes no
// further.
bool TakeScreenModeKey(Key key, bool down) {
  if (key == KeyF11) {
    if (down && !ModeKeys.f11Held) SwitchScreenMode();
    ModeKeys.f11Held = down;
    return true;
  }
  if (key != KeyEnter) return false;
  if (!down) {
    bool taken = ModeKeys.enterTaken;
    ModeKeys.enterTaken = false;
    return taken;
  }
  if (ModeKeys.enterTaken) return true;
  // An Enter already held when Alt went down stays the game's.
  if (KeyIsHeld(KeyEnter) || !(KeyIsHeld(KeyLeftAlt) || KeyIsHeld(KeyRightAlt))) return false;
  ModeKeys.enterTaken = true;
  SwitchScreenMode();
  return true;
}

void ApplyScriptEvent(const ScriptEvent& e) {
  switch (e.type) {
    case ScriptEventType::Key:
      if (!TakeScreenModeKey(e.key, e.down)) SetKeyState(e.key, e.down);
      break;
    case ScriptEventType::Pointer: SetScriptPointer(e.x, e.y, e.inside); break;
    case ScriptEventType::Message: PushWindowMessage(e.message, 0); break;
    case ScriptEventType::Control: ClickControl(e.id); break;
    case ScriptEventType::Focus: SetScriptFocus(e.focus); break;
    case ScriptEventType::Close: CloseRequested();
  }
}

}  // namespace

void PumpInput() {
  EndIfSignalled();
  ScriptEvent scripted;
  while (NextScriptEvent(scripted)) ApplyScriptEvent(scripted);
  backend::Event e;
  while (backend::NextEvent(e, 0)) {
    if (e.type == backend::EventType::Close) CloseRequested();
    if (e.type == backend::EventType::FocusLost) ModeKeys = ScreenModeKeys{};
    const bool keyEvent = e.type == backend::EventType::KeyDown || e.type == backend::EventType::KeyUp;
    if (keyEvent && TakeScreenModeKey(e.key, e.type == backend::EventType::KeyDown)) continue;
    if (ControlsHandleEvent(e)) continue;
    ApplyDeviceEvent(e);
  }
  ReadDeviceState();
}

int PollEvent() {
  PumpInput();
  return TakeWindowMessage();
}

int OpenGameWindow(int width, int height, const char* title, int fullscreen) {
  SetPictureSize(width, height);
  if (!backend::OpenWindow(width, height, title, fullscreen != 0)) return 0;
  PumpInput();
  return 1;
}
