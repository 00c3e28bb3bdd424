// overlay_test.cpp - 2D overlay drawing against a real GL context: the
// transposed sprite mapping, mirroring, alpha, tinting, the state each
// operation leaves, rectangles, plain quads and the point-in-rectangle test.
#include "tests/engine/gl_window.h"

namespace {

using Overlay = GlWindow;

const Rgb Black{0, 0, 0}, White{255, 255, 255}, Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255};

// A 4 x 4 opaque picture: file row 0 red, the rest blue, except the pixel at
// row 1, position 0 (green) and row 3, position 3 (white).
int MarkedTexture() {
  std::vector<uint8_t> file;
  for (int row = 0; row < 4; row++)
    for (int c = 0; c < 4; c++) {
      Rgb p = row == 0 ? Red : Blue;
      if (row == 1 && c == 0) p = Green;
      if (row == 3 && c == 3) p = White;
      file.insert(file.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b)});
    }
  return LoadTexture(WriteTempFile("marked.zkt", file).c_str(), 4, 1, 0);
}

TEST_F(Overlay, SpriteShowsTheFirstFileRowAsItsLeftColumn) {
  DrawSprite(MarkedTexture(), 100, 100, 40, 40);
  auto screen = Screen();
  // Each texel covers 10 x 10 pixels; file row r is sprite column r, position
  // c within the row is sprite row c.
  for (int y : {101, 115, 125, 138}) EXPECT_EQ(At(screen, 105, y), Red) << y;
  EXPECT_EQ(At(screen, 115, 105), Green);
  EXPECT_EQ(At(screen, 115, 115), Blue);
  EXPECT_EQ(At(screen, 135, 135), White);
  EXPECT_EQ(At(screen, 125, 135), Blue);
  // The quad covers exactly x 100..139, y 100..139.
  EXPECT_EQ(At(screen, 99, 120), Black);
  EXPECT_EQ(At(screen, 140, 120), Black);
  EXPECT_EQ(At(screen, 120, 99), Black);
  EXPECT_EQ(At(screen, 120, 140), Black);
}

TEST_F(Overlay, NegativeSizesMirror) {
  int texture = MarkedTexture();
  // Upside down between y = -14 and y = 50: the picture's top row is at the
  // bottom.
  DrawSprite(texture, 100, 50, 64, -64);
  auto screen = Screen();
  EXPECT_EQ(At(screen, 120, 45), Green);
  EXPECT_EQ(At(screen, 120, 30), Blue);
  EXPECT_EQ(At(screen, 150, 0), White);
  EXPECT_EQ(At(screen, 150, 4), Blue);
  EXPECT_EQ(At(screen, 120, 50), Black);
  ClearScreen();
  // A negative width puts the first file row on the right.
  DrawSprite(texture, 140, 100, -40, 40);
  screen = Screen();
  EXPECT_EQ(At(screen, 135, 120), Red);
  EXPECT_EQ(At(screen, 125, 105), Green);
  EXPECT_EQ(At(screen, 105, 135), White);
  EXPECT_EQ(At(screen, 141, 120), Black);
}

TEST_F(Overlay, SpritesPutBackTheOverlayState) {
  int texture = MarkedTexture();
  for (bool tinted : {false, true}) {
    BeginBlend();
    glEnable(GL_TEXTURE_2D);
    if (tinted) DrawSpriteEx(texture, 0, 0, 10, 10, 1, 0, 0, 1);
    else DrawSprite(texture, 0, 0, 10, 10);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST)) << "off even after BeginBlend";
    EXPECT_EQ(GetInt(GL_ALPHA_TEST_FUNC), GL_GREATER);
    GLfloat ref = 0, colour[4];
    glGetFloatv(GL_ALPHA_TEST_REF, &ref);
    EXPECT_NEAR(ref, 0.1f, 1e-6);
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "blending is not touched";
    EXPECT_EQ(GetInt(GL_BLEND_SRC), GL_SRC_ALPHA);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    for (float c : colour) EXPECT_EQ(c, 1.0f);
    EndBlend();
    glDisable(GL_BLEND);
  }
}

TEST_F(Overlay, TransparentTexelsLeaveTheFrameWithOrWithoutBlending) {
  // 2 x 2 with alpha: file row 0 opaque red, row 1 alpha 20 (cut: at most
  // 0.1) and alpha 40 (kept).
  std::vector<uint8_t> file = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 20, 0, 255, 0, 40};
  int texture = LoadTextureAlpha(WriteTempFile("alpha.zkt", file).c_str(), 2, 1, 0);
  for (bool blend : {false, true}) {
    SetClearColor(0, 0, 1, 1);
    ClearScreen();
    if (blend) BeginBlend();
    DrawSprite(texture, 0, 0, 100, 100);
    auto screen = Screen();
    EXPECT_EQ(At(screen, 25, 25), Red);
    EXPECT_EQ(At(screen, 75, 25), Blue) << "alpha 20 / 255 is cut, blend " << blend;
    Rgb kept = At(screen, 75, 75);
    if (blend) {
      EXPECT_NEAR(kept.g, 40, 2);
      EXPECT_NEAR(kept.b, 215, 2);
    } else {
      EXPECT_EQ(kept, Green);
    }
    if (blend) {
      EndBlend();
      glDisable(GL_BLEND);
    }
  }
  // An opaque texture draws the whole quad.
  ClearScreen();
  DrawSprite(MarkedTexture(), 0, 0, 100, 100);
  auto screen = Screen();
  EXPECT_NE(At(screen, 2, 2), Blue);
  EXPECT_NE(At(screen, 97, 97), Blue);
}

TEST_F(Overlay, TintAndTextureZero) {
  std::vector<uint8_t> white(4 * 4 * 3, 255);
  int texture = LoadTexture(WriteTempFile("white.zkt", white).c_str(), 4, 1, 1);
  DrawSpriteEx(texture, 0, 0, 50, 50, 1, 0, 0, 1);
  DrawSprite(0, 100, 0, 50, 50);
  DrawSpriteEx(0, 200, 0, 50, 50, 0, 1, 0, 1);
  // After a red sprite, a plain quad is white.
  DrawSpriteEx(texture, 300, 0, 50, 50, 1, 0, 0, 1);
  DrawQuad2D(400, 0, 50, 50);
  auto screen = Screen();
  EXPECT_EQ(At(screen, 25, 25), Red);
  EXPECT_EQ(At(screen, 125, 25), White) << "texture 0 draws a plain quad";
  EXPECT_EQ(At(screen, 225, 25), Green);
  EXPECT_EQ(At(screen, 425, 25), White);
  // The tint's alpha scales the sprite's alpha under blending.
  ClearScreen();
  BeginBlend();
  DrawSpriteEx(texture, 0, 0, 50, 50, 1, 1, 1, 0.5f);
  EndBlend();
  glDisable(GL_BLEND);
  EXPECT_NEAR(Pixel(25, 25).r, 128, 2);
}

TEST_F(Overlay, RectAndQuadCornersAndState) {
  glColor4f(0, 0, 1, 1);
  DrawQuad2D(10, 10, 20, 30); // the current colour
  DrawRect(100, 50, 60, 20, 0, 1, 0, 1); // corners in any order
  auto screen = Screen();
  EXPECT_EQ(At(screen, 10, 10), Blue);
  EXPECT_EQ(At(screen, 29, 39), Blue);
  EXPECT_EQ(At(screen, 30, 39), Black);
  EXPECT_EQ(At(screen, 29, 40), Black);
  EXPECT_EQ(At(screen, 60, 20), Green);
  EXPECT_EQ(At(screen, 99, 49), Green);
  EXPECT_EQ(At(screen, 100, 49), Black);
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(colour[0], 1.0f);
  EXPECT_EQ(colour[2], 1.0f);
  // A rectangle leaves texturing and the alpha test as it found them.
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_ALPHA_TEST);
  DrawRect(0, 0, 5, 5, 1, 1, 1, 1);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
}

TEST(PointInRect, BothEdgesCountAsInside) {
  struct Case {
    int x, y, w, h, px, py, inside;
  } cases[] = {
      {340, 250, 300, 40, 640, 290, 1}, // bottom-right corner
      {340, 250, 300, 40, 641, 290, 0},
      {340, 250, 300, 40, 340, 250, 1}, // top-left corner
      {340, 250, 300, 40, 339, 260, 0},
      {340, 250, 300, 40, 400, 249, 0},
      {340, 250, 300, 40, 400, 291, 0},
      {0, 0, 0, 0, 0, 0, 1},            // one pixel
      {10, 10, -5, 5, 8, 12, 0},        // a negative width holds nothing
      {-10, -10, 5, 5, -7, -6, 1},      // signed comparison
      {2147483000, 0, 2000, 10, 2147483647, 5, 1}, // no wrap at the top of the range
  };
  for (const Case& c : cases)
    EXPECT_EQ(PointInRect(c.x, c.y, c.w, c.h, c.px, c.py), c.inside) << c.x << " " << c.px << " " << c.py;
}

}  // namespace
