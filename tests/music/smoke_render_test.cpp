// A first whole-render check: a note of a looping square wave sounds.
#include <gtest/gtest.h>

#include "tests/music/music_test_util.h"

TEST(Render, ANoteOfALoopingSampleSounds) {
  XmModule m = OneChannelSong();
  m.patterns[0].At(0, 0, 1) = {NoteC4, 1, 0, 0, 0};
  ASSERT_TRUE(LoadXm(m, SongNoLoop));
  int blocks = 0;
  std::vector<int16_t> pcm = RenderBlocks(1000, &blocks);
  // The end is found on the last row's first tick, so 63 rows x 6 ticks x
  // 960 frames = 362,880 frames are rendered: 354 whole blocks.
  EXPECT_EQ(blocks, 354);
  int peak = 0;
  for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 1000);
  StopSong();
}
