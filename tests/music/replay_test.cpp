// The replay engine's timing: speed, tempo, pattern delay, breaks, jumps,
// pattern loops, the restart position, the end of a song without loop, the
// periods of both frequency tables, and silent notes without an instrument.
#include <gtest/gtest.h>

#include <utility>

#include "tests/music/music_test_util.h"

namespace {

// A module of `channels` channels with `patterns` 64-row patterns played in
// order, and one looping instrument.
XmModule TestSong(int channels, int patterns, int rows = 64) {
  XmModule m;
  m.channels = static_cast<uint16_t>(channels);
  m.orders.clear();
  for (int p = 0; p < patterns; p++) {
    XmPattern pat;
    pat.rows = static_cast<uint16_t>(rows);
    pat.At(0, 0, channels) = {};
    m.patterns.push_back(pat);
    m.orders.push_back(static_cast<uint8_t>(p));
  }
  m.instruments.push_back(MakeInstrument(SquareWave(), 1, 0, 64));
  return m;
}

// The (order, row) of each row the engine plays, for the given number of rows.
std::vector<std::pair<int, int>> Rows(int count) {
  std::vector<std::pair<int, int>> rows;
  for (int guard = 0; static_cast<int>(rows.size()) < count && guard < 100000; guard++) {
    bool rowStarts = Music.song.tick == 0;
    if (RunTickWork() == RenderSongEnded) break;
    if (rowStarts) rows.push_back({Music.song.orderPosition, Music.song.row});
  }
  return rows;
}

// Ticks from one row start to the next.
int TicksOfRow() {
  int ticks = 0;
  do {
    RunTickWork();
    ticks++;
  } while (Music.song.tick != 0);
  return ticks;
}

XmCell Effect(uint8_t effect, uint8_t parameter) { return XmCell{0, 0, 0, effect, parameter}; }

} // namespace

TEST(Replay, PatternDelayAndLaterTickEffects) {
  XmModule m = TestSong(1, 1);
  m.patterns[0].At(0, 0, 1) = {NoteC4, 1, 0x50, 0x0A, 0x01}; // volume 64, slide down 1 per later tick
  m.patterns[0].At(1, 0, 1) = Effect(0x0E, 0xE2);
  ASSERT_TRUE(LoadXm(m));
  EXPECT_EQ(TicksOfRow(), 6);
  EXPECT_EQ(Music.song.channels[0].volume, 59);
  // EE2 at speed 6: 18 ticks; no slide on this row (its effect is E).
  EXPECT_EQ(TicksOfRow(), 18);
  EXPECT_EQ(TicksOfRow(), 6);
  StopSong();

  m.patterns[0].At(1, 0, 1) = {0, 0, 0x61, 0x0E, 0xE2}; // volume-column slide: all 18 ticks
  ASSERT_TRUE(LoadXm(m));
  TicksOfRow();
  TicksOfRow();
  EXPECT_EQ(Music.song.channels[0].volume, 59 - 18);
  StopSong();
}

TEST(Replay, SpeedAndTempo) {
  XmModule m = TestSong(1, 1);
  m.patterns[0].At(0, 0, 1) = Effect(0x0F, 0x00);
  m.patterns[0].At(2, 0, 1) = Effect(0x0F, 0x20);
  m.patterns[0].At(3, 0, 1) = Effect(0x0F, 0x7D);
  m.patterns[0].At(4, 0, 1) = Effect(0x0F, 0x03);
  ASSERT_TRUE(LoadXm(m));
  EXPECT_EQ(TicksOfRow(), 1); // F00: every tick is a row tick
  EXPECT_EQ(TicksOfRow(), 1);
  EXPECT_EQ(TicksOfRow(), 1);
  EXPECT_EQ(Music.song.samplesPerTick, 3750);
  TicksOfRow();
  EXPECT_EQ(Music.song.samplesPerTick, 960);
  EXPECT_EQ(TicksOfRow(), 3);
  StopSong();
}

TEST(Replay, BreaksJumpsAndTheirOrder) {
  struct Case {
    const char* what;
    XmCell first, second; // channel 0 and channel 1 of row 10 of order 0
    int order, row;
  } cases[] = {
      {"D32", Effect(0x0D, 0x32), {}, 1, 32},
      {"B05 then D32", Effect(0x0B, 0x05), Effect(0x0D, 0x32), 5, 32},
      {"D32 then B05", Effect(0x0D, 0x32), Effect(0x0B, 0x05), 5, 0},
      {"B beyond the song", Effect(0x0B, 0x40), {}, 0, 0},
      {"D into a row the next pattern lacks", Effect(0x0D, 0x40), {}, 1, 0},
  };
  for (const Case& c : cases) {
    XmModule m = TestSong(2, 8);
    m.patterns[1].rows = 40;
    m.patterns[1].cells.clear();
    m.patterns[0].At(10, 0, 2) = c.first;
    m.patterns[0].At(10, 1, 2) = c.second;
    ASSERT_TRUE(LoadXm(m));
    std::vector<std::pair<int, int>> rows = Rows(12);
    ASSERT_EQ(rows.size(), 12u) << c.what;
    EXPECT_EQ(rows[10], std::make_pair(0, 10)) << c.what;
    EXPECT_EQ(rows[11], std::make_pair(c.order, c.row)) << c.what;
    StopSong();
  }
}

TEST(Replay, PatternLoopPlaysItsRowsThreeTimes) {
  XmModule m = TestSong(1, 2, 16);
  m.patterns[0].At(4, 0, 1) = Effect(0x0E, 0x60);
  m.patterns[0].At(7, 0, 1) = Effect(0x0E, 0x62);
  ASSERT_TRUE(LoadXm(m));
  std::vector<std::pair<int, int>> rows = Rows(17);
  std::vector<int> played;
  for (auto& r : rows) played.push_back(r.second);
  EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 4, 5, 6, 7, 8}));
  StopSong();
}

TEST(Replay, EndOfTheOrderTable) {
  struct Case {
    uint16_t restart;
    int next;
  } cases[] = {{5, 0}, {1, 1}, {2, 2}};
  for (const Case& c : cases) {
    XmModule m = TestSong(1, 3, 2);
    m.restart = c.restart;
    ASSERT_TRUE(LoadXm(m));
    std::vector<std::pair<int, int>> rows = Rows(7);
    EXPECT_EQ(rows[5], std::make_pair(2, 1));
    EXPECT_EQ(rows[6], std::make_pair(c.next, 0)) << "restart " << c.restart;
    StopSong();
  }
  // Without loop the song ends on the last row's first tick.
  XmModule m = TestSong(1, 3, 2);
  ASSERT_TRUE(LoadXm(m, SongNoLoop));
  EXPECT_EQ(Rows(100).size(), 5u);
  StopSong();
  // Jumps never end a song.
  m.patterns[2].At(0, 0, 1) = Effect(0x0B, 0x00);
  ASSERT_TRUE(LoadXm(m, SongNoLoop));
  EXPECT_EQ(Rows(50).size(), 50u);
  StopSong();
}

TEST(Replay, PeriodsOfBothFrequencyTables) {
  XmModule m = TestSong(1, 1);
  ASSERT_TRUE(LoadXm(m));
  Music.song.linearFrequencies = true;
  EXPECT_EQ(NotePeriod(48, 0), 4608);
  EXPECT_EQ(NotePeriod(49, 0), 4544);
  EXPECT_EQ(NotePeriod(48, -3), 4609); // -3 / 2 truncates to -1
  EXPECT_EQ(NotePeriod(48, 127), 4545);
  Music.song.linearFrequencies = false;
  EXPECT_EQ(NotePeriod(48, 0), 1712);
  EXPECT_EQ(AmigaPeriod(60, 0), 856);
  // Half-way fine-tune lies half-way to the next note's period.
  EXPECT_EQ(AmigaPeriod(48, 64), 1712 + 64 * (1616 - 1712) / 128);
  EXPECT_EQ(AmigaPeriod(48, -128), 1814);
  StopSong();
}

TEST(Replay, NotesWithoutAnInstrumentAreSilent) {
  // A note without an instrument byte on a fresh channel, and a module
  // without any instrument at all: both render silence.
  XmModule m = TestSong(1, 1);
  m.patterns[0].At(0, 0, 1) = {NoteC4, 0, 0, 0, 0};
  for (int withInstruments : {1, 0}) {
    if (!withInstruments) {
      m.instruments.clear();
      m.patterns[0].At(0, 0, 1) = {NoteC4, 1, 0, 0, 0};
    }
    ASSERT_TRUE(LoadXm(m));
    std::vector<int16_t> pcm = RenderBlocks(20);
    for (int16_t s : pcm) ASSERT_EQ(s, 0);
    StopSong();
  }
}

TEST(Replay, ElapsedTimeLosesTheFractionOfEachSpan) {
  XmModule m = TestSong(1, 1);
  ASSERT_TRUE(LoadXm(m));
  RenderBlocks(1); // a tick of 960 frames (20 ms), then 64 frames (1.33 ms)
  EXPECT_EQ(GetSongTime(), 21u);
  RenderBlocks(1); // 896 frames (18.67 ms), then 128 (2.67 ms)
  EXPECT_EQ(GetSongTime(), 41u);
  StopSong();
  m.bpm = 126; // 952 frames a tick: every span loses a fraction
  ASSERT_TRUE(LoadXm(m));
  RenderBlocks(1); // 952 (19 ms) + 72 (1 ms)
  EXPECT_EQ(GetSongTime(), 20u);
  StopSong();
}

TEST(Replay, CutsCompareWithTheTickOfADelayedRow) {
  // EE2 on channel 0 makes the row 18 ticks long; ECF on channel 1 cuts at
  // tick 15, which only the delay provides.
  XmModule m = TestSong(2, 1);
  m.patterns[0].At(0, 0, 2) = Effect(0x0E, 0xE2);
  m.patterns[0].At(0, 1, 2) = {NoteC4, 1, 0, 0x0E, 0xCF};
  ASSERT_TRUE(LoadXm(m));
  for (int tick = 0; tick < 18; tick++) {
    RunTickWork();
    EXPECT_EQ(Music.song.channels[1].volume, tick < 15 ? 64 : 0) << tick;
  }
  EXPECT_EQ(Music.song.tick, 0);
  StopSong();
}
