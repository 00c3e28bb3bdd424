// window.cpp - the SDL back end's window with its OpenGL context, presenting
// frames, the swap interval, and the letterboxed desktop full screen.
//
// Full screen: a real width x height mode is used where the display offers
// one. Otherwise the window covers the desktop and the game draws into an
// off-screen width x height picture (a framebuffer object) that is scaled
// onto the window with its aspect kept and black bars at presentation. The
// same window and context switch between full screen and a window at any
// time, so that textures and everything drawn with them stay.
#include <SDL_opengl.h>

#include <cstdio>

#include "platform/letterbox.h"
#include "platform/offscreen_picture.h"
#include "platform/sdl/sdl_window.h"


// Set by OpenWindow, cleared by CloseWindow.
static struct {
  SDL_Window* window;
  SDL_GLContext context;
  int pictureWidth, pictureHeight;
  bool fullscreen;  // in a real mode, or covering the desktop
  bool realMode;    // the display was switched to the picture's size
  bool letterbox;   // drawing goes to the off-screen picture
  bool blitted;     // the picture is in the window's back buffer (FinishFrame)
} Win;

SDL_Window* GameWindowHandle() { return Win.window; }

// The rectangle of the drawable that shows the picture.
static SurfaceRect PictureRect() {
  if (!Win.letterbox) return {0, 0, Win.pictureWidth, Win.pictureHeight};
  int ww = Win.pictureWidth, wh = Win.pictureHeight;
  if (Win.window) SDL_GL_GetDrawableSize(Win.window, &ww, &wh);
  return LetterboxRect(Win.pictureWidth, Win.pictureHeight, ww, wh);
}

// The mapping of both queries below; clampToPicture takes a position in the
// letterboxed full screen's bars to the nearest picture edge.
static bool MapToPicture(int wx, int wy, int& px, int& py, bool clampToPicture) {
  if (!Win.window) return false;
  if (Win.letterbox) {
    // Window coordinates are in points; the drawable may be in pixels.
    int winW, winH, drawW, drawH;
    SDL_GetWindowSize(Win.window, &winW, &winH);
    SDL_GL_GetDrawableSize(Win.window, &drawW, &drawH);
    if (winW > 0 && winH > 0) {
      wx = static_cast<int>(static_cast<long>(wx) * drawW / winW);
      wy = static_cast<int>(static_cast<long>(wy) * drawH / winH);
    }
  }
  return SurfaceToPicture(PictureRect(), Win.pictureWidth, Win.pictureHeight, wx, wy,
                          clampToPicture && Win.letterbox, px, py);
}

bool backend::WindowToPicture(int wx, int wy, int& px, int& py) { return MapToPicture(wx, wy, px, py, false); }

bool backend::ScreenToPicture(int wx, int wy, int& px, int& py) { return MapToPicture(wx, wy, px, py, true); }

static SDL_Window* CreateCentredWindow(const char* title, int width, int height, Uint32 flags) {
  return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | flags);
}

bool backend::OpenWindow(int width, int height, const char* title, bool fullscreen) {
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // At least 16 depth bits; 24 where the driver has them, so that the car's
  // shadow, a hundredth of a unit above the road, stays in front of it.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  Win.pictureWidth = width;
  Win.pictureHeight = height;
  Win.letterbox = Win.realMode = false;

  if (fullscreen) {
    SDL_DisplayMode want = {SDL_PIXELFORMAT_RGB888, width, height, 0, nullptr};
    SDL_DisplayMode got;
    if (SDL_GetClosestDisplayMode(0, &want, &got) && got.w == width && got.h == height) {
      Win.window = CreateCentredWindow(title, width, height, SDL_WINDOW_FULLSCREEN);
      SDL_DisplayMode now;
      SDL_PumpEvents();
      // Some servers list modes they cannot switch to: keep the mode only
      // when the display really runs it.
      if (Win.window && (SDL_SetWindowDisplayMode(Win.window, &got) != 0 ||
                         SDL_GetCurrentDisplayMode(0, &now) != 0 || now.w != width || now.h != height)) {
        SDL_DestroyWindow(Win.window);
        Win.window = nullptr;
      }
      Win.realMode = Win.window != nullptr;
    }
    SDL_Rect desktop;
    if (!Win.window && SDL_GetDisplayBounds(0, &desktop) == 0) {
      // A borderless window that covers the desktop; it works with or
      // without a window manager.
      Win.window = SDL_CreateWindow(title, desktop.x, desktop.y, desktop.w, desktop.h,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
      Win.letterbox = Win.window != nullptr;
    }
  }
  // Full screen when either way above opened the window (the desktop
  // covered counts, with the corner picture too).
  Win.fullscreen = Win.window != nullptr;
  if (!Win.window) Win.window = CreateCentredWindow(title, width, height, 0);
  if (!Win.window) {
    std::fprintf(stderr, "dashlings: cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  Win.context = SDL_GL_CreateContext(Win.window);
  if (!Win.context) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    Win.context = SDL_GL_CreateContext(Win.window);
  }
  if (!Win.context) {
    std::fprintf(stderr, "dashlings: cannot create an OpenGL context: %s\n", SDL_GetError());
    SDL_DestroyWindow(Win.window);
    Win.window = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(Win.window, Win.context);
  if (Win.letterbox && !CreateOffscreenPicture(Win.pictureWidth, Win.pictureHeight, SDL_GL_GetProcAddress)) {
    // No off-screen picture: draw straight into the window's corner instead.
    Win.letterbox = false;
  }
  SDL_RaiseWindow(Win.window);
  return true;
}

bool backend::WindowExists() { return Win.window != nullptr; }

// The display switched to a real mode of the picture's size for the window;
// false, and the window as it was, where the display does not really run
// one.
static bool EnterRealMode() {
  SDL_DisplayMode want = {SDL_PIXELFORMAT_RGB888, Win.pictureWidth, Win.pictureHeight, 0, nullptr};
  SDL_DisplayMode got, now;
  if (!SDL_GetClosestDisplayMode(0, &want, &got) || got.w != want.w || got.h != want.h) return false;
  if (SDL_SetWindowDisplayMode(Win.window, &got) == 0 &&
      SDL_SetWindowFullscreen(Win.window, SDL_WINDOW_FULLSCREEN) == 0) {
    SDL_PumpEvents();
    if (SDL_GetCurrentDisplayMode(0, &now) == 0 && now.w == want.w && now.h == want.h) return true;
  }
  SDL_SetWindowFullscreen(Win.window, 0);
  return false;
}

// The window borderless over the whole desktop, the game drawing into the
// off-screen picture; false where there is no such picture.
static bool CoverDesktop() {
  SDL_Rect desktop;
  if (SDL_GetDisplayBounds(0, &desktop) != 0) return false;
  if (!CreateOffscreenPicture(Win.pictureWidth, Win.pictureHeight, SDL_GL_GetProcAddress)) return false;
  SDL_SetWindowBordered(Win.window, SDL_FALSE);
  SDL_SetWindowPosition(Win.window, desktop.x, desktop.y);
  SDL_SetWindowSize(Win.window, desktop.w, desktop.h);
  return true;
}

// A captioned window of the picture's size in the middle of the display.
static void BackToWindow() {
  if (Win.realMode) SDL_SetWindowFullscreen(Win.window, 0);
  if (Win.letterbox) DeleteOffscreenPicture();
  SDL_SetWindowBordered(Win.window, SDL_TRUE);
  SDL_SetWindowSize(Win.window, Win.pictureWidth, Win.pictureHeight);
  SDL_SetWindowPosition(Win.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool backend::SetFullScreen(bool fullscreen) {
  if (!Win.window) return false;
  if (fullscreen == Win.fullscreen) return true;
  // A picture scaled into the back buffer but not yet shown is dropped.
  Win.blitted = false;
  if (fullscreen) {
    Win.realMode = EnterRealMode();
    Win.letterbox = !Win.realMode && CoverDesktop();
    Win.fullscreen = Win.realMode || Win.letterbox;
  } else {
    BackToWindow();
    Win.fullscreen = Win.realMode = Win.letterbox = false;
  }
  SDL_RaiseWindow(Win.window);
  return Win.fullscreen == fullscreen;
}

bool backend::IsFullScreen() { return Win.window && Win.fullscreen; }

bool backend::ContextIsCurrent() { return Win.context && SDL_GL_GetCurrentContext() == Win.context; }

void backend::CloseWindow() {
  if (Win.letterbox) DeleteOffscreenPicture();
  if (Win.context) SDL_GL_DeleteContext(Win.context);
  Win.context = nullptr;
  if (Win.window) SDL_DestroyWindow(Win.window);
  Win.window = nullptr;
  Win.fullscreen = Win.realMode = Win.letterbox = false;
  Win.blitted = false;
}

// The letterboxed picture scaled into the window, once per frame.
static void BlitLetterbox() {
  if (!Win.letterbox || Win.blitted) return;
  int ww, wh, to[4];
  SDL_GL_GetDrawableSize(Win.window, &ww, &wh);
  BlitTarget(PictureRect(), wh, to);
  BlitOffscreenPicture(to, ww, wh);
  Win.blitted = true;
}

void backend::FinishFrame() {
  if (!Win.window) return;
  BlitLetterbox();
  glFinish();
}

void backend::Present() {
  if (!Win.window) return;
  BlitLetterbox();
  SDL_GL_SwapWindow(Win.window);
  if (Win.letterbox) BindOffscreenPicture();
  Win.blitted = false;
}

int backend::DisplayRefreshRate() {
  if (!Win.window) return 0;
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(Win.window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

int backend::GetSwapInterval() { return Win.context ? SDL_GL_GetSwapInterval() : -1; }

void backend::SetSwapInterval(int interval) {
  if (Win.context) SDL_GL_SetSwapInterval(interval);
}
