// The menu's click timing on a real window: a release polled at the end of
// frame n chooses at frame n + 2, with the pointer position of frame n + 2
// (as the pump at the end of frame n + 1 left it). Script commands run from
// the pump at the end of a frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/engine.h"
#include "game/game.h"
#include "platform/platform.h"

class MenuClickTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char name[] = "menu_click_test";
    char* argv[] = {name, nullptr};
    InitPlatform(1, argv);
    LoadInputScript("answer no\n");
    InitEngine();
    OpenScreen(ScreenWidth, ScreenHeight, 32, "Dashlings");
  }
  void SetUp() override {
    Menu = MenuState{};
    // Drain whatever earlier frames left queued.
    while (PollEvent() != EventNone) {
    }
  }
  // Runs menu frames until the script's input is due, then n more.
  static void Frames(int n) {
    for (int i = 0; i < n; i++) RunMenuFrame();
  }
};

TEST_F(MenuClickTest, ReleaseChoosesTwoFramesAfterItIsPolled) {
  LoadInputScript("move 300 360\nrelease\n");
  Frames(1); // polls the release at its end
  EXPECT_EQ(Menu.lastEvent, EventLeftButtonUp);
  EXPECT_EQ(Menu.mode, 0);
  Frames(1); // sets clickFlag at its end
  EXPECT_EQ(Menu.clickFlag, 1);
  EXPECT_EQ(Menu.mode, 0);
  Frames(1);
  EXPECT_EQ(Menu.mode, Practice);
}

TEST_F(MenuClickTest, ChoiceUsesThePointerOfTheActingFrame) {
  LoadInputScript("move 300 360\nrelease\n");
  Frames(1);
  LoadInputScript("move 300 530\n"); // over QUIT when the click is acted on
  Frames(1);
  EXPECT_EQ(Menu.mode, 0);
  Frames(1);
  EXPECT_EQ(Menu.mode, Quit);
}

TEST_F(MenuClickTest, OnlyTheHitBoxCounts) {
  struct Case { int x, y, mode; };
  const Case cases[] = {
      {150, 340, Practice}, {450, 380, Practice}, // both edges of the hit box
      {451, 360, 0},        {300, 381, 0},        // on the highlight bar only
      {300, 400, Career},   {300, 457, Editor},   {300, 514, Quit},
  };
  for (const Case& c : cases) {
    Menu = MenuState{};
    LoadInputScript("move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nrelease\n");
    Frames(3);
    EXPECT_EQ(Menu.mode, c.mode) << c.x << "," << c.y;
  }
}

TEST_F(MenuClickTest, PressAloneChoosesNothing) {
  LoadInputScript("move 300 360\npress\n");
  Frames(4);
  EXPECT_EQ(Menu.mode, 0);
}

TEST_F(MenuClickTest, PointerOutsideReadsMinusOne) {
  LoadInputScript("leave\n");
  Frames(2);
  EXPECT_EQ(Menu.mouseX, -1);
  EXPECT_EQ(Menu.mouseY, -1);
}

TEST_F(MenuClickTest, UpDownMoveTheHighlightAndEnterChooses) {
  LoadInputScript("leave\n");
  Frames(1);
  struct Case { const char* keys; int mode; };
  const Case cases[] = {
      {"down", Practice}, {"down down", Career}, {"down down down", Editor},
      {"up", Quit},       {"down down down down down", Practice}, {"", 0}, // Enter without a highlight
  };
  for (const Case& c : cases) {
    Menu = MenuState{};
    std::string script;
    for (const char* k = c.keys; *k;) {
      script += "tap " + std::string(k, k + (std::strchr(k, ' ') ? std::strchr(k, ' ') - k : std::strlen(k))) + "\n";
      k = std::strchr(k, ' ') ? std::strchr(k, ' ') + 1 : k + std::strlen(k);
    }
    // A key pressed in one frame and seen released in the next, as a
    // player's key press lasts.
    for (size_t start = 0; start < script.size();) {
      size_t end = script.find('\n', start);
      LoadInputScript(script.substr(start, end - start + 1));
      Frames(2);
      start = end + 1;
    }
    EXPECT_EQ(Menu.mode, 0) << c.keys;
    LoadInputScript("tap enter\n");
    Frames(2);
    EXPECT_EQ(Menu.mode, c.mode) << c.keys;
  }
  // The pointer over a button wins over the keyboard's highlight.
  Menu = MenuState{};
  LoadInputScript("tap down\n");
  Frames(1);
  LoadInputScript("move 300 530\nrelease\n");
  Frames(3);
  EXPECT_EQ(Menu.mode, Quit);
}
