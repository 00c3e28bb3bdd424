// songs_test.cpp - the two compiled songs: their XM structure read back byte
// by byte (header, packed patterns, instruments, delta-coded samples), their
// playing time and loop, the effects they use, the compiler's determinism and
// error reports, and the arrays embedded in the game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/assets.h"

namespace {

// Reads the compiled songs back with a parser of its own and judges the result. ParseXm turns the
// bytes into an XmFile, whose error text is empty only if the layout held together to the last
// byte, so the tests assert that before looking at anything else. Measure then walks the order
// table to find playing time and loop point, while other tests collect which sample types,
// envelopes and effects occur. The last tests run the compiler itself through RunSongc and compare
// its output, exit status and messages.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The five fields stand in the order of the packed format, where bits 0 to 4 of the first byte
// tell which follow. A zero means the field is empty. Notes run from 1 to 96, and 97 is key off.
struct XmCell {
  uint8_t note = 0, instrument = 0, volume = 0, effect = 0, parameter = 0;
};

// Points are pairs of time and value. The sustain and loop fields are indices into the points, not
// times. In type, bit 0 switches the envelope on, bit 1 the sustain point and bit 2 the loop.
struct XmEnvelope {
  std::vector<std::pair<int, int>> points;
  int sustain = 0, loopStart = 0, loopEnd = 0, type = 0;
};

struct XmInstrument {
  XmEnvelope volume, panning;
  int vibratoDepth = 0, fadeout = 0;
};

// The low two bits of type give the loop kind (0 none, 1 forward, 2 ping-pong), and 0x10 marks
// 16-bit data. Values hold decoded samples, with 8-bit ones scaled up to the 16-bit range so that
// one set of limits fits both.
struct XmSample {
  uint32_t length = 0, loopStart = 0, loopLength = 0;  // in samples
  uint8_t type = 0;
  std::vector<int16_t> values;
};

// The module as an independent reader sees it; `error` names the first fault.
struct XmFile {
  // Must be empty before the other fields can be relied on, since parsing stops early after some
  // faults.
  std::string error;
  std::string title;
  uint32_t headerSize = 0;
  int songLength = 0, restart = 0, channels = 0, patternCount = 0, instrumentCount = 0;
  int flags = 0, speed = 0, tempo = 0;
  std::vector<int> order;
  std::vector<int> rows;
  std::vector<std::vector<XmCell>> patterns;
  std::vector<XmSample> samples;
  std::vector<XmInstrument> instruments;
  // Kept only so that the tests can compare the stored sizes with the standard ones.
  std::vector<uint32_t> instrumentHeaderSizes, sampleHeaderSizes;
};

// Little-endian reader over bytes it does not own, which must outlive it. Reading past the end
// gives 0 and sets overrun, which stays set, so the parser can check once at the end instead of
// after each read. The position may be set directly to skip fields.
struct Reader {
  const std::vector<uint8_t>& b;
  size_t at = 0;
  bool overrun = false;
  uint32_t U8() {
    if (at >= b.size()) { overrun = true; return 0; }
    return b[at++];
  }
  // The low part is read in a statement of its own, because C++ does not fix the order in which
  // the two sides of | are evaluated.
  uint32_t U16() { uint32_t lo = U8(); return lo | (U8() << 8); }
  uint32_t U32() { uint32_t lo = U16(); return lo | (U16() << 16); }
};

XmFile ParseXm(const std::vector<uint8_t>& bytes) {
  XmFile xm;
  Reader r{bytes};
  // 336 is the 60 bytes before the header size plus the 276 bytes the header counts from there.
  // The fixed offsets below rely on it.
  if (bytes.size() < 336) { xm.error = "shorter than the header"; return xm; }
  if (std::string(bytes.begin(), bytes.begin() + 17) != "Extended Module: ") xm.error = "identification text";
  for (int i = 17; i < 37 && bytes[(size_t)i]; ++i) xm.title += (char)bytes[(size_t)i];
  if (bytes[37] != 0x1A) xm.error = "0x1A byte";
  if (bytes[58] != 0x04 || bytes[59] != 0x01) xm.error = "version 1.04";
  r.at = 60;
  xm.headerSize = r.U32();
  xm.songLength = (int)r.U16();
  xm.restart = (int)r.U16();
  xm.channels = (int)r.U16();
  xm.patternCount = (int)r.U16();
  xm.instrumentCount = (int)r.U16();
  xm.flags = (int)r.U16();
  xm.speed = (int)r.U16();
  xm.tempo = (int)r.U16();
  for (int i = 0; i < 256; ++i) xm.order.push_back((int)r.U8());
  // The file holds 256 order entries, but only the first songLength of them are played.
  xm.order.resize((size_t)xm.songLength);
  // The header size counts from its own field at byte 60, so the patterns start at 60 + 276 = 336
  // in these songs.
  r.at = 60 + xm.headerSize;
  for (int p = 0; p < xm.patternCount && xm.error.empty(); ++p) {
    uint32_t headerLength = r.U32();
    uint32_t packing = r.U8();
    int rows = (int)r.U16();
    uint32_t packed = r.U16();
    if (headerLength != 9 || packing != 0) xm.error = "pattern header";
    xm.rows.push_back(rows);
    std::vector<XmCell> cells((size_t)rows * (size_t)xm.channels);
    size_t start = r.at;
    // A packed size of 0 stands for an empty pattern without cell data, so its cells keep their
    // zeros.
    if (packed > 0) {
      for (XmCell& c : cells) {
        uint32_t first = r.U8();
        uint8_t* f[5] = {&c.note, &c.instrument, &c.volume, &c.effect, &c.parameter};
        if (first & 0x80) {
          // With the top bit set, the byte is a mask of the fields that follow: 0x83 brings a note
          // and an instrument, and the other three stay 0. Without it, the byte is the note itself
          // and four more follow.
          for (int i = 0; i < 5; ++i) if (first & (1u << i)) *f[i] = (uint8_t)r.U8();
        } else {
          c.note = (uint8_t)first;
          for (int i = 1; i < 5; ++i) *f[i] = (uint8_t)r.U8();
        }
      }
      if (r.at - start != packed) xm.error = "packed size of pattern " + std::to_string(p);
    }
    xm.patterns.push_back(cells);
  }
  for (int i = 0; i < xm.instrumentCount && xm.error.empty(); ++i) {
    size_t start = r.at;
    uint32_t size = r.U32();
    xm.instrumentHeaderSizes.push_back(size);
    // Skips the size, the 22-byte name and the type byte to reach the sample count.
    r.at = start + 27;
    uint32_t sampleCount = r.U16();
    uint32_t sampleHeaderSize = r.U32();
    xm.sampleHeaderSizes.push_back(sampleHeaderSize);
    XmInstrument ins;
    // Skips the table of samples per note. Both envelopes always take up 12 points in the file, so
    // all are read here and cut to the used count below.
    r.at = start + 129;
    std::pair<int, int> points[2][12];
    for (auto& envelope : points) {
      for (auto& point : envelope) {
        point.first = (int)r.U16();
        point.second = (int)r.U16();
      }
    }
    int counts[2] = {(int)r.U8(), (int)r.U8()};
    XmEnvelope* envelopes[2] = {&ins.volume, &ins.panning};
    for (int e = 0; e < 2; ++e) {
      // The count is limited before the copy, so a bad one cannot read beyond the 12 points and is
      // reported instead.
      envelopes[e]->points.assign(points[e], points[e] + std::min(counts[e], 12));
      if (counts[e] > 12) xm.error = "more than 12 envelope points";
    }
    for (XmEnvelope* e : envelopes) {
      e->sustain = (int)r.U8();
      e->loopStart = (int)r.U8();
      e->loopEnd = (int)r.U8();
    }
    ins.volume.type = (int)r.U8();
    ins.panning.type = (int)r.U8();
    r.at = start + 237;
    ins.vibratoDepth = (int)r.U8();
    r.U8();
    ins.fadeout = (int)r.U16();
    xm.instruments.push_back(ins);
    // Moves on by the stored size, since the instrument header has unused bytes after the fadeout.
    r.at = start + size;
    // All sample headers of an instrument come before the data of its first sample, so they are
    // gathered here and the data is read in a second pass.
    std::vector<XmSample> own;
    for (uint32_t s = 0; s < sampleCount; ++s) {
      size_t h = r.at;
      XmSample sample;
      sample.length = r.U32();
      sample.loopStart = r.U32();
      sample.loopLength = r.U32();
      // Skips volume and finetune.
      r.at = h + 14;
      sample.type = (uint8_t)r.U8();
      if (sample.type & 0x10) {
        // The file gives lengths in bytes. For 16-bit data they are halved into samples, so 1000
        // bytes become 500, and an odd count cannot be right.
        if (sample.length % 2 || sample.loopStart % 2 || sample.loopLength % 2) xm.error = "odd 16-bit byte count";
        sample.length /= 2; sample.loopStart /= 2; sample.loopLength /= 2;
      }
      r.at = h + sampleHeaderSize;
      own.push_back(sample);
    }
    for (XmSample& sample : own) {
      uint16_t sum = 0;
      for (uint32_t k = 0; k < sample.length; ++k) {
        // Each stored value is the difference from the sample before. An 8-bit difference goes
        // into the upper byte, so the sum wraps as 8-bit arithmetic would: 0x7F then 0x02 gives
        // 0x8100, which is -32512.
        uint16_t delta = (sample.type & 0x10) ? (uint16_t)r.U16() : (uint16_t)(r.U8() << 8);
        sum = (uint16_t)(sum + delta);
        sample.values.push_back((int16_t)sum);
      }
      xm.samples.push_back(sample);
    }
  }
  // An overrun replaces any earlier message, as the fields read after it were only zeros.
  if (r.overrun) xm.error = "data runs past the end of the file";
  else if (xm.error.empty() && r.at != bytes.size()) xm.error = "bytes left after the last sample";
  return xm;
}

// Time through the order table until it runs out or jumps back, following
// speed and tempo changes, breaks, jumps, pattern loops and pattern delays.
void Measure(const XmFile& xm, double& total, double& loopStart) {
  int speed = xm.speed, tempo = xm.tempo, order = 0, row = 0;
  double time = 0.0;
  // The time at which row 0 of each order entry was first played, or -1 if that has not happened
  // yet. It serves both to notice a jump back and to tell where the loop starts.
  std::vector<double> entered(xm.order.size(), -1.0);
  std::vector<int> loopRow((size_t)xm.channels, 0), loopCount((size_t)xm.channels, 0);
  // The limit ends a module that would go round forever without a jump back to an earlier order.
  for (int guard = 0; guard < 100000; ++guard) {
    if (row == 0 && entered[(size_t)order] < 0) entered[(size_t)order] = time;
    const std::vector<XmCell>& cells = xm.patterns[(size_t)xm.order[(size_t)order]];
    // A value of -1 means that no cell of the row asked for a change of position.
    int nextOrder = -1, nextRow = -1, delay = 0;
    bool jumped = false;
    for (int c = 0; c < xm.channels; ++c) {
      const XmCell& cell = cells[(size_t)(row * xm.channels + c)];
      int x = cell.parameter >> 4, y = cell.parameter & 15;
      // Parameters below 0x20 set the speed in ticks per row, larger ones the tempo. The change
      // already counts for the row it stands in.
      if (cell.effect == 0x0F) (cell.parameter < 0x20 ? speed : tempo) = cell.parameter;
      if (cell.effect == 0x0B) { nextOrder = cell.parameter; nextRow = 0; jumped = true; }
      // The parameter is read as two decimal digits, so 0x12 means row 12. After a jump in an
      // earlier channel only the row is taken and the jump's order stays.
      if (cell.effect == 0x0D) { nextRow = 10 * x + y; if (!jumped) nextOrder = order + 1; }
      if (cell.effect == 0x0E && x == 6) {
        // E60 marks the start of a loop and E6y goes back to it y times, counted for each channel.
        // With E62 the count goes 2, 1, 0, so the section is heard three times.
        if (y == 0) loopRow[(size_t)c] = row;
        else if ((loopCount[(size_t)c] = loopCount[(size_t)c] ? loopCount[(size_t)c] - 1 : y) != 0) nextRow = loopRow[(size_t)c];
      }
      if (cell.effect == 0x0E && x == 0x0E) delay = y * speed;
    }
    // A tick lasts 2.5 / tempo seconds: speed 6 at tempo 125 makes a row of 0.12 s. A delay of EE2
    // adds two more rows' worth.
    time += (speed + delay) * 2.5 / tempo;
    if (nextRow < 0) {
      if (++row < xm.rows[(size_t)xm.order[(size_t)order]]) continue;
      row = 0;
      if (++order < xm.songLength) continue;
      total = time;
      // Past the last order the song goes on at its restart position, so the loop starts when that
      // entry was first reached.
      loopStart = entered[(size_t)xm.restart];
      return;
    }
    // Only a jump to the same or an earlier order that has been played ends the song. Pattern
    // loops leave nextOrder at -1 and so do not count as one.
    if (nextOrder >= 0 && nextOrder <= order && entered[(size_t)nextOrder] >= 0) {
      total = time;
      loopStart = entered[(size_t)nextOrder];
      return;
    }
    if (nextOrder >= 0) order = nextOrder;
    row = nextRow;
  }
  // No end was found. The negative total fails the tests' lower bound.
  total = loopStart = -1.0;
}

struct Expected {
  const char* file;
  const char* title;
  int channels, patterns, instruments;
  int tempoLow, tempoHigh;
};

const Expected Songs[] = {
    {"menu.xm", "Dashlings: Garage", 10, 11, 11, 100, 115},
    {"race.xm", "Dashlings: Throttle", 12, 13, 13, 140, 170},
};

// Found by GoogleTest through the argument type, so a failing case shows the file name instead of
// raw bytes.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.file; }

class CompiledSong : public testing::TestWithParam<Expected> {};

TEST_P(CompiledSong, IsAStandardXmModule) {
  const Expected& e = GetParam();
  std::vector<uint8_t> bytes = ReadFile(std::string(SONG_DIR) + "/" + e.file);
  XmFile xm = ParseXm(bytes);
  ASSERT_EQ(xm.error, "");
  EXPECT_EQ(xm.title, e.title);
  EXPECT_EQ(xm.headerSize, 276u);
  EXPECT_EQ(xm.channels, e.channels);
  EXPECT_EQ(xm.channels % 2, 0) << "FastTracker 2 opens even channel counts only";
  EXPECT_EQ(xm.patternCount, e.patterns);
  EXPECT_EQ(xm.instrumentCount, e.instruments);
  EXPECT_EQ(xm.flags, 1) << "linear frequencies";
  EXPECT_GE(xm.tempo, e.tempoLow);
  EXPECT_LE(xm.tempo, e.tempoHigh);
  EXPECT_LT(xm.restart, xm.songLength);
  for (int p : xm.order) EXPECT_LT(p, xm.patternCount);
  for (uint32_t size : xm.instrumentHeaderSizes) EXPECT_EQ(size, 263u);
  for (uint32_t size : xm.sampleHeaderSizes) EXPECT_EQ(size, 40u);
  ASSERT_EQ(xm.samples.size(), (size_t)e.instruments);
  for (const std::vector<XmCell>& cells : xm.patterns) {
    for (const XmCell& c : cells) {
      EXPECT_TRUE(c.note <= 97);
      EXPECT_LE(c.instrument, e.instruments);
      if (c.note >= 1 && c.note <= 96) {
        EXPECT_NE(c.instrument, 0) << "every note names its instrument";
      }
    }
  }
  for (const XmSample& s : xm.samples) {
    EXPECT_GT(s.length, 0u);
    // Both numbers are in samples by now, so the loop can be compared with the length for 8-bit
    // and 16-bit data alike.
    EXPECT_LE(s.loopStart + s.loopLength, s.length);
    if ((s.type & 3) != 0) {
      EXPECT_GT(s.loopLength, 0u);
    }
    int peak = 0;
    for (int16_t v : s.values) peak = std::max(peak, std::abs((int)v));
    EXPECT_GT(peak, 16000) << "samples are stored near full scale";
  }
}

TEST_P(CompiledSong, PlaysAtLeastNinetySecondsBeforeItLoops) {
  XmFile xm = ParseXm(ReadFile(std::string(SONG_DIR) + "/" + GetParam().file));
  ASSERT_EQ(xm.error, "");
  double total = 0, loop = 0;
  Measure(xm, total, loop);
  EXPECT_GE(total, 90.0);
  EXPECT_LT(total, 180.0);
  EXPECT_GT(loop, 0.0) << "an intro plays once, then the song loops past it";
  // The part that repeats must itself be long, not just the whole: a 95 s song with a 50 s intro
  // would fail.
  EXPECT_GE(total - loop, 60.0);
}

INSTANTIATE_TEST_SUITE_P(Songs, CompiledSong, testing::ValuesIn(Songs),
                         [](const testing::TestParamInfo<Expected>& info) {
                           // Parameterised test names may not contain a dot, so "menu.xm" becomes
                           // "menu".
                           return std::string(info.param.file).substr(0, 4);
                         });

// The loops of the instruments: 8- and 16-bit data, one-shots, forward and
// ping-pong loops all occur.
TEST(Songs, UseEveryKindOfSample) {
  std::set<int> kinds;
  for (const char* file : {"menu.xm", "race.xm"}) {
    XmFile xm = ParseXm(ReadFile(std::string(SONG_DIR) + "/" + file));
    ASSERT_EQ(xm.error, "");
    for (const XmSample& s : xm.samples) kinds.insert(s.type);
  }
  // 0x10 adds 16-bit data to the loop kinds 0, 1 and 2, which gives these six types.
  for (int type : {0x00, 0x01, 0x02, 0x10, 0x11, 0x12}) EXPECT_TRUE(kinds.count(type)) << "sample type " << type;
}

// Every sample is centred on zero: the whole sample and, where it loops, the
// loop that sounds for as long as the note is held (a DC offset wastes
// headroom and clicks where notes start and stop).
TEST(Songs, SamplesHaveNoDcOffset) {
  for (const char* file : {"menu.xm", "race.xm"}) {
    XmFile xm = ParseXm(ReadFile(std::string(SONG_DIR) + "/" + file));
    ASSERT_EQ(xm.error, "");
    for (size_t i = 0; i < xm.samples.size(); ++i) {
      const XmSample& s = xm.samples[i];
      // The mean is scaled so that full scale is 1, which makes the limit of 0.001 about 33 steps
      // of a 16-bit sample. A count of 0 would divide by zero, so both calls are guarded.
      auto mean = [&](uint32_t from, uint32_t count) {
        double sum = 0.0;
        for (uint32_t k = from; k < from + count; ++k) sum += s.values[k];
        return sum / count / 32768.0;
      };
      ASSERT_GT(s.length, 0u);
      EXPECT_LT(std::fabs(mean(0, s.length)), 0.001) << file << " sample " << i;
      if ((s.type & 3) && s.loopLength > 0) {
        // Stops the test before the mean of the loop would read beyond the decoded values.
        ASSERT_LE(s.loopStart + s.loopLength, s.length);
        EXPECT_LT(std::fabs(mean(s.loopStart, s.loopLength)), 0.001) << file << " sample " << i << " loop";
      }
    }
  }
}

// Envelopes are well formed, and between them the songs' instruments use
// sustained and looped volume envelopes, panning envelopes, fadeout and
// auto-vibrato.
TEST(Songs, UseEveryInstrumentFeature) {
  std::set<std::string> used;
  for (const char* file : {"menu.xm", "race.xm"}) {
    XmFile xm = ParseXm(ReadFile(std::string(SONG_DIR) + "/" + file));
    ASSERT_EQ(xm.error, "");
    for (const XmInstrument& ins : xm.instruments) {
      for (const XmEnvelope* e : {&ins.volume, &ins.panning}) {
        // An envelope that is switched off may hold anything, so its points are not checked.
        if (!(e->type & 1)) continue;
        int n = (int)e->points.size();
        ASSERT_GE(n, 2) << file;
        // Times must rise strictly, as two points at the same time would leave no distance to
        // interpolate over.
        for (int i = 1; i < n; ++i) EXPECT_GT(e->points[i].first, e->points[i - 1].first) << file;
        for (const auto& point : e->points) EXPECT_LE(point.second, 64) << file;
        if (e->type & 2) {
          EXPECT_LT(e->sustain, n) << file;
        }
        if (e->type & 4) {
          EXPECT_LE(e->loopStart, e->loopEnd) << file;
          EXPECT_LT(e->loopEnd, n) << file;
        }
      }
      if (ins.volume.type & 2) used.insert("volume sustain");
      if (ins.volume.type & 4) used.insert("volume loop");
      if (ins.panning.type & 1) used.insert("panning envelope");
      if (ins.fadeout > 0) used.insert("fadeout");
      if (ins.vibratoDepth > 0) used.insert("auto-vibrato");
    }
  }
  for (const char* feature : {"volume sustain", "volume loop", "panning envelope", "fadeout", "auto-vibrato"}) {
    EXPECT_TRUE(used.count(feature)) << feature;
  }
}

// Between them the songs use the whole effect set of the player.
TEST(Songs, UseThePlayersEffects) {
  std::set<std::string> used;
  for (const char* file : {"menu.xm", "race.xm"}) {
    XmFile xm = ParseXm(ReadFile(std::string(SONG_DIR) + "/" + file));
    ASSERT_EQ(xm.error, "");
    for (const std::vector<XmCell>& cells : xm.patterns) {
      for (const XmCell& c : cells) {
        int x = c.parameter >> 4;
        char name[8];
        // E effects are told apart by their upper digit, so 0xE6x is recorded as "E6", and effect
        // 0x0F splits into speed and tempo at 0x20 as in Measure.
        if (c.effect == 0x0E) std::snprintf(name, sizeof name, "E%X", x);
        else if (c.effect == 0x0F) std::snprintf(name, sizeof name, c.parameter < 0x20 ? "speed" : "tempo");
        else std::snprintf(name, sizeof name, "%X", c.effect);
        // Effect 0 with a parameter is an arpeggio, while 0 with parameter 0 is just an empty cell
        // and must not count as used.
        if (c.effect || c.parameter) used.insert(name);
        // In the volume column 0x10 to 0x50 set volumes 0 to 64, and 0x60 to 0x9F are the slides.
        if (c.volume >= 0x10 && c.volume <= 0x50) used.insert("vol set");
        if (c.volume >= 0x60 && c.volume < 0xA0) used.insert("vol slide");
        if (c.note == 97) used.insert("key off");
      }
    }
  }
  for (const char* effect : {"0", "1", "2", "3", "4", "7", "8", "9", "A", "B", "D", "E6", "E9", "EC", "ED", "speed",
                             "tempo", "10", "11", "14", "1B", "vol set", "vol slide", "key off"}) {
    EXPECT_TRUE(used.count(effect)) << effect;
  }
}

TEST(Songs, EmbeddedArraysEqualTheBuiltFiles) {
  std::vector<uint8_t> menu = ReadFile(std::string(SONG_DIR) + "/menu.xm");
  std::vector<uint8_t> race = ReadFile(std::string(SONG_DIR) + "/race.xm");
  ASSERT_FALSE(menu.empty());
  ASSERT_FALSE(race.empty());
  // Comparing whole vectors checks the lengths along with the bytes.
  EXPECT_EQ(std::vector<uint8_t>(MenuSong, MenuSong + MenuSongLength), menu);
  EXPECT_EQ(std::vector<uint8_t>(RaceSong, RaceSong + RaceSongLength), race);
}

// Runs the compiler with its messages going to errors (a file in TEST_TMP);
// every test uses files of its own, as ctest runs them side by side.
int RunSongc(const std::string& args, const std::string& errors) {
  std::string command = std::string(SONGC) + " " + args + " 2>" + TEST_TMP + "/" + errors;
  int status = std::system(command.c_str());
  // The result of system is a wait status, not the exit code. A run that did not exit normally
  // gives -1, which matches neither expected code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Songc, CompilesTheSameBytesEveryTime) {
  for (const char* name : {"menu", "race"}) {
    std::string out = std::string(TEST_TMP) + "/again_" + name + ".xm";
    ASSERT_EQ(RunSongc(std::string(SONG_SOURCES) + "/" + name + ".song " + out, "again_errors.txt"), 0);
    EXPECT_EQ(ReadFile(out), ReadFile(std::string(SONG_DIR) + "/" + name + ".xm")) << name;
  }
}

// Faulty sources are refused with the file and line of the fault.
TEST(Songc, ReportsFaultsWithTheirLine) {
  const std::string head =
      "title \"T\"\nchannels a b\ninstrument I\n  sample bits=8 length=0.01\n  layer wave=noise\nend\n";
  struct Case {
    std::string body;
    int line;
    std::string message;
  } cases[] = {
      {"phrase p I\n  C-4 H-4\nend\n", 8, "bad note 'H-4'"},
      {"phrase p I\n  C-4:Q\nend\n", 8, "bad cell part"},
      {"phrase p I\n  C-4*4\nend\npattern q 2\n  a p\nend\n", 11, "longer than the pattern"},
      {"pattern q\n  a nothing\nend\n", 8, "unknown phrase 'nothing'"},
      {"pattern q\n  z\nend\n", 8, "unknown channel 'z'"},
      {"phrase p I\n  C-4@J\nend\n", 8, "unknown instrument 'J'"},
      {"order q\n", 7, "unknown pattern 'q'"},
      {"pattern q\n  a 3=C-4\nend\n", 8, "has no instrument"},
      {"instrument K\n  volenv 0:64 10:80\nend\n", 8, "bad envelope point"},
  };
  for (const Case& c : cases) {
    std::string path = std::string(TEST_TMP) + "/bad.song";
    // The temporary stream is closed at the end of this statement, so the source is fully written
    // before the compiler opens it.
    std::ofstream(path) << head << c.body;
    // The exit status must be exactly 1, so a crash does not pass for a reported fault.
    EXPECT_EQ(RunSongc(path + " " + TEST_TMP + "/bad.xm", "bad_errors.txt"), 1) << c.body;
    std::vector<uint8_t> err = ReadFile(std::string(TEST_TMP) + "/bad_errors.txt");
    std::string text(err.begin(), err.end());
    EXPECT_NE(text.find("bad.song:" + std::to_string(c.line) + ": "), std::string::npos) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
}

}  // namespace
