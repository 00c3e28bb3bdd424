// textures_test.cpp - texture files and textures against a real GL context:
// the parameters each loader and filter sets, the uploaded texels, the bound
// texture, and bad files (missing, empty, short, long, not a file).
#include <sys/stat.h>

#include "tests/engine/gl_window.h"

namespace {

using Textures = GlWindow;

// A size x size picture with each byte a function of its offset.
std::vector<uint8_t> Pattern(int size, int bytesPerPixel) {
  // The cast to size_t comes first so that the product is not computed in int. The values step by
  // 7 modulo 256: offset 0 gives 3, offset 1 gives 10, offset 36 gives 255 and offset 37 wraps to
  // 6. Neighbouring bytes therefore differ, and swapped colour channels or a shift by one byte
  // show up in a comparison.
  std::vector<uint8_t> bytes(static_cast<size_t>(size) * size * bytesPerPixel);
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  return bytes;
}

// Asks about whichever texture is bound, so callers rely on the loader leaving its new texture
// bound.
GLint TexParameter(GLenum what) {
  GLint v = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, what, &v);
  return v;
}

// A level that was never given an image reports width 0, which is how the tests prove that an
// upload did or did not happen.
GLint LevelParameter(int level, GLenum what) {
  GLint v = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, what, &v);
  return v;
}

// Level 0 of the bound texture as tightly packed bytes.
std::vector<uint8_t> BoundTexels(int size, GLenum format, int bytesPerPixel) {
  std::vector<uint8_t> texels(static_cast<size_t>(size) * size * bytesPerPixel);
  // With GL's default pack alignment of 4, the 18-byte rows of a 6 x 6 RGB picture would be
  // written 20 bytes apart, past the end of the 108-byte vector. The default goes back afterwards
  // because the context is shared between tests.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, texels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return texels;
}

// The first three fields are what the loader is given, the rest what the texture must then report.
struct ParameterCase {
  bool alpha;
  int clamp, filter;
  GLint wrap, minFilter, magFilter;
  bool mipmaps;
};

class TextureParameters : public GlWindow, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(TextureParameters, LoaderSetsWrapFiltersAndUpload) {
  const ParameterCase& c = GetParam();
  const int size = 128, bpp = c.alpha ? 4 : 3;
  std::vector<uint8_t> file = Pattern(size, bpp);
  std::string path = WriteTempFile("pic.zkt", file);
  // Switched off beforehand, so that finding it on after the load can only be the loader's doing.
  glDisable(GL_TEXTURE_2D);
  int name = c.alpha ? LoadTextureAlpha(path.c_str(), size, c.clamp, c.filter)
                     : LoadTexture(path.c_str(), size, c.clamp, c.filter);
  ASSERT_GT(name, 0);
  EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), name) << "the new texture stays bound";
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "loading does not enable texturing";
  EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_S), c.wrap);
  EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_T), c.wrap);
  EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), c.minFilter);
  EXPECT_EQ(TexParameter(GL_TEXTURE_MAG_FILTER), c.magFilter);
  // An unknown filter still gives a named texture with its wrap mode set, but there is no image to
  // compare, so the case ends here.
  if (c.filter < 0 || c.filter > 2) {
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 0) << "no image for an unknown filter";
    return;
  }
  EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), size);
  EXPECT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), size);
  // The internal format must follow the loader: an RGB texture has no alpha bits, an RGBA one has
  // some.
  EXPECT_EQ(LevelParameter(0, GL_TEXTURE_ALPHA_SIZE) > 0, c.alpha);
  // 128 -> 64 -> ... -> 1: level 7 exists only with the mipmap chain.
  EXPECT_EQ(LevelParameter(7, GL_TEXTURE_WIDTH), c.mipmaps ? 1 : 0);
  EXPECT_EQ(LevelParameter(1, GL_TEXTURE_WIDTH), c.mipmaps ? 64 : 0);
  EXPECT_EQ(BoundTexels(size, c.alpha ? GL_RGBA : GL_RGB, bpp), file) << "the file's bytes, unchanged";
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, TextureParameters,
    ::testing::Values(ParameterCase{false, 1, 0, GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST, false},
                      ParameterCase{false, 0, 1, GL_REPEAT, GL_LINEAR, GL_LINEAR, false},
                      ParameterCase{false, 1, 2, GL_CLAMP_TO_EDGE, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, true},
                      ParameterCase{true, 7, 0, GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST, false},
                      ParameterCase{true, 1, 1, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR, false},
                      ParameterCase{true, 0, 2, GL_REPEAT, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, true},
                      // any other filter: GL's default filters, no image
                      ParameterCase{false, 1, 3, GL_CLAMP_TO_EDGE, GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, false},
                      ParameterCase{true, 0, -1, GL_REPEAT, GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, false}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so a minus sign is spelled out:
      // alpha, clamp 0, filter -1 becomes "RgbaRepeatFilterMinus1". Clamp 7 and clamp 1 both read
      // "Clamp"; their filters keep those names unique.
      const ParameterCase& c = info.param;
      return std::string(c.alpha ? "Rgba" : "Rgb") + (c.clamp ? "Clamp" : "Repeat") + "Filter" +
             (c.filter < 0 ? "Minus" + std::to_string(-c.filter) : std::to_string(c.filter));
    });

TEST_F(Textures, MissingFileOrFolderGivesZeroAndLeavesGlAlone) {
  GLuint before = 0;
  glGenTextures(1, &before);
  // Binding a known texture first makes a stray bind or unbind in a failed load visible.
  glBindTexture(GL_TEXTURE_2D, before);
  EXPECT_EQ(LoadTexture("/nonexistent/dattex/none.zkt", 64, 1, 2), 0);
  EXPECT_EQ(LoadTextureAlpha("/nonexistent/dattex/none.zkt", 64, 1, 2), 0);
  // On Linux a folder can be opened for reading, so this fails at a different point from a missing
  // path.
  EXPECT_EQ(LoadTexture(::testing::TempDir().c_str(), 64, 1, 1), 0) << "a folder is not a texture file";
  EXPECT_EQ(LoadTexture(nullptr, 64, 1, 1), 0);
  EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(before));
  // No name was used up: the next name follows directly.
  GLuint next = 0;
  glGenTextures(1, &next);
  EXPECT_EQ(next, before + 1);
}

// Loading is not cached by path: each call makes a texture of its own.
TEST_F(Textures, TwoLoadsOfOneFileGiveTwoNames) {
  std::string path = WriteTempFile("same.zkt", Pattern(64, 3));
  int a = LoadTexture(path.c_str(), 64, 1, 1);
  int b = LoadTexture(path.c_str(), 64, 1, 1);
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_NE(a, b);
}

// Short and empty files are padded with zero bytes; a longer file loads as if
// it ended after size x size pixels; an RGB row that is not a multiple of four
// bytes long is read tightly packed.
struct LengthCase {
  // Used in both the test name and the temporary file's name, so it must be plain letters and
  // unique.
  const char* name;
  bool alpha;
  int size;
  long fileBytes; // -1: exactly size x size x bytes-per-pixel
};

class TextureLengths : public GlWindow, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(TextureLengths, LoadsTheFirstPixelsAndZeroFillsTheRest) {
  const LengthCase& c = GetParam();
  const int bpp = c.alpha ? 4 : 3;
  const size_t exact = static_cast<size_t>(c.size) * c.size * bpp;
  size_t length = c.fileBytes < 0 ? exact : static_cast<size_t>(c.fileBytes);
  std::vector<uint8_t> file(length);
  // The first byte is 1, not 0, so the one-byte file cannot be mistaken for the empty one after
  // padding.
  for (size_t i = 0; i < length; i++) file[i] = static_cast<uint8_t>(i * 13 + 1);
  std::string path = WriteTempFile(std::string(c.name) + ".zkt", file);
  int name = c.alpha ? LoadTextureAlpha(path.c_str(), c.size, 1, 0) : LoadTexture(path.c_str(), c.size, 1, 0);
  ASSERT_GT(name, 0) << "a file that opens always gives a texture";
  // Zeros overlaid with the part both lengths share. "halfAlpha" keeps 8192 of 16384 bytes and
  // zeros the rest; "longer" has 17288 bytes, of which the first 12288 count.
  std::vector<uint8_t> want(exact, 0);
  for (size_t i = 0; i < exact && i < length; i++) want[i] = file[i];
  EXPECT_EQ(BoundTexels(c.size, c.alpha ? GL_RGBA : GL_RGB, bpp), want);
  EXPECT_EQ(GetInt(GL_UNPACK_ALIGNMENT), 4) << "the unpack alignment is put back";
}

INSTANTIATE_TEST_SUITE_P(Files, TextureLengths,
                         ::testing::Values(LengthCase{"empty", false, 64, 0}, LengthCase{"emptyAlpha", true, 64, 0},
                                           LengthCase{"oneByte", false, 64, 1},
                                           LengthCase{"halfAlpha", true, 64, 64 * 64 * 2},
                                           LengthCase{"oneShort", false, 64, 64 * 64 * 3 - 1},
                                           LengthCase{"exact", false, 64, -1},
                                           LengthCase{"longer", false, 64, 64 * 64 * 3 + 5000},
                                           LengthCase{"longerAlpha", true, 32, 32 * 32 * 4 * 3},
                                           LengthCase{"oddRows", false, 6, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Textures, AbsurdSizeGivesATextureWithoutImage) {
  std::string path = WriteTempFile("tiny.zkt", Pattern(4, 3));
  // The file itself opens, so a name is still due. A negative or oversized dimension passed on to
  // glTexImage2D would raise a GL error, which TearDown would report.
  for (int size : {0, -64, 1 << 30}) {
    int name = LoadTexture(path.c_str(), size, 1, 1);
    EXPECT_GT(name, 0) << size;
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 0) << size;
  }
}

// Draws a quad over (0, 0)-(200, 20) with s running from 0 to 2.
void DrawStrip(int texture) {
  BindTexture(texture);
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0); glVertex2f(0, 0);
  glTexCoord2f(2, 0); glVertex2f(200, 0);
  glTexCoord2f(2, 1); glVertex2f(200, 20);
  glTexCoord2f(0, 1); glVertex2f(0, 20);
  glEnd();
  // Binding 0 leaves texturing enabled, hence the separate glDisable.
  BindTexture(0);
  glDisable(GL_TEXTURE_2D);
}

TEST_F(Textures, ClampTakesTheEdgeTexelRepeatTiles) {
  // 2 x 2: s-index 0 red, s-index 1 blue, in both rows.
  std::vector<uint8_t> file = {255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255};
  std::string path = WriteTempFile("two.zkt", file);
  // The strip spans two picture widths in 200 pixels, so a texel is 50 pixels wide. Pixel 20 is
  // near s = 0.2 (red), 70 near 0.7 (blue), and 120 near 1.2, which repeat wraps to 0.2 (red) and
  // clamp holds at the last texel (blue). Filter 0 is nearest, so the colours come out unmixed.
  DrawStrip(LoadTexture(path.c_str(), 2, 0, 0));
  auto screen = Screen();
  EXPECT_EQ(At(screen, 20, 10), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(screen, 70, 10), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(screen, 120, 10), (Rgb{255, 0, 0})) << "repeat tiles the picture";
  ClearScreen();
  DrawStrip(LoadTexture(path.c_str(), 2, 1, 0));
  screen = Screen();
  EXPECT_EQ(At(screen, 20, 10), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(screen, 120, 10), (Rgb{0, 0, 255})) << "clamp repeats the edge texel";
  EXPECT_EQ(At(screen, 190, 10), (Rgb{0, 0, 255}));
}

TEST_F(Textures, BindTextureZeroOrAnImagelessTextureShowsPlainColour) {
  std::string path = WriteTempFile("red.zkt", std::vector<uint8_t>(4 * 4 * 3, 0));
  // Filter 3 gives a name without an image. The file's pixels are black, so had they been uploaded
  // the quad would not come out green.
  int noImage = LoadTexture(path.c_str(), 4, 1, 3);
  for (int texture : {0, noImage}) {
    // GL draws with an incomplete texture as if texturing were off, although the enable flag stays
    // set.
    BindTexture(texture);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), texture);
    glColor4f(0, 1, 0, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2f(0, 0);
    glTexCoord2f(1, 0); glVertex2f(50, 0);
    glTexCoord2f(1, 1); glVertex2f(50, 50);
    glTexCoord2f(0, 1); glVertex2f(0, 50);
    glEnd();
    EXPECT_EQ(Pixel(25, 25), (Rgb{0, 255, 0})) << texture;
    // Wipes the green quad, so that the second pass cannot succeed on the first one's pixels.
    ClearScreen();
  }
  // Colour and texturing belong to the context that later tests in this process also use.
  glColor4f(1, 1, 1, 1);
  glDisable(GL_TEXTURE_2D);
}

}  // namespace
