// The key-state query: held keys, presses between queries, and state that is
// current although only one window message is handed out per call. The query
// reads the state the once-a-frame pump (PollEvent) brought up to date.
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

#include "platform/platform.h"

namespace {

void PushKey(SDL_Keycode key, bool down) {
  SDL_Event e = {};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

void PushClick() {
  SDL_Event e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&e);
}

}  // namespace

class KeyStateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char name[] = "key_state_test";
    char* argv[] = {name, nullptr};
    InitPlatform(1, argv);
  }
};

TEST_F(KeyStateTest, HeldKeyCountsUntilReleased) {
  PushKey(SDLK_UP, true);
  PollEvent();
  EXPECT_NE(GetAsyncKeyState(KeyUp), 0);
  EXPECT_NE(GetAsyncKeyState(KeyUp), 0);
  PushKey(SDLK_UP, false);
  // Until the next pump the query still reports what the last one saw.
  EXPECT_NE(GetAsyncKeyState(KeyUp), 0);
  PollEvent();
  EXPECT_EQ(GetAsyncKeyState(KeyUp), 0);
}

TEST_F(KeyStateTest, PressBetweenQueriesIsSeenOnce) {
  PushKey(SDLK_F4, true);
  PushKey(SDLK_F4, false);
  PollEvent();
  EXPECT_NE(GetAsyncKeyState(KeyF4), 0);
  EXPECT_EQ(GetAsyncKeyState(KeyF4), 0);
}

TEST_F(KeyStateTest, RaceKeysReachTheGame) {
  // The race's own keys: pause, reset, lap display, replay, back to the menu.
  const std::pair<SDL_Keycode, int> keys[] = {
      {SDLK_p, KeyP}, {SDLK_r, KeyR}, {SDLK_TAB, KeyTab}, {SDLK_F12, KeyF12}, {SDLK_BACKSPACE, KeyBackspace}};
  for (auto [sdl, vk] : keys) {
    PushKey(sdl, true);
    PollEvent();
    EXPECT_NE(GetAsyncKeyState(vk), 0) << vk;
    PushKey(sdl, false);
    PollEvent();
    EXPECT_EQ(GetAsyncKeyState(vk), 0) << vk;
  }
}

TEST_F(KeyStateTest, OnlyThePumpEndsTheProgram) {
  // A close request waiting in the queue is not read by the queries.
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(GetAsyncKeyState(KeyEscape), 0);
  EXPECT_EQ(PointerX(0), -1);
  EXPECT_EQ(WindowHasFocus(), 0);
  SDL_FlushEvent(SDL_QUIT);
}

TEST_F(KeyStateTest, KeysAreCurrentWhileMessagesWait) {
  for (int i = 0; i < 5; i++) PushClick();
  PushKey(SDLK_ESCAPE, true);
  // Only one message is handed out, but the key state already knows Escape.
  EXPECT_EQ(PollEvent(), EventLeftButtonUp);
  EXPECT_NE(GetAsyncKeyState(KeyEscape), 0);
  PushKey(SDLK_ESCAPE, false);
  int messages = 0;
  while (PollEvent() != EventNone) messages++;
  EXPECT_EQ(messages, 4);
  EXPECT_EQ(GetAsyncKeyState(KeyEscape), 0);
}

TEST_F(KeyStateTest, KeysWithoutMeaningAreNotReported) {
  PushKey(SDLK_a, true);
  PushKey(SDLK_q, true);
  PollEvent();
  for (int vk = 1; vk < 256; vk++) EXPECT_EQ(GetAsyncKeyState(vk), 0) << vk;
  EXPECT_EQ(GetAsyncKeyState(0), 0);
  EXPECT_EQ(GetAsyncKeyState(300), 0);
  EXPECT_EQ(GetAsyncKeyState(-1), 0);
}
