// xlib.cpp - what the SDL back end does when its X display goes away.
//
// Xlib reports a lost connection (the server ended, the socket broke) to one
// process-wide handler, which must not return. Its default prints a line
// about a "fatal IO error" and exits. Ours says in the game's words what
// happened and ends the program with exit, so the exit handlers still run:
// the music thread is stopped and the sound device closed on the way out.
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/sdl_window.h"

#if defined(DASH_HAVE_XLIB)
#include <X11/Xlib.h>

static int DisplayLost(Display* display) {
  const char* name = display ? DisplayString(display) : nullptr;
  std::fprintf(stderr, "dashlings: the display %s went away; the game ends\n", name && *name ? name : "");
  std::fflush(stdout);
  std::exit(1);
}

void WatchDisplayConnection() { XSetIOErrorHandler(DisplayLost); }
#else
void WatchDisplayConnection() {}
#endif
