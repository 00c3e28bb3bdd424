// events.cpp - the SDL back end's events, keys, pointer and focus.
#include "platform/sdl/sdl_window.h"

namespace {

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
