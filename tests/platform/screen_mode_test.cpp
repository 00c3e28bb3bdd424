// Switching window 0 between a window and the scaled full screen while it
// runs: by the call and by the keys F11 and Alt+Enter, arriving as real SDL
// key events through the pump. The GL context and its textures stay, the
// picture is drawn in the new mode, and the game never sees the Enter of
// Alt+Enter. Runs on a 1280 x 720 virtual display of its own (no 800 x 600
// mode: the full screen is the scaled one).
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sdl/sdl_window.h"

namespace {

void PushKey(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event e = {};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

struct Size {
  int w, h;
};

Size WindowSize() {
  Size s;
  SDL_GetWindowSize(GameWindowHandle(), &s.w, &s.h);
  return s;
}

// Draws the texture over the whole picture and reads the picture's middle
// pixel back from the drawing target (the window, or the off-screen picture).
uint32_t DrawTextureAndRead(GLuint texture) {
  glViewport(0, 0, 800, 600);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0), glVertex2f(-1, -1);
  glTexCoord2f(1, 0), glVertex2f(1, -1);
  glTexCoord2f(1, 1), glVertex2f(1, 1);
  glTexCoord2f(0, 1), glVertex2f(-1, 1);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  unsigned char rgba[4] = {};
  glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  SwapGameWindow();
  return static_cast<uint32_t>(rgba[0]) << 16 | rgba[1] << 8 | rgba[2];
}

class ScreenModeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char name[] = "screen_mode_test";
    char* argv[] = {name, nullptr};
    InitPlatform(1, argv);
  }
  void SetUp() override { ASSERT_EQ(OpenGameWindow(800, 600, "Dashlings screen mode test", 0), 1); }
  void TearDown() override { CloseGameWindow(); }
};

}  // namespace

TEST_F(ScreenModeTest, TexturesAndPictureSurviveEverySwitch) {
  GLuint texture;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const unsigned char red[4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
  EXPECT_EQ(DrawTextureAndRead(texture), 0xff0000u);
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  for (int fullscreen : {1, 0, 1, 0}) {
    SCOPED_TRACE(fullscreen ? "to full screen" : "to the window");
    ASSERT_EQ(SetGameWindowFullScreen(fullscreen), 1);
    EXPECT_EQ(GameWindowIsFullScreen(), fullscreen);
    // Asking for the mode in force changes nothing.
    EXPECT_EQ(SetGameWindowFullScreen(fullscreen), 1);
    Size s = WindowSize();
    EXPECT_EQ(s.w, fullscreen ? 1280 : 800);
    EXPECT_EQ(s.h, fullscreen ? 720 : 600);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), context);
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_EQ(DrawTextureAndRead(texture), 0xff0000u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(ScreenModeTest, KeysSwitchAndStayOutOfTheGame) {
  struct KeyCase {
    const char* name;
    std::vector<std::pair<SDL_Keycode, int>> keys; // key, 1 down, 2 repeated down, 0 up
    int fullscreenAfter;
    bool enterPressed; // the game sees an Enter press
  };
  const KeyCase cases[] = {
      {"F11", {{SDLK_F11, 1}, {SDLK_F11, 0}}, 1, false},
      {"F11 held", {{SDLK_F11, 1}, {SDLK_F11, 2}, {SDLK_F11, 2}, {SDLK_F11, 0}}, 1, false},
      {"F11 twice", {{SDLK_F11, 1}, {SDLK_F11, 0}, {SDLK_F11, 1}, {SDLK_F11, 0}}, 0, false},
      {"left Alt+Enter", {{SDLK_LALT, 1}, {SDLK_RETURN, 1}, {SDLK_RETURN, 0}, {SDLK_LALT, 0}}, 1, false},
      {"right Alt+Enter held",
       {{SDLK_RALT, 1}, {SDLK_RETURN, 1}, {SDLK_RETURN, 2}, {SDLK_RETURN, 0}, {SDLK_RALT, 0}}, 1, false},
      {"Alt let go before Enter", {{SDLK_LALT, 1}, {SDLK_RETURN, 1}, {SDLK_LALT, 0}, {SDLK_RETURN, 0}}, 1, false},
      {"Enter alone", {{SDLK_RETURN, 1}, {SDLK_RETURN, 0}}, 0, true},
      {"Enter, then Alt", {{SDLK_RETURN, 1}, {SDLK_LALT, 1}, {SDLK_RETURN, 0}, {SDLK_LALT, 0}}, 0, true},
      {"Alt, then Enter after it", {{SDLK_LALT, 1}, {SDLK_LALT, 0}, {SDLK_RETURN, 1}, {SDLK_RETURN, 0}}, 0, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SetGameWindowFullScreen(0), 1);
    PollEvent();
    ForgetKeyPresses(KeyEnter);
    ForgetKeyPresses(KeyF11);
    // One pump per key, as a player's keys arrive over several frames.
    for (auto [key, state] : c.keys) {
      PushKey(key, state != 0, state == 2);
      PollEvent();
    }
    EXPECT_EQ(GameWindowIsFullScreen(), c.fullscreenAfter);
    EXPECT_EQ(WindowSize().w, c.fullscreenAfter ? 1280 : 800);
    EXPECT_EQ(TakeKeyPresses(KeyEnter) > 0, c.enterPressed);
    EXPECT_EQ(TakeKeyPresses(KeyF11), 0);
  }
}
