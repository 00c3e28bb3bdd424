// display_test.cpp - the screen and the frame against a real GL context: the
// state OpenScreen leaves, the projections, blending, culling, wireframe,
// presenting, focus, the swap interval and closing.
#include <cmath>
#include <cstdlib>

#include "platform/numbers.h"
#include "tests/engine/gl_window.h"

namespace {

void ExpectMatrix(GLenum which, const double (&want)[16], double tolerance = 1e-5) {
  GLfloat m[16];
  glGetFloatv(which, m);
  for (int i = 0; i < 16; i++) EXPECT_NEAR(m[i], want[i], tolerance) << "element " << i;
}

const double Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// glOrtho(0, w, h, 0, n, f) as a column-major matrix.
void Ortho(double w, double h, double n, double f, double (&m)[16]) {
  const double o[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, -2 / (f - n), 0, -1, 1, -(f + n) / (f - n), 1};
  for (int i = 0; i < 16; i++) m[i] = o[i];
}

using DisplayTest = GlWindow;

TEST_F(DisplayTest, OpenScreenLeavesTheScreenProjectionAndDefaults) {
  const AfterOpen& a = afterOpen();
  EXPECT_EQ(a.viewport[0], 0);
  EXPECT_EQ(a.viewport[1], 0);
  EXPECT_EQ(a.viewport[2], 800);
  EXPECT_EQ(a.viewport[3], 600);
  double ortho[16];
  Ortho(800, 600, 0, 100, ortho);
  for (int i = 0; i < 16; i++) {
    EXPECT_NEAR(a.projection[i], ortho[i], 1e-6) << "projection " << i;
    EXPECT_EQ(a.modelview[i], Identity[i]) << "modelview " << i;
  }
  EXPECT_EQ(a.matrixMode, GL_MODELVIEW);
  EXPECT_TRUE(a.depthTest);
  // Everything else at the GL defaults.
  for (GLenum off : {GL_LIGHTING, GL_TEXTURE_2D, GL_CULL_FACE, GL_BLEND, GL_FOG, GL_ALPHA_TEST})
    EXPECT_FALSE(glIsEnabled(off)) << std::hex << off;
  GLint env = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
  EXPECT_EQ(env, GL_MODULATE);
  EXPECT_GE(GetInt(GL_DEPTH_BITS), 16);
  EXPECT_TRUE(GetInt(GL_DOUBLEBUFFER));
  // Begin2DScreen gives the same projection again after another one.
  Begin3D(400, 300, 100, 45);
  Begin2DScreen();
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 800);
  EXPECT_EQ(viewport[3], 600);
  ExpectMatrix(GL_PROJECTION_MATRIX, ortho);
  ExpectMatrix(GL_MODELVIEW_MATRIX, Identity);
}

TEST_F(DisplayTest, Begin2DPutsTheOriginTopLeftAndTurnsDepthOff) {
  glEnable(GL_DEPTH_TEST);
  glTranslatef(5, 5, 0);
  Begin2D(800, 600);
  double ortho[16];
  Ortho(800, 600, -1024, 1024, ortho);
  ExpectMatrix(GL_PROJECTION_MATRIX, ortho);
  ExpectMatrix(GL_MODELVIEW_MATRIX, Identity);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  // Pixel (0, 0) is the top-left one, (799, 599) the bottom-right one.
  DrawRect(0, 0, 1, 1, 1, 0, 0, 1);
  DrawRect(799, 599, 800, 600, 0, 1, 0, 1);
  auto screen = Screen();
  EXPECT_EQ(At(screen, 0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(screen, 1, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(screen, 0, 1), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(screen, 799, 599), (Rgb{0, 255, 0}));
  EXPECT_EQ(At(screen, 798, 599), (Rgb{0, 0, 0}));
}

TEST_F(DisplayTest, Begin3DSetsViewportAndPerspectiveButKeepsTheModelview) {
  glTranslatef(1, 2, 3);
  Begin3D(400, 300, 100.0f, 45.0f);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 400);
  EXPECT_EQ(viewport[3], 300);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
  const double translated[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  ExpectMatrix(GL_MODELVIEW_MATRIX, translated);
  // Aspect 4/3, vertical field 45 degrees, near 0.1, far 100.
  const double f = 1 / std::tan(22.5 * Pi / 180), n = 0.1, fa = 100;
  const double perspective[16] = {f * 3 / 4, 0, 0, 0, 0, f, 0, 0, 0, 0, (fa + n) / (n - fa), -1,
                                  0, 0, 2 * fa * n / (n - fa), 0};
  ExpectMatrix(GL_PROJECTION_MATRIX, perspective);
  // The far plane comes before the field of view.
  Begin3D(800, 600, 300.0f, 45.0f);
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  EXPECT_NEAR(m[5], f, 1e-5);
  EXPECT_NEAR(m[14], 2 * 300 * n / (n - 300), 1e-4);
}

TEST_F(DisplayTest, BlendSwitchesLeaveTheExactState) {
  BeginBlend();
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_EQ(GetInt(GL_ALPHA_TEST_FUNC), GL_GREATER);
  GLfloat ref = 0;
  glGetFloatv(GL_ALPHA_TEST_REF, &ref);
  EXPECT_NEAR(ref, 0.05f, 1e-6);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(GetInt(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(GetInt(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  // Half-transparent red over blue mixes; alpha at or below 0.05 is cut.
  DrawRect(0, 0, 100, 100, 0, 0, 1, 1);
  DrawRect(0, 0, 50, 100, 1, 0, 0, 0.5f);
  DrawRect(50, 0, 100, 100, 1, 0, 0, 0.05f);
  auto screen = Screen();
  Rgb mixed = At(screen, 25, 50);
  EXPECT_NEAR(mixed.r, 128, 2);
  EXPECT_NEAR(mixed.b, 128, 2);
  EXPECT_EQ(At(screen, 75, 50), (Rgb{0, 0, 255}));

  EndBlend();
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "blending stays on once turned on";
  EXPECT_EQ(GetInt(GL_BLEND_SRC), GL_DST_ALPHA);
  EXPECT_EQ(GetInt(GL_BLEND_DST), GL_ZERO);
  // With no alpha in the colour buffer a fragment is written unchanged.
  if (GetInt(GL_ALPHA_BITS) == 0) {
    DrawRect(200, 0, 300, 100, 0, 1, 0, 0.5f);
    EXPECT_EQ(Pixel(250, 50), (Rgb{0, 255, 0}));
  }
  glDisable(GL_BLEND);
}

TEST_F(DisplayTest, CullingWireframeAndLineWidthArePlainSwitches) {
  EnableCulling();
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(GetInt(GL_CULL_FACE_MODE), GL_BACK);
  EXPECT_EQ(GetInt(GL_FRONT_FACE), GL_CCW);
  DisableCulling();
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

  WireframeOn();
  GLint modes[2];
  glGetIntegerv(GL_POLYGON_MODE, modes);
  EXPECT_EQ(modes[0], GL_LINE);
  EXPECT_EQ(modes[1], GL_LINE);
  SetLineWidth(3);
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 3.0f);
  // A wire-frame square leaves its inside untouched.
  DrawQuad2D(100, 100, 200, 200);
  auto screen = Screen();
  EXPECT_EQ(At(screen, 200, 200), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(screen, 200, 100), (Rgb{255, 255, 255}));
  WireframeOff();
  glGetIntegerv(GL_POLYGON_MODE, modes);
  EXPECT_EQ(modes[0], GL_FILL);
  SetLineWidth(1);
}

TEST_F(DisplayTest, ScreenIsActiveFollowsTheFocus) {
  LoadInputScript("focus off\n");
  PollEvent();
  EXPECT_EQ(ScreenIsActive(), 0);
  LoadInputScript("focus on\n");
  PollEvent();
  EXPECT_EQ(ScreenIsActive(), 1);
}

TEST_F(DisplayTest, VSyncAsksBeforeSwitching) {
  DisableVSync();
  DisableVSync(); // harmless a second time
  int off = GetSwapInterval();
  if (off == -1) GTEST_SKIP() << "the driver cannot tell its swap interval";
  EXPECT_EQ(off, 0);
  EnableVSync();
  int on = GetSwapInterval();
  EXPECT_TRUE(on == 1 || on == 0) << on; // a driver without control stays at 0
  DisableVSync();
  EXPECT_EQ(GetSwapInterval(), 0);
}

TEST_F(DisplayTest, CloseScreenClosesTheWindowAndIsSafeTwice) {
  CloseScreen();
  EXPECT_FALSE(GameWindowExists());
  CloseScreen();
  EXPECT_FALSE(GameWindowExists());
}

// Opens the screen where there is no display at all (run in a child process).
void OpenScreenWithoutDisplay() {
  setenv("DISPLAY", ":31999", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  static char program[] = "engine_tests";
  static char* argv[] = {program, nullptr};
  InitPlatform(1, argv);
  LoadInputScript("answer yes\n");
  InitEngine();
  OpenScreen(800, 600, 32, "Dashlings");
  std::exit(0);
}

// Without any display to open a window on, the program says so and ends
// with a failure code instead of drawing into nothing.
TEST(DisplayDeathTest, NoWindowAtAllEndsWithAMessageAndCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OpenScreenWithoutDisplay(), ::testing::ExitedWithCode(1), "no window");
}

}  // namespace
