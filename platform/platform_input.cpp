// platform_input.cpp - the event pump, window messages, pointer and key state.
//
// Every call that reads input first pulls all queued SDL events into the
// state below, so key and pointer state are current every frame even though
// PollEvent hands out only one window message per call.
#include <deque>

#include "platform/platform_internal.h"

namespace {

struct WindowMessage {
  int code;
  int controlId;
};

// Input state; kept for the whole run.
struct InputState {
  bool held[256];
  bool pressedSinceQuery[256];
  std::deque<WindowMessage> messages;
  int lastControlId;
  bool scriptPointer;         // a script owns the pointer
  int scriptX, scriptY;
  bool scriptInside;
  int scriptFocus;            // -1: the real focus counts
};
InputState Input = {{}, {}, {}, 0, false, -1, -1, false, -1};

// SDL key code to the virtual-key code the game asks for; 0 = not used.
int VirtualKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return KeyEscape;     // ends the race, leaves the editor
    case SDLK_LEFT: return KeyLeft;         // steer left / cursor left
    case SDLK_UP: return KeyUp;             // throttle / cursor up
    case SDLK_RIGHT: return KeyRight;       // steer right / cursor right
    case SDLK_DOWN: return KeyDown;         // brake and reverse / cursor down
    case SDLK_F1: return KeyF1;             // overhead camera
    case SDLK_F2: return KeyF2;             // tilted camera
    case SDLK_F3: return KeyF3;             // angled camera
    case SDLK_F4: return KeyF4;             // chase camera
    case SDLK_F5: return KeyF5;             // hearse
    case SDLK_F6: return KeyF6;             // racer
    case SDLK_F7: return KeyF7;             // oldtimer
    case SDLK_LCTRL: return KeyLeftControl; // handbrake / editor: with Z or Y
    case SDLK_RCTRL: return KeyRightControl; // editor: with Z or Y
    case SDLK_LSHIFT: return KeyLeftShift;  // editor: Ctrl+Shift+Z redoes
    case SDLK_RSHIFT: return KeyRightShift;
    case SDLK_t: return KeyT;               // editor: test drive
    case SDLK_y: return KeyY;               // editor: Ctrl+Y redoes
    case SDLK_z: return KeyZ;               // editor: Ctrl+Z undoes
    case SDLK_RETURN: return KeyEnter;      // confirms dialogs, chooses a menu button
    case SDLK_BACKSPACE: return KeyBackspace; // race: back to the menu
    case SDLK_TAB: return KeyTab;           // race: hides and shows the lap display
    case SDLK_p: return KeyP;               // race: pause
    case SDLK_r: return KeyR;               // race: back to the start cell
    case SDLK_F12: return KeyF12;           // race: saves the last lap as a replay
    case SDLK_SPACE: return 0x20;
    default: return 0;
  }
}

void HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      CloseRequested();
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) CloseRequested();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys held while the focus goes elsewhere no longer reach us.
        for (bool& h : Input.held) h = false;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = VirtualKeyOf(e.key.keysym.sym);
      if (vk) SetKeyState(vk, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ControlsHandleEvent(e)) break;
      if (e.button.button == SDL_BUTTON_LEFT)
        PushWindowMessage(e.type == SDL_MOUSEBUTTONUP ? EventLeftButtonUp : 0x201, 0);
      break;
    default:
      break;
  }
}

}  // namespace

void PumpInput() {
  RunDueScriptCommands();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void PushWindowMessage(int code, int controlId) { Input.messages.push_back({code, controlId}); }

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
  WindowMessage m = Input.messages.front();
  Input.messages.pop_front();
  if (m.code == EventControl) Input.lastControlId = m.controlId;
  return m.code;
}

int EventControlId() { return Input.lastControlId; }

// The real pointer, from SDL's record of the window under the mouse.
static bool RealPointer(int& x, int& y) {
  SDL_Window* w = GameWindowHandle();
  if (!w || SDL_GetMouseFocus() != w) return false;
  int wx, wy;
  SDL_GetMouseState(&wx, &wy);
  return ScreenToPicture(wx, wy, x, y);
}

int PointerX(int) {
  PumpInput();
  if (Input.scriptPointer) return Input.scriptInside ? Input.scriptX : -1;
  int x, y;
  return RealPointer(x, y) ? x : -1;
}

int PointerY(int) {
  PumpInput();
  if (Input.scriptPointer) return Input.scriptInside ? Input.scriptY : -1;
  int x, y;
  return RealPointer(x, y) ? y : -1;
}

int GetAsyncKeyState(int virtualKey) {
  PumpInput();
  if (virtualKey <= 0 || virtualKey > 255) return 0;
  int result = Input.held[virtualKey] || Input.pressedSinceQuery[virtualKey];
  Input.pressedSinceQuery[virtualKey] = false;
  return result;
}

int WindowHasFocus() {
  PumpInput();
  if (Input.scriptFocus >= 0) return Input.scriptFocus;
  SDL_Window* w = GameWindowHandle();
  if (!w) return 0;
  return (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS) ? 1 : 0;
}
