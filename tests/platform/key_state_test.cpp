// The key-state queries: held keys, presses between queries, presses seen
// once however long the key is held, and state that is current although only
// one window message is handed out per call. The queries read the state the
// once-a-frame pump (PollEvent) brought up to date.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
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
  EXPECT_TRUE(IsKeyDown(KeyUp));
  EXPECT_TRUE(IsKeyDown(KeyUp));
  PushKey(SDLK_UP, false);
  // Until the next pump the query still reports what the last one saw.
  EXPECT_TRUE(IsKeyDown(KeyUp));
  PollEvent();
  EXPECT_FALSE(IsKeyDown(KeyUp));
}

TEST_F(KeyStateTest, PressBetweenQueriesIsSeenOnce) {
  PushKey(SDLK_F4, true);
  PushKey(SDLK_F4, false);
  PollEvent();
  EXPECT_TRUE(IsKeyDown(KeyF4));
  EXPECT_FALSE(IsKeyDown(KeyF4));
}

TEST_F(KeyStateTest, RaceKeysReachTheGame) {
  // The race's own keys: pause, reset, lap display, replay, back to the menu.
  const std::pair<SDL_Keycode, Key> keys[] = {
      {SDLK_p, KeyP}, {SDLK_r, KeyR}, {SDLK_TAB, KeyTab}, {SDLK_F12, KeyF12}, {SDLK_BACKSPACE, KeyBackspace}};
  for (auto [sdl, vk] : keys) {
    PushKey(sdl, true);
    PollEvent();
    EXPECT_TRUE(IsKeyDown(vk)) << vk;
    PushKey(sdl, false);
    PollEvent();
    EXPECT_FALSE(IsKeyDown(vk)) << vk;
  }
}

TEST_F(KeyStateTest, OnlyThePumpEndsTheProgram) {
  // A close request waiting in the queue is not read by the queries.
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(IsKeyDown(KeyEscape));
  EXPECT_EQ(PointerX(0), -1);
  EXPECT_EQ(WindowHasFocus(), 0);
  SDL_FlushEvent(SDL_QUIT);
}

TEST_F(KeyStateTest, KeysAreCurrentWhileMessagesWait) {
  for (int i = 0; i < 5; i++) PushClick();
  PushKey(SDLK_ESCAPE, true);
  // Only one message is handed out, but the key state already knows Escape.
  EXPECT_EQ(PollEvent(), EventLeftButtonUp);
  EXPECT_TRUE(IsKeyDown(KeyEscape));
  PushKey(SDLK_ESCAPE, false);
  int messages = 0;
  while (PollEvent() != EventNone) messages++;
  EXPECT_EQ(messages, 4);
  EXPECT_FALSE(IsKeyDown(KeyEscape));
}

TEST_F(KeyStateTest, KeysWithoutMeaningAreNotReported) {
  PushKey(SDLK_CAPSLOCK, true);
  PushKey(SDLK_SEMICOLON, true);
  PushKey(SDLK_KP_5, true);
  PollEvent();
  for (int k = KeyNone; k <= KeyCount; k++) EXPECT_FALSE(IsKeyDown(static_cast<Key>(k))) << k;
  EXPECT_FALSE(IsKeyDown(static_cast<Key>(-1)));
  for (SDL_Keycode k : {SDLK_CAPSLOCK, SDLK_SEMICOLON, SDLK_KP_5}) PushKey(k, false);
  PollEvent();
}

// A press is seen once, whether the key is held through many queries or
// tapped between two of them; a key held when its presses are forgotten
// counts again only once let go and pressed anew.
// A list moves a row a press: taps that one slow frame takes together all
// count, and forgetting the presses drops those made before.
TEST_F(KeyStateTest, EveryTapIsCountedWhenOneFrameTakesSeveral) {
  for (int tap = 0; tap < 3; tap++) {
    PushKey(SDLK_DOWN, true);
    PushKey(SDLK_DOWN, false);
  }
  PollEvent();
  EXPECT_EQ(TakeKeyPresses(KeyDown), 3);
  EXPECT_EQ(TakeKeyPresses(KeyDown), 0);
  PushKey(SDLK_DOWN, true);
  PushKey(SDLK_DOWN, false);
  PollEvent();
  ForgetKeyPresses(KeyDown);
  EXPECT_EQ(TakeKeyPresses(KeyDown), 0);
}

TEST_F(KeyStateTest, PressesAreSeenOnceHoweverLongTheKeyIsHeld) {
  PushKey(SDLK_RETURN, true);
  PollEvent();
  EXPECT_TRUE(IsKeyPressed(KeyEnter));
  PollEvent();
  EXPECT_FALSE(IsKeyPressed(KeyEnter));
  EXPECT_TRUE(IsKeyDown(KeyEnter));
  PushKey(SDLK_RETURN, false);
  PollEvent();
  EXPECT_FALSE(IsKeyPressed(KeyEnter));
  // Down and up within one pump.
  PushKey(SDLK_RETURN, true);
  PushKey(SDLK_RETURN, false);
  PollEvent();
  EXPECT_TRUE(IsKeyPressed(KeyEnter));
  EXPECT_FALSE(IsKeyPressed(KeyEnter));
  // Held from before: forgotten until let go.
  PushKey(SDLK_RETURN, true);
  PollEvent();
  ForgetKeyPresses(KeyEnter);
  EXPECT_FALSE(IsKeyPressed(KeyEnter));
  PushKey(SDLK_RETURN, false);
  PollEvent();
  EXPECT_FALSE(IsKeyPressed(KeyEnter));
  PushKey(SDLK_RETURN, true);
  PollEvent();
  EXPECT_TRUE(IsKeyPressed(KeyEnter));
  PushKey(SDLK_RETURN, false);
  PollEvent();
  // Not held when forgotten: the next press counts.
  ForgetKeyPresses(KeyEnter);
  PushKey(SDLK_RETURN, true);
  PollEvent();
  EXPECT_TRUE(IsKeyPressed(KeyEnter));
  PushKey(SDLK_RETURN, false);
  PollEvent();
}

// Scripts and the settings file name keys by KeyScriptName: every key's name
// must lead back to that key, and no two keys may share a name on screen.
TEST(KeyNamesTest, EveryNameLeadsBackToItsKeyAndNoneRepeats) {
  std::set<std::string> shown;
  for (int k = KeyNone + 1; k < KeyCount; k++) {
    Key key = static_cast<Key>(k);
    ASSERT_STRNE(KeyScriptName(key), "") << k;
    EXPECT_EQ(KeyFromScriptName(KeyScriptName(key)), key) << KeyScriptName(key);
    EXPECT_TRUE(shown.insert(KeyDisplayName(key)).second) << KeyDisplayName(key);
  }
  EXPECT_EQ(KeyFromScriptName("no such key"), KeyNone);
  EXPECT_EQ(KeyFromScriptName(""), KeyNone);
}
