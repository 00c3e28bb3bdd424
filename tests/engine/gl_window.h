// gl_window.h - what every engine test shares: the real 800 x 600 window with
// its GL context (opened through OpenScreen, the question answered by a
// script), pixel probes of the back buffer and small file helpers.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/platform.h"

constexpr int TestWidth = 800;
constexpr int TestHeight = 600;

// One pixel read back from the screen.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Opens the window once per test process; each test starts from a cleared
// screen, the 2D overlay projection and the state OpenScreen leaves.
class GlWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool opened = false;
    if (opened) return;
    static char program[] = "engine_tests";
    static char* argv[] = {program, nullptr};
    InitPlatform(1, argv);
    LoadInputScript("answer no\n");
    InitEngine();
    OpenScreen(TestWidth, TestHeight, 32, "Dashlings engine test");
    AfterOpen& a = afterOpen();
    glGetFloatv(GL_PROJECTION_MATRIX, a.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, a.modelview);
    glGetIntegerv(GL_VIEWPORT, a.viewport);
    glGetIntegerv(GL_MATRIX_MODE, &a.matrixMode);
    a.depthTest = glIsEnabled(GL_DEPTH_TEST);
    opened = true;
  }

  // The state OpenScreen left, taken before any test changed it.
  struct AfterOpen {
    GLfloat projection[16], modelview[16];
    GLint viewport[4], matrixMode;
    GLboolean depthTest;
  };
  static AfterOpen& afterOpen() {
    static AfterOpen state;
    return state;
  }

  void SetUp() override {
    ASSERT_TRUE(GameWindowExists());
    SetClearColor(0, 0, 0, 0);
    ClearScreen();
    Begin2D(TestWidth, TestHeight);
  }

  void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

  // The back buffer, row 0 at the top.
  std::vector<uint8_t> Screen() {
    glFinish();
    std::vector<uint8_t> rgb(TestWidth * TestHeight * 3);
    ReadScreenPixels(TestWidth, TestHeight, rgb.data());
    return rgb;
  }

  static Rgb At(const std::vector<uint8_t>& screen, int x, int y) {
    const uint8_t* p = &screen[(static_cast<size_t>(y) * TestWidth + x) * 3];
    return {p[0], p[1], p[2]};
  }

  Rgb Pixel(int x, int y) { return At(Screen(), x, y); }

  static GLint GetInt(GLenum what) {
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
  }
};

// A file of the given bytes in the temporary folder, named after the process
// and the test so that tests running side by side never share one.
inline std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string path = ::testing::TempDir() + "dash_engine_" + std::to_string(getpid()) + "_" +
                     (test ? test->name() : "x") + "_" + name;
  for (char& c : path)
    if (c == '/' && &c > &path[::testing::TempDir().size() - 1]) c = '_';
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}
