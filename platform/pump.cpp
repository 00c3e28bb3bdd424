// pump.cpp - the input pump: once per frame it drains every input source into
// the input state, the script's due commands first and then the back end's
// pending events, as two sources of the same kind. A click lands on a window
// control first; closing the window ends the program. Opening the window
// pumps at once, so that the state is current from the start (and a script's
// waits count from there).
#include "platform/services.h"

namespace {

void ApplyScriptEvent(const ScriptEvent& e) {
  switch (e.type) {
    case ScriptEventType::Key: SetKeyState(e.key, e.down); break;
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
