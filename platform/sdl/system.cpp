// system.cpp - the SDL back end's start and end, clock, executable folder and
// message boxes.
#include <cstdio>

#include "platform/sdl/sdl_window.h"

void backend::Start() {
  // Keep SDL from grabbing the compositor's bypass and from clobbering the
  // screen saver on a desktop: the game is a plain window.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The platform's own handlers end the game on SIGTERM and SIGINT.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "dashlings: cannot start the video system: %s\n", SDL_GetError());
  }
  // Game controllers: the pads plugged in now arrive as "added" events at the
  // first pump like those plugged in later. Their state is read whether or
  // not the window has the focus (the race pauses by itself while it has not).
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "dashlings: no gamepads: %s\n", SDL_GetError());
  WatchDisplayConnection();
}

void backend::Stop() { SDL_Quit(); }

std::string backend::ExecutableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string folder = base;
  SDL_free(base);
  return folder;
}

std::vector<std::string> backend::Arguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

uint32_t backend::Ticks() { return SDL_GetTicks(); }

void backend::Sleep(uint32_t ms) { SDL_Delay(ms); }

int backend::ShowBox(const char* caption, const char* text, bool yesNo) {
  const SDL_MessageBoxButtonData yesNoButtons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
  };
  const SDL_MessageBoxButtonData okButton[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"},
  };
  SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, caption, text, yesNo ? 2 : 1,
                            yesNo ? yesNoButtons : okButton, nullptr};
  int pressed = 0;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    std::fprintf(stderr, "dashlings: cannot show a message box (%s)\n", SDL_GetError());
    return -1;
  }
  return pressed == 1 ? 1 : 0;
}

// SDL has no file dialog: the GUI kit draws its own in the game's picture.
bool backend::SystemFileDialog(const char*, const char*, const char*, const std::string&, bool, std::string&) {
  return false;
}
