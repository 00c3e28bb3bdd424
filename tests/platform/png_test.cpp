// The PNG writer: what it writes decodes (with stb_image, a decoder of its
// own) to the very pixels given, compressed, and bad requests write nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

struct Decoded {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> pixels;
  size_t fileBytes = 0;
};

Decoded ReadBack(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Decoded d;
  d.fileBytes = file.size();
  stbi_uc* p = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &d.width, &d.height, &d.channels, 0);
  if (p) d.pixels.assign(p, p + static_cast<size_t>(d.width) * d.height * d.channels);
  stbi_image_free(p);
  return d;
}

// A picture like the game's: a smooth sky over a road of magnified noise
// texels (4 x 4 pixels each), so both kinds of row are in it.
std::vector<uint8_t> GameLike(int width, int height, int channels) {
  std::vector<uint8_t> p(static_cast<size_t>(width) * height * channels);
  uint32_t seed = 12345;
  std::vector<uint8_t> texels(static_cast<size_t>(width / 4 + 1) * (height / 4 + 1));
  for (uint8_t& t : texels) t = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      uint8_t* px = &p[(static_cast<size_t>(y) * width + x) * channels];
      if (y < height / 3) {
        px[0] = static_cast<uint8_t>(80 + y / 4), px[1] = static_cast<uint8_t>(120 + y / 5), px[2] = 230;
      } else {
        uint8_t t = texels[static_cast<size_t>(y / 4) * (width / 4 + 1) + x / 4];
        px[0] = px[1] = static_cast<uint8_t>(60 + t / 8), px[2] = static_cast<uint8_t>(64 + t / 8);
      }
      if (channels == 4) px[3] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
    }
  return p;
}

class PngTest : public testing::Test {
 protected:
  void SetUp() override { folder = fs::temp_directory_path() / ("png_test_" + std::to_string(::getpid())); fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(PngTest, DecodesToThePixelsGiven) {
  struct Case { int width, height, channels; };
  for (Case c : {Case{1, 1, 3}, Case{7, 3, 3}, Case{5, 4, 4}, Case{800, 600, 3}, Case{256, 256, 4}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.channels);
    std::vector<uint8_t> pixels = GameLike(c.width, c.height, c.channels);
    fs::path path = folder / "p.png";
    ASSERT_TRUE(WritePng(path.string().c_str(), c.width, c.height, pixels.data(), c.channels));
    Decoded d = ReadBack(path);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.channels, c.channels);
    EXPECT_TRUE(d.pixels == pixels);
  }
}

// A screenshot is compressed: a flat picture to almost nothing, the game-like
// one to well under a quarter of the 1,440,054 bytes of its 24-bit BMP.
TEST_F(PngTest, ScreenshotsAreCompressed) {
  std::vector<uint8_t> flat(800 * 600 * 3, 90);
  ASSERT_TRUE(WritePng((folder / "flat.png").string().c_str(), 800, 600, flat.data()));
  EXPECT_LT(fs::file_size(folder / "flat.png"), 10000u);
  std::vector<uint8_t> game = GameLike(800, 600, 3);
  ASSERT_TRUE(WritePng((folder / "game.png").string().c_str(), 800, 600, game.data()));
  EXPECT_LT(fs::file_size(folder / "game.png"), 1440054u / 4);
}

// The game names every path in UTF-8, letters of no ANSI code page too.
TEST_F(PngTest, WritesToAUtf8Path) {
  std::vector<uint8_t> pixels = GameLike(8, 6, 3);
  const fs::path shots = folder / Utf8Path("zrzuty ż 車");
  fs::create_directories(shots);
  const fs::path path = shots / Utf8Path("łódź.png");
  ASSERT_TRUE(WritePng(Utf8Name(path).c_str(), 8, 6, pixels.data()));
  Decoded d = ReadBack(path);
  EXPECT_EQ(d.width, 8);
  EXPECT_EQ(d.pixels, pixels);
}

TEST_F(PngTest, BadRequestsWriteNothing) {
  std::vector<uint8_t> pixels(4 * 4 * 4, 7);
  const fs::path path = folder / "bad.png";
  const std::string name = path.string();
  EXPECT_FALSE(WritePng(name.c_str(), 4, 4, pixels.data(), 2));
  EXPECT_FALSE(WritePng(name.c_str(), 0, 4, pixels.data()));
  EXPECT_FALSE(WritePng(name.c_str(), 4, -1, pixels.data()));
  EXPECT_FALSE(WritePng(name.c_str(), 4, 4, nullptr));
  EXPECT_FALSE(WritePng(nullptr, 4, 4, pixels.data()));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(WritePng((folder / "missing" / "p.png").string().c_str(), 4, 4, pixels.data()));
}

}  // namespace
