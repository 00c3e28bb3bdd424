// present_test.cpp - clearing and presenting a frame, seen on the display
// itself. Runs on a virtual display of its own, so that no other test's
// window covers ours.
#include "tests/engine/gl_window.h"

// The colour the X server shows at the middle of the screen as 0xRRGGBB
// (x_screen.cpp; Xlib's macros stay out of the test code).
unsigned long DisplayedPixelAtScreenCentre();

namespace {

using DisplayTest = GlWindow;

TEST_F(DisplayTest, ClearAndFlipPresentTheFrame) {
  SetClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  ClearScreen();
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(clear[1], 1.0f);
  EXPECT_EQ(Pixel(10, 10), (Rgb{0, 255, 0}));
  FlipScreen();
  // The presented frame is what the display shows: the centred window covers
  // the middle of the screen.
  EXPECT_EQ(DisplayedPixelAtScreenCentre(), 0x00ff00u);
  SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  ClearScreen();
  FlipScreen();
  EXPECT_EQ(DisplayedPixelAtScreenCentre(), 0x0000ffu);
  // The depth buffer is cleared as well.
  GLfloat depth = 0;
  ClearScreen();
  glReadPixels(10, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_EQ(depth, 1.0f);
}

// The full screen on a display without an 800 x 600 mode draws into an
// off-screen picture shown scaled; reading back still gives that picture.
TEST_F(DisplayTest, FullScreenPictureReadsBackAndFillsTheDisplay) {
  CloseScreen();
  LoadInputScript("answer yes\n");
  OpenScreen(TestWidth, TestHeight, 32, "Dashlings engine test");
  ASSERT_TRUE(GameWindowExists());
  SetClearColor(0, 0, 1, 1);
  ClearScreen();
  Begin2D(TestWidth, TestHeight);
  DrawRect(0, 0, 1, 1, 1, 0, 0, 1);
  DrawRect(799, 599, 800, 600, 0, 1, 0, 1);
  auto screen = Screen();
  EXPECT_EQ(At(screen, 0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(screen, 799, 599), (Rgb{0, 255, 0}));
  EXPECT_EQ(At(screen, 400, 300), (Rgb{0, 0, 255}));
  FlipScreen();
  EXPECT_EQ(DisplayedPixelAtScreenCentre(), 0x0000ffu);
}

}  // namespace
