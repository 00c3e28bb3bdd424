// events.cpp - the SDL back end's events, keys, pointer, focus and gamepads.
#include <vector>

#include "platform/sdl/sdl_window.h"

namespace {

// The game controllers open now, in the order they were plugged in; the
// first is the one that drives.
struct Pads {
  std::vector<SDL_GameController*> open;
  uint32_t pressed; // buttons of the first pad that went down since the last reading
};
Pads PadState = {{}, 0};

SDL_GameController* DrivingPad() { return PadState.open.empty() ? nullptr : PadState.open.front(); }

void PadAdded(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* pad : PadState.open)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return; // already open
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (pad) PadState.open.push_back(pad);
}

void PadRemoved(SDL_JoystickID id) {
  for (size_t i = 0; i < PadState.open.size(); i++) {
    SDL_GameController* pad = PadState.open[i];
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != id) continue;
    if (i == 0) PadState.pressed = 0; // the next pad starts with no presses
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
  SDL_GameController* pad = DrivingPad();
  if (!pad || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != id) return;
  for (int b = 0; b < backend::PadButtonCount; b++)
    if (PadButtons[b] == button) PadState.pressed |= 1u << b;
}

// SDL key code to the virtual-key code the platform uses; 0 = no meaning.
int VirtualKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return 0x1B;    // ends the race, leaves the editor
    case SDLK_LEFT: return 0x25;      // steer left / cursor left
    case SDLK_UP: return 0x26;        // throttle / cursor up
    case SDLK_RIGHT: return 0x27;     // steer right / cursor right
    case SDLK_DOWN: return 0x28;      // brake and reverse / cursor down
    case SDLK_F1: return 0x70;        // overhead camera
    case SDLK_F2: return 0x71;        // tilted camera
    case SDLK_F3: return 0x72;        // angled camera
    case SDLK_F4: return 0x73;        // chase camera
    case SDLK_F5: return 0x74;        // hearse
    case SDLK_F6: return 0x75;        // racer
    case SDLK_F7: return 0x76;        // oldtimer
    case SDLK_LCTRL: return 0xA2;     // handbrake / editor: with Z or Y
    case SDLK_RCTRL: return 0xA3;     // editor: with Z or Y
    case SDLK_LSHIFT: return 0xA0;    // editor: Ctrl+Shift+Z redoes
    case SDLK_RSHIFT: return 0xA1;
    case SDLK_t: return 0x54;         // editor: test drive
    case SDLK_y: return 0x59;         // editor: Ctrl+Y redoes
    case SDLK_z: return 0x5A;         // editor: Ctrl+Z undoes
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return backend::KeyReturn; // confirms dialogs, chooses a menu button
    case SDLK_SPACE: return backend::KeySpace;
    case SDLK_BACKSPACE: return backend::KeyBackspace; // race: back to the menu
    case SDLK_TAB: return 0x09;       // race: hides and shows the lap display
    case SDLK_p: return 0x50;         // race: pause
    case SDLK_r: return 0x52;         // race: back to the start cell
    case SDLK_F12: return 0x7B;       // race: saves the last lap as a replay
    case SDLK_DELETE: return backend::KeyDelete;
    case SDLK_HOME: return backend::KeyHome;
    case SDLK_END: return backend::KeyEnd;
    case SDLK_PAGEUP: return backend::KeyPageUp;
    case SDLK_PAGEDOWN: return backend::KeyPageDown;
    default: return 0;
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
      out.key = VirtualKeyOf(e.key.keysym.sym);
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

void backend::ReadGamepad(PadReading& out) {
  out = PadReading{};
  SDL_GameController* pad = DrivingPad();
  if (!pad) return;
  auto axis = [pad](SDL_GameControllerAxis a) {
    float v = SDL_GameControllerGetAxis(pad, a) / 32767.0f;
    return v < -1.0f ? -1.0f : v;
  };
  out.connected = true;
  out.leftX = axis(SDL_CONTROLLER_AXIS_LEFTX);
  out.leftY = axis(SDL_CONTROLLER_AXIS_LEFTY);
  out.leftTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  out.rightTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  for (int b = 0; b < PadButtonCount; b++)
    if (SDL_GameControllerGetButton(pad, PadButtons[b])) out.held |= 1u << b;
  // A press and release between two readings still counts as a press.
  out.pressed = PadState.pressed;
  PadState.pressed = 0;
}
