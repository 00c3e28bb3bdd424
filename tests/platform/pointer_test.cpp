// The pointer position the game reads, from real pointer motion on the X
// server: in the scaled full screen (a display without an 800 x 600 mode) a
// pointer in the black bars reports the nearest picture edge; in a window, a
// pointer outside reports -1. The same holds for a window opened in the
// other mode and switched. Runs on a virtual display of its own, whose size
// chooses the cases (bars above and below, or left and right).
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sdl/sdl_window.h"

namespace {

struct PointerCase {
  int screenW, screenH; // the display the case belongs to
  int fullscreen;
  int x, y;             // where the pointer goes, in screen pixels
  int expectX, expectY; // what PointerX and PointerY report
};

const PointerCase Cases[] = {
    // 1024 x 1024: the picture is 1024 x 768 at y = 128, bars above and below.
    {1024, 1024, 1, 512, 512, 400, 300},
    {1024, 1024, 1, 512, 1000, 400, 599}, // the bar under the picture
    {1024, 1024, 1, 512, 10, 400, 0},     // the bar above it
    {1024, 1024, 1, 1023, 1023, 799, 599},
    {1024, 1024, 1, 0, 0, 0, 0},
    {1024, 1024, 1, 256, 127, 200, 0},
    {1024, 1024, 1, 256, 896, 200, 599},
    // 1280 x 720: the picture is 960 x 720 at x = 160, bars left and right.
    {1280, 720, 1, 640, 360, 400, 300},
    {1280, 720, 1, 10, 360, 0, 300},
    {1280, 720, 1, 1270, 719, 799, 599},
    {1280, 720, 1, 159, 0, 0, 0},
    {1280, 720, 1, 1120, 180, 799, 150},
    // A window in the middle of either display: outside it is outside.
    {1024, 1024, 0, 10, 10, -1, -1},
    {1024, 1024, 0, 512, 1020, -1, -1},
    {1024, 1024, 0, 512, 512, 400, 300},
    {1280, 720, 0, 1270, 360, -1, -1},
    {1280, 720, 0, 640, 360, 400, 300},
};

// Moves the real pointer and waits until the game's window has had the
// motion from the server (or has seen the pointer leave), then reads the
// game's pointer.
void MovePointer(int x, int y, int& px, int& py) {
  SDL_Window* window = GameWindowHandle();
  int wx, wy, ww, wh;
  SDL_GetWindowPosition(window, &wx, &wy);
  SDL_GetWindowSize(window, &ww, &wh);
  bool inside = x >= wx && y >= wy && x < wx + ww && y < wy + wh;
  SDL_WarpMouseGlobal(x, y);
  for (int i = 0; i < 2000; i++) {
    PollEvent(); // takes in the queued events
    px = PointerX(0);
    py = PointerY(0);
    int mx, my;
    SDL_GetMouseState(&mx, &my);
    if (inside ? SDL_GetMouseFocus() == window && mx == x - wx && my == y - wy : SDL_GetMouseFocus() == nullptr)
      return;
    SDL_Delay(10);
  }
  ADD_FAILURE() << "the pointer never reached " << x << ", " << y;
}

}  // namespace

TEST(Pointer, BarsOfTheScaledFullScreenMapToThePictureEdge) {
  char name[] = "pointer_test";
  char* argv[] = {name, nullptr};
  InitPlatform(1, argv);
  SDL_Rect screen;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
  int ran = 0;
  for (int run = 0; run < 4; run++) {
    const int fullscreen = run % 2 == 0;
    const bool switched = run >= 2;
    ASSERT_EQ(OpenGameWindow(800, 600, "Dashlings pointer test", switched ? !fullscreen : fullscreen), 1);
    if (switched) {
      ASSERT_EQ(SetGameWindowFullScreen(fullscreen), 1);
    }
    ASSERT_EQ(GameWindowIsFullScreen(), fullscreen);
    for (const PointerCase& c : Cases) {
      if (c.screenW != screen.w || c.screenH != screen.h || c.fullscreen != fullscreen) continue;
      SCOPED_TRACE(testing::Message() << (fullscreen ? "full screen" : "window") << (switched ? " (switched)" : "")
                                      << " at " << c.x << ", " << c.y);
      int px = -2, py = -2;
      MovePointer(c.x, c.y, px, py);
      EXPECT_EQ(px, c.expectX);
      EXPECT_EQ(py, c.expectY);
      ran++;
    }
    CloseGameWindow();
  }
  EXPECT_GT(ran, 0) << "no cases for a " << screen.w << " x " << screen.h << " display";
}
