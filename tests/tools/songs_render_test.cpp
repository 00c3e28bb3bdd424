// songs_render_test.cpp - the two embedded songs played through the game's
// own player (rendered without a sound device): they load with the expected
// counts and titles, run through every order position and on into their loop,
// and sit at a comfortable level without clipping or a DC offset, the menu
// below the race.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "music/music.h"

namespace {

struct Song {
  const char* name;
  const unsigned char* data;
  uint32_t length;
  const char* title;
  uint32_t channels, patterns, instruments, orders, restart;
};

// Filled at run time: the arrays' addresses are not constant expressions.
std::vector<Song> Songs() {
  return {
      {"menu", MenuSong, MenuSongLength, "Dashlings: Garage", 10, 11, 11, 11, 1},
      {"race", RaceSong, RaceSongLength, "Dashlings: Throttle", 12, 13, 13, 15, 1},
  };
}

constexpr double FramesPerSecond = 48000.0;
constexpr double BlockSeconds = 1024 / FramesPerSecond;

// What one pass of a song through the player gave.
struct Pass {
  std::vector<uint32_t> orders;  // order position after each block
  double rms = 0.0;              // dBFS over both channels
  double mean[2] = {0.0, 0.0};   // per channel, in full scale
  int longestClip = 0;           // longest run of samples at full scale
  double firstLoopSeconds = -1;  // when the restart position came round again
};

// Renders `seconds` of the looping song; the player's position statistic
// follows the blocks as they are filled.
Pass Render(const Song& song, double seconds) {
  Pass pass;
  EXPECT_EQ(OpenSongRender(song.data, song.length, SongFromMemory), 1) << song.name;
  std::vector<int16_t> block(2048);
  double sum = 0.0, channelSum[2] = {0.0, 0.0};
  size_t count = 0;
  int run = 0;
  uint32_t highest = 0;
  int blocks = (int)(seconds / BlockSeconds);
  for (int b = 0; b < blocks; ++b) {
    if (!RenderSongBlock(block.data())) {
      ADD_FAILURE() << song.name << ": the looping song stopped after " << b << " blocks";
      break;
    }
    for (size_t i = 0; i < block.size(); ++i) {
      int16_t v = block[i];
      sum += (double)v * v;
      channelSum[i % 2] += v;
      run = (v >= 32767 || v <= -32767) ? run + 1 : 0;
      pass.longestClip = std::max(pass.longestClip, run);
    }
    count += block.size();
    uint32_t order = GetSongPosition() >> 16;
    pass.orders.push_back(order);
    highest = std::max(highest, order);
    if (pass.firstLoopSeconds < 0 && highest == song.orders - 1 && order == song.restart) {
      pass.firstLoopSeconds = b * BlockSeconds;
    }
  }
  StopSong();
  pass.rms = 10.0 * std::log10(sum / (double)count / (32768.0 * 32768.0));
  for (int c = 0; c < 2; ++c) pass.mean[c] = channelSum[c] / (double)(count / 2) / 32768.0;
  return pass;
}

TEST(SongsInThePlayer, LoadWithTheirCountsAndTitles) {
  for (const Song& song : Songs()) {
    ASSERT_EQ(OpenSongRender(song.data, song.length, SongFromMemory), 1) << song.name;
    SongInfo info = GetSongInfo();
    EXPECT_EQ(std::string(GetSongTitle()), song.title);
    EXPECT_EQ(info.channels, song.channels) << song.name;
    EXPECT_EQ(info.patterns, song.patterns) << song.name;
    EXPECT_EQ(info.instruments, song.instruments) << song.name;
    EXPECT_EQ(info.songLength, song.orders) << song.name;
    StopSong();
  }
}

// Every order position plays, the last one leads to the restart position, and
// the intro (position 0) never comes back.
TEST(SongsInThePlayer, PlayThroughToTheirLoopAndOn) {
  for (const Song& song : Songs()) {
    Pass pass = Render(song, 125.0);
    std::vector<bool> seen(song.orders, false);
    for (uint32_t order : pass.orders) {
      ASSERT_LT(order, song.orders) << song.name;
      seen[order] = true;
    }
    for (uint32_t i = 0; i < song.orders; ++i) EXPECT_TRUE(seen[i]) << song.name << " order " << i;
    EXPECT_GE(pass.firstLoopSeconds, 90.0) << song.name;
    EXPECT_LT(pass.firstLoopSeconds, 110.0) << song.name;
    size_t after = (size_t)(pass.firstLoopSeconds / BlockSeconds);
    for (size_t b = after; b < pass.orders.size(); ++b) {
      ASSERT_GE(pass.orders[b], song.restart) << song.name << " replays its intro";
    }
  }
}

// Without loop each song ends when it runs off its order table, after the
// same time at which the looping song came back to its restart position.
TEST(SongsInThePlayer, EndAfterOnePassWithoutLoop) {
  for (const Song& song : Songs()) {
    double loopAt = Render(song, 115.0).firstLoopSeconds;
    ASSERT_EQ(OpenSongRender(song.data, song.length, SongFromMemory | SongNoLoop), 1);
    std::vector<int16_t> block(2048);
    int blocks = 0;
    while (blocks < 200 * 48 && RenderSongBlock(block.data())) ++blocks;
    StopSong();
    EXPECT_GT(blocks * BlockSeconds, 90.0) << song.name;
    EXPECT_LT(blocks * BlockSeconds, 110.0) << song.name;
    // The position statistic lags up to 16 blocks behind the rendering.
    EXPECT_NEAR(blocks * BlockSeconds, loopAt, 16 * BlockSeconds + 0.1) << song.name;
  }
}

TEST(SongsInThePlayer, SitAtAComfortableLevelWithoutClipping) {
  std::vector<Song> songs = Songs();
  Pass menu = Render(songs[0], 98.0);
  Pass race = Render(songs[1], 95.0);
  for (const Pass* p : {&menu, &race}) {
    EXPECT_GE(p->rms, -20.0);
    EXPECT_LE(p->rms, -14.0);
    EXPECT_LE(p->longestClip, 3);
    // Centred on zero in each channel: no DC offset.
    for (double m : p->mean) EXPECT_LT(std::fabs(m), 0.002);
  }
  EXPECT_LT(menu.rms, race.rms - 0.5) << "the menu song is the quieter one";
}

}  // namespace
