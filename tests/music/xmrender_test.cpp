// xmrender's one pass: a song ends where it would play a row a second time in
// the same pattern-loop state (by a jump back or by running off its order
// table), to the frame; --loop --seconds renders the looping song as before.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#if !defined(_WIN32)
#include <sys/wait.h>
#endif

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

namespace {

// Writes the module to the running test's own file; returns its path.
std::string SaveModule(const std::vector<uint8_t>& xm, const std::string& name) {
  std::string path = TempPath(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(xm.data(), 1, xm.size(), f);
  std::fclose(f);
  return path;
}

// Runs xmrender; returns its exit status and puts what it printed in output.
int RunXmRenderStatus(const std::string& arguments, std::string* output) {
  std::string out = TempPath("output.txt");
  int status = std::system((std::string(XMRENDER) + " " + arguments + " > " + out + " 2>&1").c_str());
  std::vector<uint8_t> text = ReadAll(out);
  output->clear();
  for (uint8_t c : text)
    if (c != '\r') output->push_back(static_cast<char>(c)); // Windows ends its lines with CR LF
#if defined(_WIN32)
  return status;
#else
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

} // namespace

TEST(XmRender, LoopsPlayTheRepeatedPartThatManyTimes) {
  struct Case {
    const char* name;
    XmModule song;
    int loops;
    int64_t frames;
  };
  XmModule jumpBack = PassSong({0, 1}, 2, 16);
  jumpBack.patterns[1].At(7, 0, 1) = {0, 0, 0, 0x0B, 0x00};
  XmModule breakBack = PassSong({0}, 1, 16);
  breakBack.patterns[0].At(7, 0, 1) = {0, 0, 0, 0x0D, 0x04};
  XmModule restartLater = PassSong({0, 1, 0}, 2, 16);
  restartLater.restart = 1;
  const Case cases[] = {
      {"jump_back_once", jumpBack, 1, 24 * RowFrames},
      {"jump_back_thrice", jumpBack, 3, 72 * RowFrames},
      {"break_back", breakBack, 3, (8 + 4 + 4) * RowFrames},  // rows 4-7 repeat
      {"restart_later", restartLater, 2, (48 + 32) * RowFrames}, // orders 1 and 2 repeat
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenderedFrames(c.song, "--loops " + std::to_string(c.loops), c.name), c.frames) << c.name;
  }
  std::string output;
  std::string in = SaveModule(WriteXm(jumpBack), "bad.xm");
  for (const char* bad : {"0", "-2", "x", "1.5"}) {
    EXPECT_EQ(RunXmRenderStatus(std::string("--loops ") + bad + " " + in + " " + TempPath("bad.wav"), &output), 2) << bad;
    EXPECT_NE(output.find("usage:"), std::string::npos) << bad;
  }
  EXPECT_EQ(RunXmRenderStatus("--loops 2 --loop --seconds 3 " + in + " " + TempPath("bad.wav"), &output), 2);
}

TEST(XmRender, HelpVersionAndInfo) {
  std::string output;
  EXPECT_EQ(RunXmRenderStatus("--help", &output), 0);
  for (const char* option : {"usage:", "--loops N", "--loop --seconds S", "--info", "--help", "--version"}) {
    EXPECT_NE(output.find(option), std::string::npos) << option << " in:\n" << output;
  }
  EXPECT_EQ(RunXmRenderStatus("--version", &output), 0);
  EXPECT_NE(output.find("xmrender"), std::string::npos) << output;
  EXPECT_NE(output.find_first_of("0123456789"), std::string::npos) << output;
  EXPECT_EQ(RunXmRenderStatus("--no-such-option", &output), 2);
  EXPECT_NE(output.find("unknown option --no-such-option"), std::string::npos) << output;

  XmModule m = PassSong({0, 1, 1}, 2, 16);
  m.title = "quirky";
  m.version = 0x0103;
  m.channels = 24;
  for (XmPattern& p : m.patterns) p.cells.clear();
  m.patterns[0].At(0, 23, 24) = {NoteC4, 1, 0, 0, 0};
  EXPECT_EQ(RunXmRenderStatus("--info " + SaveModule(WriteXm(m), "info.xm"), &output), 0);
  for (const char* line : {"title: quirky\n", "format version: 1.03\n", "channels: 24\n", "patterns: 2\n",
                           "instruments: 1\n", "song length: 3\n", "duration: 6.000 s\n"}) {
    EXPECT_NE(output.find(line), std::string::npos) << line << " in:\n" << output;
  }
}

TEST(XmRender, RefusalsAndShortFilesAreExplained) {
  std::string output;
  XmModule m = PassSong({0}, 1, 16);
  m.id = "Extended Mudule: ";
  std::string in = SaveModule(WriteXm(m), "other.xm");
  EXPECT_EQ(RunXmRenderStatus(in + " " + TempPath("other.wav"), &output), 1);
  EXPECT_NE(output.find("does not load: it is not an XM module"), std::string::npos) << output;
  EXPECT_EQ(RunXmRenderStatus("--info " + in, &output), 1);
  EXPECT_NE(output.find("not an XM module"), std::string::npos) << output;
  EXPECT_EQ(RunXmRenderStatus(TempPath("missing.xm") + " " + TempPath("missing.wav"), &output), 1);
  EXPECT_NE(output.find("cannot be read"), std::string::npos) << output;

  m = PassSong({0}, 1, 16);
  m.instruments[0] = MakeInstrument(SquareWave(4000));
  std::vector<uint8_t> xm = WriteXm(m);
  xm.resize(xm.size() - 3000);
  EXPECT_EQ(RunXmRenderStatus(SaveModule(xm, "short.xm") + " " + TempPath("short.wav"), &output), 0);
  EXPECT_NE(output.find("ends 3000 bytes before its headers say; 1 sample is cut short"), std::string::npos)
      << output;
}

#if !defined(_WIN32)
// The progress line needs a terminal: `script` gives the renderer one.
TEST(XmRender, AProgressLineShowsOnATerminalOnly) {
  if (std::system("command -v script > /dev/null 2>&1") != 0) {
    if (std::getenv("CI")) FAIL() << "script (util-linux) is missing";
    GTEST_SKIP() << "script (util-linux) is missing";
  }
  std::string in = SaveModule(WriteXm(PassSong({0}, 1, 16)), "long.xm");
  std::string render = std::string(XMRENDER) + " --loop --seconds 150 " + in + " " + TempPath("long.wav");
  std::string typescript = TempPath("terminal.txt");
  ASSERT_EQ(std::system(("script -qefc '" + render + "' " + typescript + " > /dev/null").c_str()), 0);
  std::vector<uint8_t> seen = ReadAll(typescript);
  std::string terminal(seen.begin(), seen.end());
  EXPECT_NE(terminal.find("of 150 s rendered"), std::string::npos) << terminal;
  std::string output;
  EXPECT_EQ(RunXmRenderStatus("--loop --seconds 150 " + in + " " + TempPath("long.wav"), &output), 0);
  EXPECT_EQ(output.find("rendered"), std::string::npos) << output;
}
#endif
