// Modules as other trackers and players write and accept them: the older
// layouts, unusual header and data sizes, more samples than an instrument
// can use, 16-bit data of an odd byte count, files that end early, and the
// refusals with their reasons. Each variant must render exactly as the
// plain 1.04 module it stands for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/little_endian.h"
#include "tests/music/music_test_util.h"

namespace {

// A ramp, so that a sample read one byte out of step sounds different.
std::vector<int16_t> Ramp(int length, int step) {
  std::vector<int16_t> v(length);
  // The values climb by step and wrap into -15000..14999, so they fit 16 bits: with step 997,
  // value 30 is 14910 and value 31 is 907 - 15000 = -14093.
  for (int i = 0; i < length; i++) v[i] = static_cast<int16_t>((i * step) % 30000 - 15000);
  return v;
}

// Two channels over two patterns (played in the order 1, 0) with an 8-bit
// and a 16-bit instrument, both looping.
XmModule TwoInstrumentSong() {
  XmModule m;
  m.channels = 2;
  // Pattern 1 with its 12 rows plays before pattern 0 with its 8, so a mix-up in the orders or row
  // counts moves the notes in time.
  m.orders = {1, 0};
  for (int p = 0; p < 2; p++) {
    XmPattern pat;
    pat.rows = static_cast<uint16_t>(p == 0 ? 8 : 12);
    pat.At(0, 0, 2) = {static_cast<uint8_t>(NoteC4 + p), 1, 0, 0, 0};
    pat.At(2, 1, 2) = {static_cast<uint8_t>(NoteC4 + 7 - p), 2, 0x30, 0, 0};
    pat.At(5, 0, 2) = {static_cast<uint8_t>(NoteC4 + 12), 2, 0, 0x0C, 0x20};
    m.patterns.push_back(pat);
  }
  // This loop runs from 20 to 270 of 300 values and the 16-bit one below from 100 to 480 of 500,
  // so both leave a tail after the loop end.
  XmInstrument eight = MakeInstrument(Ramp(300, 997), 1, 20, 250);
  eight.samples[0].sixteenBit = false;
  m.instruments.push_back(eight);
  m.instruments.push_back(MakeInstrument(Ramp(500, 613), 2, 100, 380));
  return m;
}

// The first blocks of the looping song, or nothing when it does not load.
std::vector<int16_t> Render(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> pcm;
  // An empty result stands for a refused module. StopSong runs in either case, so the next load
  // starts with no song open.
  if (LoadBytes(bytes)) pcm = RenderBlocks(40);
  StopSong();
  return pcm;
}

} // namespace

TEST(LoaderQuirks, OlderLayoutsPlayLikeTheirNewerForm) {
  const std::vector<int16_t> expected = Render(WriteXm(TwoInstrumentSong()));
  // Two refused modules would both render to nothing and compare as equal, so the reference has to
  // hold samples before it is used.
  ASSERT_FALSE(expected.empty());
  for (uint16_t version : {0x0102, 0x0103}) {
    XmModule m = TwoInstrumentSong();
    m.version = version;
    std::vector<uint8_t> bytes = WriteXm(m);
    EXPECT_TRUE(Render(bytes) == expected) << std::hex << version;
    // Render has already stopped its song, so the module is loaded again to read the version from
    // its report.
    ASSERT_TRUE(LoadBytes(bytes));
    EXPECT_EQ(GetSongLoadReport().version, version);
    StopSong();
  }
}

TEST(LoaderQuirks, UnusualSizesAndCountsPlayLikeThePlainModule) {
  const std::vector<uint8_t> plain = WriteXm(TwoInstrumentSong());
  const std::vector<int16_t> expected = Render(plain);
  struct Case {
    const char* what;
    // The plain sizes are 276, 9, 263 and 40, and each row changes one of them. The song header
    // size counts its own 20 bytes of fields plus the order table: 20 + 256 = 276, while 22 leaves
    // room for just the two orders in use.
    uint32_t headerSize, patternHeaderSize, instrumentHeaderSize, sampleHeaderSize;
    uint16_t version;
  } cases[] = {
      {"a longer song header", 300, 9, 263, 40, 0x0104},
      {"a song header cut after the orders it uses", 22, 9, 263, 40, 0x0104},
      {"longer pattern headers", 276, 12, 263, 40, 0x0104},
      {"longer pattern headers in 1.03", 276, 12, 263, 40, 0x0103},
      {"a longer instrument header", 276, 9, 300, 40, 0x0104},
      {"a shorter instrument header", 276, 9, 243, 40, 0x0104},
      {"longer sample headers", 276, 9, 263, 48, 0x0104},
  };
  for (const Case& c : cases) {
    XmModule m = TwoInstrumentSong();
    m.headerSize = c.headerSize;
    m.patternHeaderSize = c.patternHeaderSize;
    m.instrumentHeaderSize = c.instrumentHeaderSize;
    m.sampleHeaderSize = c.sampleHeaderSize;
    m.version = c.version;
    EXPECT_TRUE(Render(WriteXm(m)) == expected) << c.what;
  }
  // A sample header size of 0 where 40-byte headers follow.
  std::vector<uint8_t> zero = plain;
  // The size of the file marks "not found", which the ASSERT_LT after the search catches before
  // any byte is changed.
  size_t instrument = zero.size();
  // The search starts behind the song header, at 60 + 276 = 336. An instrument shows by its header
  // size of 263 and, 29 bytes on (size 4, name 22, type 1, sample count 2), the sample header size
  // of 40.
  for (size_t i = 336; i + 4 < zero.size(); i++) {
    if (ReadLE32(&zero[i]) == 263 && ReadLE32(&zero[i + 29]) == 40) {
      instrument = i;
      break;
    }
  }
  ASSERT_LT(instrument, zero.size());
  // The field is little-endian and 40 fits its lowest byte, so clearing that byte makes the whole
  // size 0. The sample headers themselves keep their 40 bytes.
  zero[instrument + 29] = 0;
  EXPECT_TRUE(Render(zero) == expected) << "sample header size 0";
}

TEST(LoaderQuirks, PackedDataLongerThanItsCellsIsSkipped) {
  XmModule m = TwoInstrumentSong();
  const std::vector<int16_t> expected = Render(WriteXm(m));
  std::vector<uint8_t> bytes = WriteXm(m);
  // Three spare bytes after the first pattern's cells, counted in its size.
  size_t header = 336;
  // The packed size is the 16-bit field at offset 7 of the pattern header, after the length (4),
  // packing type (1) and row count (2).
  uint32_t packed = ReadLE16(&bytes[header + 7]) + 3u;
  bytes[header + 7] = static_cast<uint8_t>(packed);
  // The high byte is written too because adding 3 can carry: 0xFE + 3 is 0x101.
  bytes[header + 8] = static_cast<uint8_t>(packed >> 8);
  // packed - 3 is the old size, so the bytes land right after the last packed cell. Each 0x80 is a
  // valid empty cell, and the next pattern header is found only by stepping over the full counted
  // size.
  bytes.insert(bytes.begin() + static_cast<long>(header + 9 + packed - 3), {0x80, 0x80, 0x80});
  EXPECT_TRUE(Render(bytes) == expected);
}

TEST(LoaderQuirks, SamplesPastTheSixteenthAreReadAndLeftUnused) {
  XmModule m = TwoInstrumentSong();
  const std::vector<int16_t> expected = Render(WriteXm(m));
  XmSample extra;
  extra.data = Ramp(77, 5000);
  for (int i = 0; i < 17; i++) m.instruments[0].samples.push_back(extra); // 18 samples in all
  std::vector<int16_t> got = Render(WriteXm(m));
  EXPECT_TRUE(got == expected);
  ASSERT_TRUE(LoadXm(m));
  EXPECT_NE(Music.song.instruments[0].samples[15], nullptr);
  // The second instrument lies behind all 18 samples in the file, so its last value comes out
  // right only if the data of the unused samples was passed over in full.
  EXPECT_EQ(Music.song.instruments[1].samples[0]->values[499], Ramp(500, 613)[499]);
  StopSong();
}

TEST(LoaderQuirks, SixteenBitDataOfAnOddByteCountKeepsTheNextSampleInStep) {
  for (uint16_t version : {0x0104, 0x0103}) {
    XmModule m = TwoInstrumentSong();
    m.version = version;
    XmSample odd;
    odd.sixteenBit = true;
    odd.data = Ramp(31, 700);
    odd.oddByte = true; // 63 bytes
    // Placed first, the odd sample puts its 63 bytes directly before the 8-bit ramp, where a spare
    // byte left unread would shift everything after it.
    m.instruments[0].samples.insert(m.instruments[0].samples.begin(), odd);
    m.instruments[0].keyMap[NoteC4 - 1] = 1; // C-4 still plays the 8-bit ramp
    ASSERT_TRUE(LoadXm(m));
    const Instrument& ins = Music.song.instruments[0];
    EXPECT_EQ(ins.samples[0]->length, 31u);
    std::vector<int16_t> ramp = Ramp(300, 997);
    for (int i = 0; i < 270; i++) { // up to its loop end, where the guard value sits
      // An 8-bit sample keeps only the high byte of each value: ramp value 1 is -14003 (0xC94D)
      // and loads as 0xC900, -14080.
      ASSERT_EQ(ins.samples[1]->values[i], static_cast<int16_t>(ramp[i] & 0xFF00)) << version << " value " << i;
    }
    EXPECT_EQ(Music.song.instruments[1].samples[0]->values[499], Ramp(500, 613)[499]);
    StopSong();
  }
}

TEST(LoaderQuirks, AFileThatEndsInsideItsLastSamplePlaysWhatItHolds) {
  struct Case {
    const char* what;
    bool sixteenBit;
    uint32_t loopStart, loopLength; // in samples, of 1,000
    uint32_t keptSamples;
    // A loop of 400 to 900 cut at 600 keeps its start and shrinks to 200 samples. A loop starting
    // at 700 has nothing left, so the sample becomes unlooped, with start 0 and the whole 600 as
    // its length.
    uint32_t loopStartAfter, loopLengthAfter;
    uint8_t loopTypeAfter;
  } cases[] = {
      {"8-bit, no loop", false, 0, 0, 600, 0, 600, 0},
      {"16-bit, no loop", true, 0, 0, 600, 0, 600, 0},
      {"16-bit, the cut in the loop", true, 400, 500, 600, 400, 200, 1},
      {"8-bit, the loop after the cut", false, 700, 200, 600, 0, 600, 0},
  };
  for (const Case& c : cases) {
    XmModule m;
    m.patterns.push_back(XmPattern{});
    m.patterns[0].At(0, 0, 1) = {NoteC4, 1, 0, 0, 0};
    m.instruments.push_back(MakeInstrument(Ramp(1000, 300), c.loopLength ? 1 : 0, c.loopStart, c.loopLength));
    m.instruments[0].samples[0].sixteenBit = c.sixteenBit;
    std::vector<uint8_t> bytes = WriteXm(m);
    uint32_t bytesPerSample = c.sixteenBit ? 2 : 1;
    uint32_t cut = (1000 - c.keptSamples) * bytesPerSample;
    // The only sample's data ends the file, so shortening the file removes just that: 400 samples
    // are 400 bytes in 8 bits and 800 in 16.
    bytes.resize(bytes.size() - cut);
    ASSERT_TRUE(LoadBytes(bytes)) << c.what;
    const Sample& s = *Music.song.instruments[0].samples[0];
    EXPECT_EQ(s.length, c.keptSamples) << c.what;
    EXPECT_EQ(s.loopStart, c.loopStartAfter) << c.what;
    EXPECT_EQ(s.loopLength, c.loopLengthAfter) << c.what;
    EXPECT_EQ(s.loopType, c.loopTypeAfter) << c.what;
    // The last kept value is 599 x 300 = 179700, which wraps to 29700 and gives 14700; in 8 bits
    // its high byte alone remains, 14592.
    EXPECT_EQ(s.values[c.keptSamples - 1], static_cast<int16_t>(Ramp(1000, 300)[c.keptSamples - 1] & (c.sixteenBit ? 0xFFFF : 0xFF00)))
        << c.what;
    SongLoadReport report = GetSongLoadReport();
    EXPECT_EQ(report.missingBytes, cut) << c.what;
    EXPECT_EQ(report.shortSamples, 1u) << c.what;
    // Without a loop the voice ends with the data: the song then is silent.
    std::vector<int16_t> pcm = RenderBlocks(30);
    if (c.loopTypeAfter == 0) {
      // Only the second half has to be silent, since the note still sounds at the start.
      for (size_t i = pcm.size() / 2; i < pcm.size(); i++) ASSERT_EQ(pcm[i], 0) << c.what << " sample " << i;
    }
    StopSong();
  }
  // A whole file says nothing is missing.
  ASSERT_TRUE(LoadXm(TwoInstrumentSong()));
  // The cut files before this one left counts above zero, so this also shows that a new load
  // starts a new report.
  EXPECT_EQ(GetSongLoadReport().missingBytes, 0u);
  EXPECT_EQ(GetSongLoadReport().shortSamples, 0u);
  EXPECT_EQ(GetSongLoadReport().refusal, nullptr);
  StopSong();
}

TEST(LoaderQuirks, WhatNoPlayerPlaysIsRefusedWithItsReason) {
  struct Case {
    const char* what;
    void (*change)(XmModule& m);
    // Matched as a part of the refusal text, so the words around it may change.
    const char* reason; // nullptr: loads
  } cases[] = {
      {"another format", [](XmModule& m) { m.id = "Extended Mudule: "; }, "not an XM module"},
      {"an empty order list", [](XmModule& m) { m.songLength = 0; }, "order list is empty"},
      {"257 orders", [](XmModule& m) { m.songLength = 257; }, "longer than 256"},
      {"no channels", [](XmModule& m) { m.channelField = 0; }, "no channels"},
      {"65 channels", [](XmModule& m) { m.channelField = 65; }, "more than 64 channels"},
      {"a pattern of 300 rows",
       [](XmModule& m) {
         m.patterns[0].rows = 300;
         // The cells were laid out for the old row count, so they are dropped before At fills the
         // pattern again.
         m.patterns[0].cells.clear();
         m.patterns[0].At(0, 0, 1) = {NoteC4, 1, 0, 0, 0};
       },
       "more than 256"},
      {"a sample of 2^22 samples", [](XmModule& m) { m.instruments[0].samples[0].data.resize(1u << 22); }, "4,194,304"},
      // What other players load, and so does this one.
      {"no patterns", [](XmModule& m) { m.patterns.clear(); }, nullptr},
      {"32 channels",
       [](XmModule& m) {
         m.channels = 32;
         m.patterns[0].cells.clear();
         // The note sits in the last of the 32 channels, so the highest channel index is used when
         // the song renders.
         m.patterns[0].At(0, 31, 32) = {NoteC4, 1, 0, 0, 0};
       },
       nullptr},
      {"version 1.02", [](XmModule& m) { m.version = 0x0102; }, nullptr},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh one-note module and alters it in one respect, which ties the
    // refusal to that change.
    XmModule m;
    m.patterns.push_back(XmPattern{});
    m.patterns[0].At(0, 0, 1) = {NoteC4, 1, 0, 0, 0};
    m.instruments.push_back(MakeInstrument(SquareWave(), 1, 0, 64));
    c.change(m);
    bool loads = LoadXm(m);
    const char* refusal = GetSongLoadReport().refusal;
    if (c.reason) {
      EXPECT_FALSE(loads) << c.what;
      // This has to stop the test on null, because the next line builds a std::string from the
      // pointer.
      ASSERT_NE(refusal, nullptr) << c.what;
      EXPECT_NE(std::string(refusal).find(c.reason), std::string::npos) << c.what << ": " << refusal;
    } else {
      EXPECT_TRUE(loads) << c.what << ": " << (refusal ? refusal : "");
      EXPECT_EQ(refusal, nullptr) << c.what;
      // Loading alone would not show that such a module can be played, so a few blocks are
      // rendered as well.
      if (loads) RenderBlocks(8);
    }
    StopSong();
  }
}
