// sdl_window.h - what the SDL back end's files (and the tests of the SDL back
// end) share. Not included outside platform/sdl/ and its tests.
#pragma once

#include <SDL.h>

#include "platform/backend.h"

// The game's window, nullptr while there is none.
SDL_Window* GameWindowHandle();
