// xmrender's one pass: a song ends where it would play a row a second time in
// the same pattern-loop state (by a jump back or by running off its order
// table), to the frame; --loop --seconds renders the looping song as before.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/music/music_test_util.h"

namespace {

constexpr int RowFrames = 6000; // speed 6 at 120 BPM: 6 ticks of 1,000 frames

// A file of the running test's own: ctest runs the cases at the same time,
// so two cases never share a name.
std::string TempPath(const std::string& name) {
  const char* dir = std::getenv("MUSIC_TEST_TMP");
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(dir ? dir : "/tmp") + "/xmrender_" + (test ? test->name() : "") + "_" + name;
}

// A one-channel song of the given orders over patterns of `rows` rows, with
// a note on each pattern's first row; effects are added by the cases.
XmModule PassSong(std::vector<uint8_t> orders, int patterns, int rows) {
  XmModule m;
  m.bpm = 120;
  m.orders = std::move(orders);
  for (int p = 0; p < patterns; p++) {
    XmPattern pat;
    pat.rows = static_cast<uint16_t>(rows);
    pat.At(0, 0, 1) = {static_cast<uint8_t>(NoteC4 + p), 1, 0, 0, 0};
    m.patterns.push_back(pat);
  }
  m.instruments.push_back(MakeInstrument(SquareWave(), 1, 0, 64));
  return m;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

std::string RunXmRender(const std::string& arguments) {
  std::string out = TempPath("stdout.txt");
  EXPECT_EQ(std::system((std::string(XMRENDER) + " " + arguments + " > " + out + " 2>&1").c_str()), 0) << arguments;
  std::vector<uint8_t> text = ReadAll(out);
  return std::string(text.begin(), text.end());
}

// Renders the module with xmrender's arguments; checks the WAV holds the
// player's own looping samples from the start and returns its frame count.
int64_t RenderedFrames(const XmModule& m, const std::string& options, const std::string& name) {
  std::string in = TempPath(name + ".xm"), out = TempPath(name + ".wav");
  std::vector<uint8_t> xm = WriteXm(m);
  FILE* f = std::fopen(in.c_str(), "wb");
  std::fwrite(xm.data(), 1, xm.size(), f);
  std::fclose(f);
  RunXmRender(options + " " + in + " " + out);
  std::vector<uint8_t> wav = ReadAll(out);
  if (wav.size() < 44) return -1;
  int64_t frames = static_cast<int64_t>(wav.size() - 44) / 4;
  EXPECT_TRUE(LoadBytes(xm));
  std::vector<int16_t> pcm = RenderBlocks(static_cast<int>(frames / 1024 + 1));
  StopSong();
  EXPECT_GE(pcm.size(), static_cast<size_t>(frames) * 2) << name;
  if (pcm.size() >= static_cast<size_t>(frames) * 2) {
    EXPECT_EQ(std::memcmp(wav.data() + 44, pcm.data(), static_cast<size_t>(frames) * 4), 0) << name;
  }
  uint32_t dataBytes = wav[40] | wav[41] << 8 | wav[42] << 16 | static_cast<uint32_t>(wav[43]) << 24;
  EXPECT_EQ(dataBytes, frames * 4) << name << ": the header's data size";
  return frames;
}

TEST(XmRender, OnePassEndsAtTheFirstRepeatedRow) {
  struct Case {
    const char* name;
    XmModule song;
    int64_t frames;
  };
  // Jumps back: B00 on row 7 of the second order, after 16 + 8 rows.
  XmModule jumpBack = PassSong({0, 1}, 2, 16);
  jumpBack.patterns[1].At(7, 0, 1) = {0, 0, 0, 0x0B, 0x00};
  // A break from the last order into row 4, already played: rows 0-7 once.
  XmModule breakBack = PassSong({0}, 1, 16);
  breakBack.patterns[0].At(7, 0, 1) = {0, 0, 0, 0x0D, 0x04};
  // Rows 2-5 three times (a pattern loop repeats rows in a new loop state),
  // rows 6 and 7, then B00 back to the start: 6 + 4 + 4 + 2 rows.
  XmModule loopThenJump = PassSong({0}, 1, 8);
  loopThenJump.patterns[0].At(2, 0, 1) = {0, 0, 0, 0x0E, 0x60};
  loopThenJump.patterns[0].At(5, 0, 1) = {0, 0, 0, 0x0E, 0x62};
  loopThenJump.patterns[0].At(7, 0, 1) = {0, 0, 0, 0x0B, 0x00};
  // The same loop running off the end of the order table: the song would
  // go on at the restart position, row 0 of order 0, after 16 rows.
  XmModule loopThenEnd = PassSong({0}, 1, 8);
  loopThenEnd.patterns[0].At(2, 0, 1) = {0, 0, 0, 0x0E, 0x60};
  loopThenEnd.patterns[0].At(5, 0, 1) = {0, 0, 0, 0x0E, 0x62};
  // Two orders played to the end of the order table, and three whose restart
  // position is the second: the last row plays in full either way.
  XmModule normalEnd = PassSong({0, 1}, 2, 16);
  XmModule restartLater = PassSong({0, 1, 0}, 2, 16);
  restartLater.restart = 1;
  const Case cases[] = {
      {"jump_back", jumpBack, 24 * RowFrames},
      {"break_back", breakBack, 8 * RowFrames},
      {"loop_then_jump", loopThenJump, 16 * RowFrames},
      {"loop_then_end", loopThenEnd, 16 * RowFrames},
      {"normal_end", normalEnd, 32 * RowFrames},
      {"restart_later", restartLater, 48 * RowFrames},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenderedFrames(c.song, "", c.name), c.frames) << c.name;
    char expected[64];
    std::snprintf(expected, sizeof expected, "duration: %.3f s", static_cast<double>(c.frames) / 48000);
    std::string info = RunXmRender("--info " + TempPath(std::string(c.name) + ".xm"));
    EXPECT_NE(info.find(expected), std::string::npos) << c.name << ": " << info;
  }
}

TEST(XmRender, LoopRendersTheGivenSecondsOfTheLoopingSong) {
  XmModule jumpBack = PassSong({0, 1}, 2, 16);
  jumpBack.patterns[1].At(7, 0, 1) = {0, 0, 0, 0x0B, 0x00};
  EXPECT_EQ(RenderedFrames(jumpBack, "--loop --seconds 10", "loop_jump_back"), 480000);
}

} // namespace
