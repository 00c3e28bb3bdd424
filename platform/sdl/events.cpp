// events.cpp - the SDL back end's events, keys, pointer, focus and gamepads.
#include <vector>

#include "platform/sdl/sdl_window.h"

namespace {

// The game controllers open now, in the order they were plugged in: the
// first is player 1's, the second player 2's.
struct OpenPad {
  SDL_GameController* controller;
  uint32_t pressed; // buttons that went down since the last reading
};
struct Pads {
  std::vector<OpenPad> open;
};
Pads PadState = {{}};

SDL_JoystickID PadId(SDL_GameController* pad) { return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)); }

void PadAdded(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const OpenPad& pad : PadState.open)
    if (PadId(pad.controller) == id) return; // already open
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (pad) PadState.open.push_back({pad, 0});
}

// The pads plugged in after it move up a player, each with its own presses.
void PadRemoved(SDL_JoystickID id) {
  for (size_t i = 0; i < PadState.open.size(); i++) {
    SDL_GameController* pad = PadState.open[i].controller;
    if (PadId(pad) != id) continue;
    SDL_GameControllerClose(pad);
    PadState.open.erase(PadState.open.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

// The platform's button order (backend.h's PadReading masks).
constexpr SDL_GameControllerButton PadButtons[backend::PadButtonCount] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

void PadButtonDown(SDL_JoystickID id, int button) {
  for (OpenPad& pad : PadState.open) {
    if (PadId(pad.controller) != id) continue;
    for (int b = 0; b < backend::PadButtonCount; b++)
      if (PadButtons[b] == button) pad.pressed |= 1u << b;
  }
}

// SDL key code to the game's key; KeyNone for keys of no meaning.
Key KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return KeyEscape;        // ends the race, leaves the editor
    case SDLK_LEFT: return KeyLeft;            // steer left / cursor left
    case SDLK_UP: return KeyUp;                // throttle / cursor up
    case SDLK_RIGHT: return KeyRight;          // steer right / cursor right
    case SDLK_DOWN: return KeyDown;            // brake and reverse / cursor down
    case SDLK_F1: return KeyF1;                // overhead camera
    case SDLK_F2: return KeyF2;                // tilted camera
    case SDLK_F3: return KeyF3;                // angled camera
    case SDLK_F4: return KeyF4;                // chase camera
    case SDLK_F5: return KeyF5;                // hearse
    case SDLK_F6: return KeyF6;                // racer
    case SDLK_F7: return KeyF7;                // oldtimer
    case SDLK_LCTRL: return KeyLeftControl;    // handbrake / editor: with Z or Y
    case SDLK_RCTRL: return KeyRightControl;   // editor: with Z or Y
    case SDLK_LSHIFT: return KeyLeftShift;     // editor: Ctrl+Shift+Z redoes
    case SDLK_RSHIFT: return KeyRightShift;    // the same
    case SDLK_a: return KeyA;                  // file dialog: Ctrl+A selects the name
    case SDLK_t: return KeyT;                  // editor: test drive
    case SDLK_y: return KeyY;                  // editor: Ctrl+Y redoes
    case SDLK_z: return KeyZ;                  // editor: Ctrl+Z undoes
    case SDLK_RETURN: return KeyEnter;         // confirms dialogs, chooses a menu button
    case SDLK_KP_ENTER: return KeyEnter;       // the same, on the keypad
    case SDLK_SPACE: return KeySpace;          // no action of its own in the game
    case SDLK_BACKSPACE: return KeyBackspace;  // race: back to the menu; dialog: delete left
    case SDLK_TAB: return KeyTab;              // race: hides and shows the lap display
    case SDLK_p: return KeyP;                  // race: pause
    case SDLK_r: return KeyR;                  // race: back to the start cell
    case SDLK_g: return KeyG;                  // race: the ghost on and off
    case SDLK_n: return KeyN;                  // results: the next track
    case SDLK_F12: return KeyF12;              // race: saves the last lap as a replay
    case SDLK_DELETE: return KeyDelete;        // dialog: delete right
    case SDLK_HOME: return KeyHome;            // dialog: caret to the start
    case SDLK_END: return KeyEnd;              // dialog: caret to the end
    case SDLK_PAGEUP: return KeyPageUp;        // dialog: a page up the listing
    case SDLK_PAGEDOWN: return KeyPageDown;    // dialog: a page down the listing
    // Keys of no fixed meaning, for the key bindings.
    case SDLK_b: return KeyB;
    case SDLK_c: return KeyC;
    case SDLK_d: return KeyD;
    case SDLK_e: return KeyE;
    case SDLK_f: return KeyF;
    case SDLK_h: return KeyH;
    case SDLK_i: return KeyI;
    case SDLK_j: return KeyJ;
    case SDLK_k: return KeyK;
    case SDLK_l: return KeyL;
    case SDLK_m: return KeyM;
    case SDLK_o: return KeyO;
    case SDLK_q: return KeyQ;
    case SDLK_s: return KeyS;
    case SDLK_u: return KeyU;
    case SDLK_v: return KeyV;
    case SDLK_w: return KeyW;
    case SDLK_x: return KeyX;
    case SDLK_0: return Key0;
    case SDLK_1: return Key1;
    case SDLK_2: return Key2;
    case SDLK_3: return Key3;
    case SDLK_4: return Key4;
    case SDLK_5: return Key5;
    case SDLK_6: return Key6;
    case SDLK_7: return Key7;
    case SDLK_8: return Key8;
    case SDLK_9: return Key9;
    case SDLK_F8: return KeyF8;
    case SDLK_F9: return KeyF9;
    case SDLK_F10: return KeyF10;
    case SDLK_F11: return KeyF11;              // full screen or window
    case SDLK_LALT: return KeyLeftAlt;         // with Enter: full screen or window
    case SDLK_RALT: return KeyRightAlt;
    case SDLK_INSERT: return KeyInsert;
    default: return KeyNone;
  }
}

// Translates one SDL event; false for events of no interest.
bool Translate(const SDL_Event& e, backend::Event& out) {
  using backend::EventType;
  out = backend::Event{};
  switch (e.type) {
    case SDL_QUIT:
      out.type = EventType::Close;
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.type = EventType::Close;
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.type = EventType::FocusLost;
      else return false;
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
      out.key = KeyOf(e.key.keysym.sym);
      return true;
    case SDL_TEXTINPUT:
      out.type = EventType::Text;
      out.text = e.text.text;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::ButtonDown : EventType::ButtonUp;
      out.button = e.button.button == SDL_BUTTON_LEFT ? backend::ButtonLeft : backend::ButtonOther;
      out.clicks = e.button.clicks;
      out.x = e.button.x;
      out.y = e.button.y;
      return true;
    case SDL_MOUSEWHEEL:
      out.type = EventType::Wheel;
      out.wheel = e.wheel.y;
      return true;
    // Gamepads are kept here; the input state reads them once per pump.
    case SDL_CONTROLLERDEVICEADDED:
      PadAdded(e.cdevice.which);
      return false;
    case SDL_CONTROLLERDEVICEREMOVED:
      PadRemoved(e.cdevice.which);
      return false;
    case SDL_CONTROLLERBUTTONDOWN:
      PadButtonDown(e.cbutton.which, e.cbutton.button);
      return false;
    default:
      return false;
  }
}

}  // namespace

bool backend::NextEvent(Event& event, int waitMs) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_Event e;
  if (waitMs > 0) {
    if (!SDL_WaitEventTimeout(&e, waitMs)) return false;
    if (Translate(e, event)) return true;
  }
  while (SDL_PollEvent(&e))
    if (Translate(e, event)) return true;
  return false;
}

bool backend::SetTextInput(bool on) {
  bool was = SDL_IsTextInputActive();
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
  return was;
}

bool backend::HasFocus() {
  SDL_Window* w = GameWindowHandle();
  return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool backend::PointerInWindow(int& wx, int& wy) {
  SDL_Window* w = GameWindowHandle();
  if (!w || SDL_GetMouseFocus() != w) return false;
  SDL_GetMouseState(&wx, &wy);
  return true;
}

bool backend::LeftButtonHeld() { return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0; }

void backend::ReadGamepads(PadReading (&out)[PadSlots]) {
  for (int slot = 0; slot < PadSlots; slot++) {
    PadReading& r = out[slot];
    r = PadReading{};
    if (static_cast<size_t>(slot) >= PadState.open.size()) continue;
    OpenPad& open = PadState.open[static_cast<size_t>(slot)];
    SDL_GameController* pad = open.controller;
    auto axis = [pad](SDL_GameControllerAxis a) {
      float v = SDL_GameControllerGetAxis(pad, a) / 32767.0f;
      return v < -1.0f ? -1.0f : v;
    };
    r.connected = true;
    r.leftX = axis(SDL_CONTROLLER_AXIS_LEFTX);
    r.leftY = axis(SDL_CONTROLLER_AXIS_LEFTY);
    r.leftTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    r.rightTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    for (int b = 0; b < PadButtonCount; b++)
      if (SDL_GameControllerGetButton(pad, PadButtons[b])) r.held |= 1u << b;
    // A press and release between two readings still counts as a press.
    r.pressed = open.pressed;
    open.pressed = 0;
  }
}
