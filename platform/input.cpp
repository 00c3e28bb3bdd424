// input.cpp - the input pump, window messages, pointer, focus and key state.
//
// PollEvent, once per frame, pulls every pending back-end event (and every due
// script command) into the state below; the queries only read it. A frame's
// key, pointer and focus state is therefore current even though PollEvent
// hands out only one window message per call.
#include <deque>

#include "platform/services.h"

namespace {

struct QueuedMessage {
  WindowMessage code;
  int controlId;
};

// Input state; kept for the whole run.
struct InputState {
  bool held[256];
  bool pressedSinceQuery[256];
  std::deque<QueuedMessage> messages;
  int lastControlId;
  int wheelSteps; // mouse wheel steps away from the user, not yet taken
  bool scriptPointer; // a script owns the pointer
  int scriptX, scriptY;
  bool scriptInside;
  int scriptFocus;    // -1: the real focus counts
  bool pointerInside; // the real pointer, as of the last pump
  int pointerX, pointerY;
  bool focused;       // the real focus, as of the last pump
  GamepadState pad;   // as of the last pump
  bool padPressed[GamepadButtonCount]; // went down since the button's last query
};
InputState Input = {{}, {}, {}, 0, 0, false, -1, -1, false, -1, false, -1, -1, false, {}, {}};

static_assert(static_cast<int>(GamepadButtonCount) == backend::PadButtonCount);

void ReadPad() {
  backend::PadReading r;
  backend::ReadGamepad(r);
  GamepadState& pad = Input.pad;
  pad.connected = r.connected;
  pad.leftX = r.leftX;
  pad.leftY = r.leftY;
  pad.leftTrigger = r.leftTrigger;
  pad.rightTrigger = r.rightTrigger;
  for (int b = 0; b < GamepadButtonCount; b++) {
    pad.held[b] = (r.held >> b) & 1;
    if ((r.pressed >> b) & 1) Input.padPressed[b] = true;
  }
}

// The keys the game and the dialogs use; other keys are not recorded.
bool KeyHasMeaning(int vk) {
  switch (vk) {
    case KeyEscape: case KeyLeft: case KeyUp: case KeyRight: case KeyDown:
    case KeyF1: case KeyF2: case KeyF3: case KeyF4: case KeyF5: case KeyF6: case KeyF7:
    case KeyLeftControl: case backend::KeyReturn: case backend::KeySpace:
    case KeyBackspace: case KeyTab: case KeyP: case KeyR: case KeyF12:  // the race's own keys
    case KeyRightControl: case KeyLeftShift: case KeyRightShift:        // editor: undo, redo
    case KeyZ: case KeyY: case KeyT:                                    // editor: undo, redo, test drive
      return true;
    default:
      return false;
  }
}

void HandleEvent(const backend::Event& e) {
  switch (e.type) {
    case backend::EventType::Close:
      CloseRequested();
    case backend::EventType::FocusLost:
      // Keys held while the focus goes elsewhere no longer reach us.
      for (bool& h : Input.held) h = false;
      break;
    case backend::EventType::KeyDown:
    case backend::EventType::KeyUp:
      if (KeyHasMeaning(e.key)) SetKeyState(e.key, e.type == backend::EventType::KeyDown);
      break;
    case backend::EventType::ButtonDown:
    case backend::EventType::ButtonUp:
      if (ControlsHandleEvent(e)) break;
      if (e.button == backend::ButtonLeft)
        PushWindowMessage(e.type == backend::EventType::ButtonUp ? EventLeftButtonUp : EventLeftButtonDown, 0);
      break;
    case backend::EventType::Wheel:
      Input.wheelSteps += e.wheel;
      break;
    default:
      break;
  }
}

}  // namespace

void PumpInput() {
  EndIfSignalled();
  RunDueScriptCommands();
  backend::Event e;
  while (backend::NextEvent(e, 0)) HandleEvent(e);
  int wx, wy;
  Input.pointerInside = backend::PointerInWindow(wx, wy) &&
                        backend::ScreenToPicture(wx, wy, Input.pointerX, Input.pointerY);
  Input.focused = backend::HasFocus();
  ReadPad();
}

void PushWindowMessage(WindowMessage code, int controlId) { Input.messages.push_back({code, controlId}); }

void SetKeyState(int virtualKey, bool down) {
  if (virtualKey <= 0 || virtualKey > 255) return;
  if (down && !Input.held[virtualKey]) Input.pressedSinceQuery[virtualKey] = true;
  Input.held[virtualKey] = down;
}

void ReleaseAllKeys() {
  for (int k = 0; k < 256; k++) {
    Input.held[k] = false;
    Input.pressedSinceQuery[k] = false;
  }
}

void SetScriptPointer(int x, int y, bool inside) {
  Input.scriptPointer = true;
  Input.scriptX = x;
  Input.scriptY = y;
  Input.scriptInside = inside;
}

void SetScriptFocus(int focused) { Input.scriptFocus = focused; }

int PollEvent() {
  PumpInput();
  if (Input.messages.empty()) return EventNone;
  QueuedMessage m = Input.messages.front();
  Input.messages.pop_front();
  if (m.code == EventControl) Input.lastControlId = m.controlId;
  return m.code;
}

int EventControlId() { return Input.lastControlId; }

int TakeWheelSteps() {
  int steps = Input.wheelSteps;
  Input.wheelSteps = 0;
  return steps;
}

int PointerX(int) {
  if (Input.scriptPointer) return Input.scriptInside ? Input.scriptX : -1;
  return Input.pointerInside ? Input.pointerX : -1;
}

int PointerY(int) {
  if (Input.scriptPointer) return Input.scriptInside ? Input.scriptY : -1;
  return Input.pointerInside ? Input.pointerY : -1;
}

int GetAsyncKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return 0;
  int result = Input.held[virtualKey] || Input.pressedSinceQuery[virtualKey];
  Input.pressedSinceQuery[virtualKey] = false;
  return result;
}

int WindowHasFocus() {
  if (Input.scriptFocus >= 0) return Input.scriptFocus;
  return Input.focused && backend::WindowExists() ? 1 : 0;
}

const GamepadState& Gamepad() { return Input.pad; }

int GamepadPressed(int button) {
  if (button < 0 || button >= GamepadButtonCount) return 0;
  int result = Input.padPressed[button];
  Input.padPressed[button] = false;
  return result;
}
