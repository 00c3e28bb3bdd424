// input.cpp - the input state: keys, window messages, pointer, focus, wheel
// and gamepad, and the queries that read it.
//
// The pump (pump.cpp) brings the state up to date once per frame from every
// source; the queries only read it. A key's press is told from its hold here,
// for every caller alike. A frame's key, pointer and focus state is current
// even though PollEvent hands out only one window message per call.
#include <deque>

#include "platform/services.h"

namespace {

struct QueuedMessage {
  WindowMessage code;
  int controlId;
};

// Input state; kept for the whole run.
struct InputState {
  bool held[KeyCount];
  bool pressedSinceQuery[KeyCount];
  bool downAtPressedQuery[KeyCount]; // the key as its last IsKeyPressed saw it
  int pressesSinceTake[KeyCount];    // presses since the last TakeKeyPresses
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
InputState Input = {{}, {}, {}, {}, {}, 0, 0, false, -1, -1, false, -1, false, -1, -1, false, {}, {}};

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

}  // namespace

void ApplyDeviceEvent(const backend::Event& e) {
  switch (e.type) {
    case backend::EventType::FocusLost:
      // Keys held while the focus goes elsewhere no longer reach us.
      for (bool& h : Input.held) h = false;
      break;
    case backend::EventType::KeyDown:
    case backend::EventType::KeyUp:
      SetKeyState(e.key, e.type == backend::EventType::KeyDown);
      break;
    case backend::EventType::ButtonDown:
    case backend::EventType::ButtonUp:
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

void ReadDeviceState() {
  int wx, wy;
  Input.pointerInside = backend::PointerInWindow(wx, wy) &&
                        backend::ScreenToPicture(wx, wy, Input.pointerX, Input.pointerY);
  Input.focused = backend::HasFocus();
  ReadPad();
}

void PushWindowMessage(WindowMessage code, int controlId) { Input.messages.push_back({code, controlId}); }

static bool ValidKey(Key key) { return key > KeyNone && key < KeyCount; }

void SetKeyState(Key key, bool down) {
  if (!ValidKey(key)) return;
  if (down && !Input.held[key]) {
    Input.pressedSinceQuery[key] = true;
    Input.pressesSinceTake[key]++;
  }
  Input.held[key] = down;
}

bool KeyIsHeld(Key key) { return ValidKey(key) && Input.held[key]; }

void ReleaseAllKeys() {
  for (int k = 0; k < KeyCount; k++) {
    Input.held[k] = false;
    Input.pressedSinceQuery[k] = false;
    Input.pressesSinceTake[k] = 0;
  }
}

void SetScriptPointer(int x, int y, bool inside) {
  Input.scriptPointer = true;
  Input.scriptX = x;
  Input.scriptY = y;
  Input.scriptInside = inside;
}

void SetScriptFocus(int focused) { Input.scriptFocus = focused; }

int TakeWindowMessage() {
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

bool IsKeyDown(Key key) {
  if (!ValidKey(key)) return false;
  bool down = Input.held[key] || Input.pressedSinceQuery[key];
  Input.pressedSinceQuery[key] = false;
  return down;
}

bool IsKeyPressed(Key key) {
  if (!ValidKey(key)) return false;
  bool down = IsKeyDown(key);
  bool pressed = down && !Input.downAtPressedQuery[key];
  Input.downAtPressedQuery[key] = down;
  return pressed;
}

void ForgetKeyPresses(Key key) {
  IsKeyPressed(key);
  TakeKeyPresses(key);
}

int TakeKeyPresses(Key key) {
  if (!ValidKey(key)) return 0;
  int presses = Input.pressesSinceTake[key];
  Input.pressesSinceTake[key] = 0;
  return presses;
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
