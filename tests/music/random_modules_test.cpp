// Renders a fixed set of 400 random modules (random_modules.h) and compares
// every module's sample checksum with the sums the player rendered when the
// set was made (random_sums.txt): a change to the mixer's speed must leave
// every sample as it was. MUSIC_WRITE_RANDOM_SUMS=FILE writes the sums of the
// current code instead, after an intended change to what the player renders.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/music/music_test_util.h"
#include "tests/music/random_modules.h"

namespace {

constexpr int RandomModuleCount = 400;
constexpr int MaxBlocks = 120; // 2.56 s of each song at most

struct RenderSum {
  int blocks;
  uint64_t sum;
};

// FNV-1a over the 16-bit samples until the song's end or MaxBlocks.
RenderSum RenderRandomModule(uint64_t seed) {
  RenderSum r{-1, 0};
  if (!LoadXm(RandomModule(seed), SongNoLoop)) return r;
  uint64_t hash = 1469598103934665603ull;
  std::vector<int16_t> block(2048);
  r.blocks = 0;
  while (r.blocks < MaxBlocks && RenderSongBlock(block.data())) {
    for (int16_t s : block) hash = (hash ^ static_cast<uint16_t>(s)) * 1099511628211ull;
    r.blocks++;
  }
  StopSong();
  r.sum = hash;
  return r;
}

void CheckRecordedSums() {
  if (const char* out = std::getenv("MUSIC_WRITE_RANDOM_SUMS")) {
    FILE* f = std::fopen(out, "w");
    ASSERT_TRUE(f) << out;
    std::fprintf(f, "# seed blocks sum: tests/music/random_modules_test.cpp\n");
    for (int seed = 0; seed < RandomModuleCount; seed++) {
      RenderSum r = RenderRandomModule(static_cast<uint64_t>(seed));
      std::fprintf(f, "%d %d %016" PRIx64 "\n", seed, r.blocks, r.sum);
    }
    std::fclose(f);
    std::printf("wrote %s\n", out);
    return;
  }
  FILE* f = std::fopen(MUSIC_RANDOM_SUMS, "r");
  ASSERT_TRUE(f) << MUSIC_RANDOM_SUMS;
  char line[128];
  int checked = 0, unloaded = 0;
  while (std::fgets(line, sizeof line, f)) {
    int seed = 0, blocks = 0;
    uint64_t sum = 0;
    if (line[0] == '#' || std::sscanf(line, "%d %d %" SCNx64, &seed, &blocks, &sum) != 3) continue;
    RenderSum r = RenderRandomModule(static_cast<uint64_t>(seed));
    EXPECT_EQ(r.blocks, blocks) << "seed " << seed;
    EXPECT_EQ(r.sum, sum) << "seed " << seed << ": sum " << std::hex << r.sum;
    checked++;
    if (blocks <= 0) unloaded++;
  }
  std::fclose(f);
  EXPECT_EQ(checked, RandomModuleCount);
  // The set exercises the mixer: nearly every module loads and renders.
  EXPECT_LT(unloaded, RandomModuleCount / 10);
}

TEST(RandomModules, RenderTheRecordedSamples) { CheckRecordedSums(); }

// The same sums from the plain loops that run where AVX2 is missing.
TEST(RandomModules, PlainMixerRendersTheRecordedSamples) {
  const bool saved = MixingWithAvx2();
  SetMixingWithAvx2(false);
  CheckRecordedSums();
  SetMixingWithAvx2(saved);
}

} // namespace
