// font_test.cpp - the bitmap font against a real GL context: glyph textures
// cut from 1-bit BMP pictures built here in memory, the glyph table, text
// placement, characters without glyphs, and pictures the font must refuse.
#include <cstring>
#include <functional>

#include "tests/engine/gl_window.h"

namespace {

using WhiteAt = std::function<bool(int x, int y)>; // picture pixel, row 0 at the top

void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xffff);
  Put16(v, x >> 16);
}

// A 1-bit BMP file as the font expects it: 2-entry colour table (index 0
// white, index 1 black), rows bottom-up, each padded to 4 bytes.
std::vector<uint8_t> FontBmp(const WhiteAt& white, int width = 320, int height = 48) {
  const uint32_t rowBytes = ((width + 31) / 32) * 4;
  const uint32_t size = 62 + rowBytes * height;
  std::vector<uint8_t> f = {'B', 'M'};
  Put32(f, size);
  Put32(f, 0);
  Put32(f, 62);
  Put32(f, 40);
  Put32(f, width);
  Put32(f, height);
  Put16(f, 1);
  Put16(f, 1);
  Put32(f, 0);
  Put32(f, rowBytes * height);
  Put32(f, 2835);
  Put32(f, 2835);
  Put32(f, 2);
  Put32(f, 2);
  f.insert(f.end(), {255, 255, 255, 0, 0, 0, 0, 0});
  for (int row = height - 1; row >= 0; row--) {
    std::vector<uint8_t> bits(rowBytes, 0);
    for (int x = 0; x < width; x++)
      if (!white(x, row)) bits[x / 8] |= uint8_t(0x80 >> (x % 8));
    f.insert(f.end(), bits.begin(), bits.end());
  }
  return f;
}

// An irregular but fixed pattern, so that any turn or mirror shows.
bool Scatter(int x, int y) { return ((x * 7 + y * 13 + x * y) % 5) < 2; }

// Every glyph a full 15 x 15 block, except the space (black) and "B" (the
// scattered pattern, to check orientation).
bool TestPicture(int x, int y) {
  int code = 32 + (y / 16) * 20 + x / 16, cx = x % 16, cy = y % 16;
  if (code == ' ') return false;
  if (code == 'B') return Scatter(cx, cy);
  return cx < 15 && cy < 15;
}

const Rgb Black{0, 0, 0}, White{255, 255, 255}, Red{255, 0, 0};

class Font : public GlWindow {
 protected:
  void SetUp() override {
    GlWindow::SetUp();
    picture = FontBmp(TestPicture);
  }
  std::vector<uint8_t> picture;
};

TEST_F(Font, FillsCodes32To91OfTheFontOnly) {
  CreateBitmapFont(1, picture.data(), 0, 1);
  for (int code = 0; code < FontCodes; code++) {
    if (code >= 32 && code <= 91) EXPECT_GT(GlyphTexture(1, code), 0) << code;
    else EXPECT_EQ(GlyphTexture(1, code), 0) << code;
    EXPECT_EQ(GlyphTexture(0, code), 0);
    EXPECT_EQ(GlyphTexture(2, code), 0);
  }
  EXPECT_NE(GlyphTexture(1, 'A'), GlyphTexture(1, 'B'));
  // The sized form gives the same font.
  CreateBitmapFont(3, picture.data(), picture.size(), 0, 1);
  EXPECT_GT(GlyphTexture(3, 'Z'), 0);
}

TEST_F(Font, GlyphTextureIsTheCellTransposedWithBlackTransparent) {
  CreateBitmapFont(1, picture.data(), 0, 1);
  glBindTexture(GL_TEXTURE_2D, GlyphTexture(1, 'B'));
  GLint w = 0, h = 0, wrap = 0, minFilter = 0, magFilter = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
  EXPECT_EQ(minFilter, GL_LINEAR);
  EXPECT_EQ(magFilter, GL_LINEAR);
  std::vector<uint8_t> texels(16 * 16 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  for (int row = 0; row < 16; row++)
    for (int pos = 0; pos < 16; pos++) {
      // Texture row r is picture column r, top to bottom.
      bool white = Scatter(row, pos);
      const uint8_t* t = &texels[(row * 16 + pos) * 4];
      uint8_t want = white ? 255 : 0;
      ASSERT_TRUE(t[0] == want && t[1] == want && t[2] == want && t[3] == want) << row << "," << pos;
    }
}

TEST_F(Font, GlyphAt16By16ShowsTheCellPixelForPixel) {
  CreateBitmapFont(1, picture.data(), 0, 1);
  SetClearColor(0, 0, 1, 1);
  ClearScreen();
  DrawText(1, "B", 100, 200, 16, 16, 1, 1, 1, 1); // at x = 100 + 16 + 1
  auto screen = Screen();
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) {
      Rgb want = Scatter(x, y) ? White : Rgb{0, 0, 255};
      ASSERT_EQ(At(screen, 117 + x, 200 + y), want) << x << "," << y;
    }
}

TEST_F(Font, TextPlacementAndGlyphlessCharacters) {
  CreateBitmapFont(1, picture.data(), 0, 1);
  // "A" at (10, 50) with 15 x 10 glyphs covers (26, 50)-(41, 60).
  DrawText(1, "A", 10, 50, 15, 10, 1, 1, 1, 1);
  auto screen = Screen();
  EXPECT_EQ(At(screen, 26, 50), White);
  EXPECT_EQ(At(screen, 35, 58), White);
  EXPECT_EQ(At(screen, 25, 55), Black);
  EXPECT_EQ(At(screen, 41, 55), Black);
  EXPECT_EQ(At(screen, 30, 60), Black);
  EXPECT_EQ(At(screen, 30, 49), Black);
  // A code without a glyph is a solid quad over exactly that rectangle, in the
  // text colour.
  ClearScreen();
  DrawText(1, "a", 10, 50, 15, 10, 1, 0, 0, 1);
  screen = Screen();
  EXPECT_EQ(At(screen, 26, 50), Red);
  EXPECT_EQ(At(screen, 40, 59), Red);
  EXPECT_EQ(At(screen, 41, 55), Black);
  EXPECT_EQ(At(screen, 30, 60), Black);
  // "MOUSEX 12": nine characters at x = 26, 41, ..., 146; the space is a gap.
  ClearScreen();
  DrawText(1, "MOUSEX 12", 10, 50, 15, 10, 1, 1, 1, 1);
  screen = Screen();
  for (int i = 0; i < 9; i++) {
    int left = 26 + 15 * i;
    EXPECT_EQ(At(screen, left + 3, 55), i == 6 ? Black : White) << i;
  }
  EXPECT_EQ(At(screen, 160, 55), Black) << "nothing after the last character";
  // Sprites leave the overlay state: texturing and alpha test off, white.
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

TEST_F(Font, CodesAndFontsWithoutGlyphsDrawSolidQuads) {
  CreateBitmapFont(1, picture.data(), 0, 1);
  struct Case {
    int font;
    const char* text;
  } cases[] = {{1, "z"}, {1, "\x1f"}, {1, "\\"}, {1, "x"}, {1, "\x7f"}, {1, "\xff"}, {1, "\x80"},
               {2, "A"}, {0, "A"},    {-1, "A"},  {21, "A"}, {1000, "A"}};
  for (const Case& c : cases) {
    ClearScreen();
    DrawText(c.font, c.text, 0, 0, 20, 20, 1, 0, 0, 1);
    EXPECT_EQ(Pixel(21 + 10, 10), Red) << c.font << " " << int(static_cast<unsigned char>(c.text[0]));
  }
  // Nothing at all for an empty or missing text.
  ClearScreen();
  DrawText(1, "", 0, 0, 20, 20, 1, 0, 0, 1);
  DrawText(1, nullptr, 0, 0, 20, 20, 1, 0, 0, 1);
  EXPECT_EQ(Pixel(31, 10), Black);
}

// Pictures the font must refuse: the glyphs stay 0 and nothing is read
// outside the given bytes (run under AddressSanitizer).
TEST_F(Font, RefusesPicturesThatAreNotTheFontPicture) {
  std::vector<uint8_t> good = picture;
  auto expectEmpty = [](const char* what) {
    for (int code = 0; code < FontCodes; code++) ASSERT_EQ(GlyphTexture(4, code), 0) << what << " " << code;
  };
  std::vector<uint8_t> notBmp(2000, 0x41);
  CreateBitmapFont(4, notBmp.data(), 0, 1);
  CreateBitmapFont(4, notBmp.data(), notBmp.size(), 0, 1);
  expectEmpty("not a BMP");
  std::vector<uint8_t> oneByte = {'B'};
  CreateBitmapFont(4, oneByte.data(), oneByte.size(), 0, 1);
  expectEmpty("one byte");
  for (size_t cut : {size_t(2), size_t(14), size_t(54), size_t(62), size_t(1000), good.size() - 1}) {
    std::vector<uint8_t> truncated(good.begin(), good.begin() + cut);
    CreateBitmapFont(4, truncated.data(), truncated.size(), 0, 1);
    expectEmpty("truncated");
  }
  // A header whose file size is absurd is not believed.
  std::vector<uint8_t> huge = good;
  huge[2] = huge[3] = huge[4] = huge[5] = 0xff;
  CreateBitmapFont(4, huge.data(), 0, 1);
  expectEmpty("absurd length");
  // A header that claims less than the pixel rows need.
  std::vector<uint8_t> shortHeader = good;
  shortHeader[2] = 100;
  shortHeader[3] = 0;
  CreateBitmapFont(4, shortHeader.data(), 0, 1);
  expectEmpty("short length");
  // Decodable pictures of the wrong size.
  for (auto [w, h] : {std::pair{160, 48}, std::pair{320, 47}, std::pair{336, 48}, std::pair{320, 64}}) {
    std::vector<uint8_t> other = FontBmp(TestPicture, w, h);
    CreateBitmapFont(4, other.data(), 0, 1);
    expectEmpty("wrong size");
  }
  CreateBitmapFont(4, nullptr, 0, 1);
  CreateBitmapFont(4, nullptr, 100, 0, 1);
  expectEmpty("no picture");
  // Font numbers outside 0..20 are refused, not written past the table.
  CreateBitmapFont(-1, good.data(), 0, 1);
  CreateBitmapFont(FontCount, good.data(), 0, 1);
  expectEmpty("bad font number");
}

TEST_F(Font, TextureFromImageKeysTheColourAndTransposesAnyShape) {
  // 4 wide x 2 high: picture column x becomes texture row x.
  const uint8_t key[3] = {10, 20, 30};
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 4; x++) {
      if (x == 3 && y == 1) rgb.insert(rgb.end(), key, key + 3);
      else rgb.insert(rgb.end(), {uint8_t(x * 40), uint8_t(y * 100), 7});
    }
  int texture = TextureFromImage(rgb.data(), 4, 2, 0x0a141e, 0, 0, 0);
  ASSERT_GT(texture, 0);
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint w = 0, h = 0, wrap = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(wrap, GL_REPEAT);
  std::vector<uint8_t> texels(2 * 4 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  for (int x = 0; x < 4; x++)
    for (int y = 0; y < 2; y++) {
      const uint8_t* t = &texels[(x * 2 + y) * 4];
      if (x == 3 && y == 1) {
        EXPECT_EQ(t[3], 0) << "the key colour is transparent";
        EXPECT_EQ(t[0], 10);
      } else {
        EXPECT_EQ(t[0], x * 40);
        EXPECT_EQ(t[1], y * 100);
        EXPECT_EQ(t[3], 255);
      }
    }
  EXPECT_EQ(TextureFromImage(nullptr, 4, 2, 0, 0, 1, 1), 0);
  EXPECT_EQ(TextureFromImage(rgb.data(), 0, 2, 0, 0, 1, 1), 0);
}

TEST_F(Font, TheEmbeddedPictureIsAFontPicture) {
  if (FontPictureSize < 62) GTEST_SKIP() << "the generated font picture is not in this build yet";
  CreateBitmapFont(1, FontPicture, 0, 1);
  ASSERT_GT(GlyphTexture(1, 'A'), 0);
  // "A" has strokes, the space none.
  ClearScreen();
  DrawText(1, "A", 0, 0, 16, 16, 1, 1, 1, 1);
  DrawText(1, " ", 100, 0, 16, 16, 1, 1, 1, 1);
  auto screen = Screen();
  int lit = 0, spaceLit = 0;
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) {
      lit += At(screen, 17 + x, y) == White;
      spaceLit += At(screen, 117 + x, y) != Black;
    }
  EXPECT_GT(lit, 20);
  EXPECT_EQ(spaceLit, 0);
}

}  // namespace
