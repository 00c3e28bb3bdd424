// The loader: header fields, failures and limits, pattern unpacking,
// instrument numbers, missing patterns, sample decoding and envelopes.
#include <gtest/gtest.h>

#include "tests/music/music_test_util.h"

namespace {

XmModule Minimal() {
  XmModule m;
  m.patterns.push_back(XmPattern{});
  return m;
}

} // namespace

TEST(Loader, HeaderLimits) {
  struct Case {
    const char* what;
    int channels, songLength, patternCount;
    bool loads;
  } cases[] = {
      {"0 channels", 0, 1, 1, false},    {"65 channels", 65, 1, 1, false}, {"64 channels", 64, 1, 1, true},
      {"song length 0", 1, 0, 1, false}, {"song length 256", 1, 256, 1, true},
      {"song length 257", 1, 257, 1, false}, {"pattern count 0", 1, 1, 0, true},
  };
  for (const Case& c : cases) {
    XmModule m = Minimal();
    m.channelField = c.channels;
    m.channels = static_cast<uint16_t>(c.channels ? c.channels : 1);
    m.songLength = c.songLength;
    m.patternCount = c.patternCount;
    EXPECT_EQ(LoadXm(m), c.loads) << c.what;
    StopSong();
  }
}

TEST(Loader, ChannelCountUsesTheLowByteOnly) {
  XmModule m = Minimal();
  m.channelField = 0x0104; // low byte 4
  m.channels = 4;
  ASSERT_TRUE(LoadXm(m));
  EXPECT_EQ(GetSongInfo().channels, 4u);
  StopSong();
}

TEST(Loader, HeaderValuesAndStartState) {
  XmModule m = Minimal();
  m.title = "ab";
  m.speed = 3;
  m.bpm = 150;
  m.restart = 7;
  m.flags = 0;
  ASSERT_TRUE(LoadXm(m));
  const Song& s = Music.song;
  EXPECT_STREQ(GetSongTitle(), "ab");
  EXPECT_EQ(s.speed, 3);
  EXPECT_EQ(s.samplesPerTick, 800);
  EXPECT_EQ(s.globalVolume, 64);
  EXPECT_EQ(s.restartPosition, 7u);
  EXPECT_FALSE(s.linearFrequencies);
  EXPECT_EQ(s.pendingOrder, 0);
  EXPECT_EQ(s.pendingRow, 0);
  StopSong();
  m.bpm = 0;
  ASSERT_TRUE(LoadXm(m));
  EXPECT_EQ(Music.song.samplesPerTick, 120000);
  StopSong();
}

TEST(Loader, TitleKeepsPrintableBytesOnly) {
  XmModule m = Minimal();
  m.title = std::string("\x01\x02\x1F\x7F\x80\xFF", 6);
  ASSERT_TRUE(LoadXm(m));
  EXPECT_STREQ(GetSongTitle(), "\x7F");
  StopSong();
  m.title = std::string("A\x05" "B\x90" "C", 5);
  ASSERT_TRUE(LoadXm(m));
  EXPECT_STREQ(GetSongTitle(), "ABC");
  StopSong();
  m.title = std::string("\x01\x02\x03", 3);
  ASSERT_TRUE(LoadXm(m));
  EXPECT_STREQ(GetSongTitle(), "");
  StopSong();
}

TEST(Loader, MissingPatternsAndPatternsWithoutData) {
  XmModule m;
  m.orders = {0, 9, 2, 12};
  m.songLength = 3; // the 12 lies beyond the song length and is not considered
  for (int i = 0; i < 5; i++) m.patterns.push_back(XmPattern{});
  m.patterns[1].rows = 32; // no cells: a pattern without data keeps its rows
  ASSERT_TRUE(LoadXm(m));
  EXPECT_EQ(Music.song.patternSlots, 10u);
  EXPECT_EQ(Music.song.patterns[1].rows, 32u);
  EXPECT_EQ(Music.song.patterns[1].cells, nullptr);
  for (int p = 5; p <= 9; p++) {
    EXPECT_EQ(Music.song.patterns[p].rows, 64u);
    EXPECT_NE(Music.song.patterns[p].cells, nullptr);
  }
  StopSong();
}

TEST(Loader, PatternRowsOfAPatternWithData) {
  for (int rows : {0, 1, 256, 257}) {
    XmModule m = Minimal();
    m.patterns[0].rows = static_cast<uint16_t>(rows);
    m.patterns[0].cells.resize(rows ? rows : 1);
    if (rows == 0) m.patterns[0].cells[0].note = 1;
    bool loads = rows >= 1 && rows <= 256;
    EXPECT_EQ(LoadXm(m), loads) << rows << " rows";
    StopSong();
  }
}

TEST(Loader, PackedCellsAndInstrumentNumbersAboveTheCount) {
  // Hand-made pattern data: 0x80 (empty), 0x9F + five bytes, a plain cell,
  // 0x83 (note, instrument), an instrument number above the count.
  XmModule m = Minimal();
  m.channels = 5;
  m.instruments.resize(30);
  std::vector<uint8_t> b = WriteXm(m);
  // The pattern header (9 bytes) sits at 60 + 276 = 336, no data was written.
  std::vector<uint8_t> data = {0x80, 0x9F, 12, 3, 0x40, 0x0F, 0x06, 13, 2, 0x20, 1, 2, 0x83, 14, 200, 0x82, 31};
  b[336 + 5] = 1; // one row
  b[336 + 7] = static_cast<uint8_t>(data.size());
  b.insert(b.begin() + 345, data.begin(), data.end());
  ASSERT_TRUE(LoadBytes(b));
  const uint8_t* c = Music.song.patterns[0].cells;
  const uint8_t expected[25] = {0, 0, 0, 0, 0, 12, 3, 0x40, 0x0F, 0x06, 13, 2, 0x20, 1, 2, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 25; i++) EXPECT_EQ(c[i], expected[i]) << "byte " << i;
  StopSong();
}

TEST(Loader, SampleFieldsAndDecoding) {
  XmModule m = Minimal();
  XmInstrument ins;
  XmSample eight;
  eight.data = {10 << 8, 15 << 8, 10 << 8}; // stored deltas 10, 5, 251
  XmSample sixteen;
  sixteen.sixteenBit = true;
  sixteen.data = {1000, -2000, 32767, -32768};
  sixteen.loopType = 1;
  sixteen.loopStart = 1;
  sixteen.loopLength = 2;
  sixteen.volume = 40;
  sixteen.fineTune = -20;
  sixteen.panning = 200;
  sixteen.relativeNote = -12;
  ins.samples = {eight, sixteen};
  ins.keyMap[5] = 1;
  ins.fadeout = 0x1234;
  m.instruments.push_back(ins);
  ASSERT_TRUE(LoadXm(m));
  const Instrument& loaded = Music.song.instruments[0];
  const Sample& a = *loaded.samples[0];
  EXPECT_EQ(a.length, 3u);
  EXPECT_EQ(a.values[0], 2560);
  EXPECT_EQ(a.values[1], 3840);
  EXPECT_EQ(a.values[2], 2560);
  EXPECT_EQ(a.loopType, 0);
  EXPECT_EQ(a.loopLength, 3u); // no loop: the whole length
  const Sample& b = *loaded.samples[1];
  EXPECT_EQ(b.length, 4u);
  EXPECT_EQ(b.values[0], 1000);
  EXPECT_EQ(b.values[2], 32767);
  EXPECT_EQ(b.values[3], -2000); // the guard at the loop end repeats the loop start
  EXPECT_EQ(b.volume, 40);
  EXPECT_EQ(b.fineTune, -20);
  EXPECT_EQ(b.panning, 200);
  EXPECT_EQ(b.relativeNote, -12);
  EXPECT_EQ(loaded.keyMap[5], 1);
  EXPECT_EQ(loaded.fadeout, 0x2468);
  StopSong();
}

TEST(Loader, SampleLengthsAndLoops) {
  struct Case {
    uint32_t lengthBytes, loopStartBytes, loopLengthBytes;
    uint8_t type;
    uint32_t length, loopStart, loopLength, loopType;
  } cases[] = {
      {1001, 0, 0, 0x10, 500, 0, 500, 0},      // 16-bit: bytes halved
      {100, 10, 0, 1, 100, 0, 100, 0},         // loop length 0: no loop
      {100, 60, 80, 1, 100, 60, 40, 1},        // a loop past the end is cut there
      {100, 150, 10, 2, 100, 0, 100, 0},       // loop start beyond the end: loop of length 0
      {100, 20, 30, 3, 100, 20, 30, 3},        // both loop bits stay
  };
  for (const Case& c : cases) {
    XmModule m = Minimal();
    XmInstrument ins;
    ins.samples.push_back(XmSample{});
    m.instruments.push_back(ins);
    std::vector<uint8_t> b = WriteXm(m);
    size_t h = 345 + 263; // first sample header
    for (int i = 0; i < 4; i++) {
      b[h + i] = static_cast<uint8_t>(c.lengthBytes >> (8 * i));
      b[h + 4 + i] = static_cast<uint8_t>(c.loopStartBytes >> (8 * i));
      b[h + 8 + i] = static_cast<uint8_t>(c.loopLengthBytes >> (8 * i));
    }
    b[h + 14] = c.type;
    b.resize(b.size() + c.lengthBytes); // zero data
    ASSERT_TRUE(LoadBytes(b));
    const Sample& s = *Music.song.instruments[0].samples[0];
    EXPECT_EQ(s.length, c.length);
    EXPECT_EQ(s.loopStart, c.loopStart);
    EXPECT_EQ(s.loopLength, c.loopLength);
    EXPECT_EQ(s.loopType, c.loopType);
    StopSong();
  }
}

TEST(Loader, FourBitDeltaTableSamples) {
  XmModule m = Minimal();
  XmInstrument ins;
  ins.samples.push_back(XmSample{});
  ins.samples.push_back(XmSample{});
  m.instruments.push_back(ins);
  std::vector<uint8_t> b = WriteXm(m);
  size_t h = 345 + 263;
  b[h] = 3;                                  // 3 samples
  b[h + 17] = 0xAD;                          // 4-bit delta-table packing
  b[h + 40] = 2;                             // the second sample: 2 8-bit samples
  std::vector<uint8_t> data(16);
  for (int i = 0; i < 16; i++) data[i] = static_cast<uint8_t>(i - 8);
  data.push_back(0x9A); // nibbles A (+2) then 9 (+1)
  data.push_back(0x07); // 7 (-1), then 0 (-8): the fourth value lies beyond the length
  data.push_back(5);    // the second sample's bytes
  data.push_back(5);
  b.insert(b.end(), data.begin(), data.end());
  ASSERT_TRUE(LoadBytes(b));
  const Sample& s = *Music.song.instruments[0].samples[0];
  EXPECT_EQ(s.values[0], 2 * 256);
  EXPECT_EQ(s.values[1], 3 * 256);
  EXPECT_EQ(s.values[2], 2 * 256);
  const Sample& t = *Music.song.instruments[0].samples[1];
  EXPECT_EQ(t.values[0], 5 * 256); // the 4-bit sample consumed exactly 2 bytes
  EXPECT_EQ(t.values[1], 10 * 256);
  StopSong();
}

TEST(Loader, TruncatedFilesLoadSafely) {
  XmModule m = Minimal();
  m.patterns[0].At(0, 0, 1) = {NoteC4, 1, 0, 0, 0};
  m.instruments.push_back(MakeInstrument(SquareWave(1000), 1, 0, 1000));
  std::vector<uint8_t> full = WriteXm(m);
  // Cut anywhere: the load never reads past the data and renders safely.
  for (size_t cut : {size_t(0), size_t(60), size_t(300), size_t(340), size_t(400), full.size() - 1000, full.size() - 1}) {
    std::vector<uint8_t> b(full.begin(), full.begin() + cut);
    bool loads = LoadBytes(b);
    if (cut < 80) {
      EXPECT_FALSE(loads) << cut;
    }
    if (loads) RenderBlocks(4);
    StopSong();
  }
}

TEST(Loader, TooLongSamplesAndTheMemoryBudget) {
  XmModule m = Minimal();
  XmInstrument ins;
  ins.samples.push_back(XmSample{});
  m.instruments.push_back(ins);
  std::vector<uint8_t> b = WriteXm(m);
  size_t h = 345 + 263;
  auto setLength = [&](uint32_t bytes) {
    for (int i = 0; i < 4; i++) b[h + i] = static_cast<uint8_t>(bytes >> (8 * i));
  };
  setLength((1u << 22) - 1);
  EXPECT_TRUE(LoadBytes(b));
  StopSong();
  setLength(1u << 22);
  EXPECT_FALSE(LoadBytes(b));
  StopSong();
  // A 16-bit sample header of 4 GiB asks for 4 GiB of values: refused by
  // the heap's budget before anything is allocated.
  setLength(0xFFFFFFF0u);
  b[h + 14] = 0x10;
  EXPECT_FALSE(LoadBytes(b));
  StopSong();
}

TEST(Loader, TheHeapRefusesRequestsPastItsBudget) {
  CreateSongHeap();
  EXPECT_NE(SongHeapAlloc(200u << 20), nullptr);
  EXPECT_EQ(SongHeapAlloc(100u << 20), nullptr);
  EXPECT_EQ(SongHeapAlloc(SIZE_MAX), nullptr);
  EXPECT_NE(SongHeapAlloc(56u << 20), nullptr);
  EXPECT_EQ(SongHeapAlloc(1), nullptr);
  EXPECT_EQ(SongHeapBytes(), SongHeapBudget);
  DestroySongHeap();
  EXPECT_FALSE(SongHeapExists());
}

TEST(Loader, EnvelopesStayWithinTheStoredPoints) {
  XmModule m = Minimal();
  XmInstrument ins = MakeInstrument(SquareWave(), 1, 0, 64);
  ins.volumeEnvelope = {{0, 64}, {4, 0}};
  ins.volumeType = 1 | 2 | 4;
  ins.panningEnvelope = {{0, 0}};
  ins.panningType = 1; // one point: off
  m.instruments.push_back(ins);
  std::vector<uint8_t> b = WriteXm(m);
  size_t at = 345 + 33 + 192; // counts, sustain, loop points
  b[at] = 200;      // volume point count
  b[at + 2] = 250;  // sustain
  b[at + 3] = 240;  // loop start
  b[at + 4] = 230;  // loop end
  ASSERT_TRUE(LoadBytes(b));
  const Instrument& loaded = Music.song.instruments[0];
  EXPECT_EQ(loaded.volumeCount, 12);
  EXPECT_LT(loaded.volumeLoopStart, 12);
  EXPECT_EQ(loaded.panningType, 0);
  m.patterns[0].At(0, 0, 1) = {NoteC4, 1, 0, 0, 0};
  RenderBlocks(200); // runs the envelope well past its points
  StopSong();
}
