// sdl_window.h - what the SDL back end's files (and the tests of the SDL back
// end) share. Not included outside platform/sdl/ and its tests.
#pragma once

#include <SDL.h>

#include "platform/backend.h"

// The game's window, nullptr while there is none.
SDL_Window* GameWindowHandle();

// Makes a lost X display end the program with a message and exit code 1
// (through exit, so exit handlers run) instead of Xlib's own report
// (xlib.cpp; nothing where the game does not run on X).
void WatchDisplayConnection();
