// The font picture carried in the program: the BMP file's exact layout, and
// the glyph cells as a BMP decoder sees them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/engine.h"
#include "platform/platform.h"

namespace {

uint32_t Le32(size_t at) {
  return FontPicture[at] | FontPicture[at + 1] << 8 | FontPicture[at + 2] << 16 | uint32_t(FontPicture[at + 3]) << 24;
}
uint32_t Le16(size_t at) { return FontPicture[at] | FontPicture[at + 1] << 8; }

TEST(FontPicture, IsThe1982ByteOneBitBmp) {
  ASSERT_EQ(FontPictureSize, 1982u);
  EXPECT_EQ(FontPicture[0], 'B');
  EXPECT_EQ(FontPicture[1], 'M');
  EXPECT_EQ(Le32(2), 1982u);   // file size
  EXPECT_EQ(Le32(6), 0u);      // reserved words
  EXPECT_EQ(Le32(10), 62u);    // pixel data offset
  EXPECT_EQ(Le32(14), 40u);    // BITMAPINFOHEADER
  EXPECT_EQ(Le32(18), 320u);   // width
  EXPECT_EQ(Le32(22), 48u);    // height, positive: rows bottom-up
  EXPECT_EQ(Le16(26), 1u);     // planes
  EXPECT_EQ(Le16(28), 1u);     // bits per pixel
  EXPECT_EQ(Le32(30), 0u);     // uncompressed
  // Colour table: index 0 white, index 1 black.
  const unsigned char table[8] = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(FontPicture + 54, table, 8), 0);
  // The last pixel row in the file is the picture's top row; its first
  // pixel is the top-left corner of the (black) space cell: bit set.
  EXPECT_EQ(FontPicture[62 + 47 * 40] & 0x80, 0x80);
}

class FontCells : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(DecodeBmp(FontPicture, FontPictureSize, picture)); }
  static bool White(int x, int y) { return picture.rgb[(size_t(y) * 320 + x) * 3] > 128; }
  // The pixels of the cell of character code c as a string of '#' and '.'.
  static std::string Cell(int c) {
    int k = c - 32, x0 = (k % 20) * 16, y0 = (k / 20) * 16;
    std::string s;
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) s += White(x0 + x, y0 + y) ? '#' : '.';
    return s;
  }
  static Picture picture;
};
Picture FontCells::picture;

TEST_F(FontCells, PixelsArePureWhiteOrBlack) {
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 48);
  for (size_t i = 0; i < picture.rgb.size(); i++) ASSERT_TRUE(picture.rgb[i] == 0 || picture.rgb[i] == 255) << i;
}

TEST_F(FontCells, EveryGlyphSitsInItsCellWithASpacingColumnAndRow) {
  const std::string glyphs = "!-./0123456789:?ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::set<std::string> shapes;
  for (char c : glyphs) {
    std::string cell = Cell(c);
    int lit = 0;
    for (int i = 0; i < 256; i++) {
      if (cell[i] != '#') continue;
      lit++;
      EXPECT_LT(i % 16, 15) << "last column lit in " << c;
      EXPECT_LT(i / 16, 15) << "last row lit in " << c;
    }
    EXPECT_GT(lit, 10) << c;
    shapes.insert(cell);
  }
  // Every glyph has its own shape, except the letter O and the digit 0.
  EXPECT_EQ(shapes.size(), glyphs.size() - 1);
  // Capitals fill the whole 15 x 15 area: "M" reaches all four sides.
  std::string m = Cell('M');
  EXPECT_EQ(m[0], '#');
  EXPECT_EQ(m[14], '#');
  EXPECT_EQ(m[14 * 16], '#');
  EXPECT_EQ(m[14 * 16 + 14], '#');
}

TEST_F(FontCells, CellsWithoutGlyphsAreBlack) {
  const std::string glyphs = "!-./0123456789:?ABCDEFGHIJKLMNOPQRSTUVWXYZ+,";
  for (int c = 32; c <= 91; c++) {
    if (glyphs.find(static_cast<char>(c)) != std::string::npos) continue;
    EXPECT_EQ(Cell(c), std::string(256, '.')) << "code " << c;
  }
}

TEST_F(FontCells, PlusAndCommaShareOneSolidBlock) {
  // 15 x 15 white pixels from the last column of "+" (x 191) to x 205.
  for (int y = 0; y < 16; y++)
    for (int x = 188; x < 208; x++) {
      bool inBlock = y < 15 && x >= 191 && x <= 205;
      ASSERT_EQ(White(x, y), inBlock) << x << "," << y;
    }
}

}  // namespace
