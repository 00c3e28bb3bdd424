// Whole-render checksums of the committed test modules: the arithmetic is
// exact, so any change to what the player renders shows here. After an
// intended change, the new sums are printed by the failing test.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/music/music_test_util.h"

namespace {

std::vector<uint8_t> ReadCorpus(const char* name) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen((std::string(MUSIC_MODULES) + "/" + name).c_str(), "rb");
  if (!f) return bytes;
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

// FNV-1a over the 16-bit samples of the song until its end (at most 60 s).
uint64_t RenderSum(const std::vector<uint8_t>& xm, int* blocks) {
  uint64_t hash = 1469598103934665603ull;
  if (!LoadBytes(xm, SongNoLoop)) return 0;
  std::vector<int16_t> block(2048);
  *blocks = 0;
  while (*blocks < 2813 && RenderSongBlock(block.data())) {
    for (int16_t s : block) {
      hash = (hash ^ static_cast<uint16_t>(s)) * 1099511628211ull;
    }
    ++*blocks;
  }
  StopSong();
  return hash;
}

} // namespace

TEST(Checksums, TestModulesRenderTheSameSamples) {
  struct Case {
    const char* file;
    int blocks;
    uint64_t sum;
  } cases[] = {
      {"tiny.xm", 354, 0xc2412c11173eb205ull},
      {"effects.xm", 247, 0x716a2dde7281be18ull},
      {"eight_channels.xm", 1434, 0x3733a48e97328fc3ull},
      {"jumps.xm", 2813, 0xc08bd75cb71ded49ull}, // never ends: cut after 60 s
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> xm = ReadCorpus(c.file);
    ASSERT_FALSE(xm.empty()) << c.file;
    int blocks = 0;
    uint64_t sum = RenderSum(xm, &blocks);
    EXPECT_EQ(blocks, c.blocks) << c.file;
    EXPECT_EQ(sum, c.sum) << c.file << ": " << blocks << " blocks, sum 0x" << std::hex << sum;
  }
}
