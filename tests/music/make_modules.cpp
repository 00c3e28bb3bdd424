// make_modules - writes the test modules (tests/music/modules/) that the music
// tests, the benchmark and the renderer comparison play and that the XM fuzz
// target's seeds wrap (tests/fuzz/make_seeds.py): one small module per
// feature group, built with the tests' own XM writer.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/music/xm_writer.h"

namespace {

// Serialises the whole module in memory with WriteXm before the file is opened, so the write is
// one block. The mode is binary because text mode would change bytes equal to a newline on
// Windows. The directory must exist already, since fopen does not create one.
void Save(const std::string& dir, const char* name, const XmModule& m) {
  std::vector<uint8_t> b = WriteXm(m);
  std::string path = dir + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

// Builds a square wave: the first period / 2 values of each period are +level, the rest -level.
// Wave(3000, 50, 9000) gives 25 values of 9000, then 25 of -9000, sixty times over. The period
// must not be 0, as it is the divisor.
std::vector<int16_t> Wave(int length, int period, int level) {
  std::vector<int16_t> v(length);
  for (int i = 0; i < length; i++) v[i] = static_cast<int16_t>((i % period) < period / 2 ? level : -level);
  return v;
}

// An 8-channel song: every channel plays looping notes with effects, the two
// patterns taking turns for the given number of orders (7.6 s each).
XmModule EightChannels(int orders) {
  XmModule m;
  m.title = "eight channels";
  m.channels = 8;
  m.orders.clear();
  for (int i = 0; i < orders; i++) m.orders.push_back(static_cast<uint8_t>(i % 2));
  for (int p = 0; p < 2; p++) {
    XmPattern pat;
    pat.rows = 64;
    for (int r = 0; r < 64; r++) {
      for (int c = 0; c < 8; c++) {
        XmCell& cell = pat.At(r, c, 8);
        // Staggers the notes: channel c starts one on rows c, c + 8, c + 16 and so on, and all
        // eight start together on rows 0, 16, 32 and 48. Channel 3 thus plays on rows 0, 3, 11,
        // 16, 19 and onwards.
        if (r % 8 == c % 8 || r % 16 == 0) {
          // Keeps notes within 37 to 72. For pattern 1, row 0, channel 2 the sum is 10 + 0 + 3 =
          // 13, which gives note 50.
          cell.note = static_cast<uint8_t>(37 + (c * 5 + r + p * 3) % 36);
          cell.instrument = static_cast<uint8_t>(1 + c % 3);
        }
        // On odd channels these rows never hold a new note, because odd channels start theirs on
        // odd rows or multiples of 16, so the effect acts on a note already sounding. Channels 2
        // and 6 also get it in cells that start a note.
        if (r % 4 == 2) {
          cell.effect = static_cast<uint8_t>((c % 2) ? 4 : 0x0A);
          cell.parameter = (c % 2) ? 0x46 : 0x01;
        }
      }
    }
    m.patterns.push_back(pat);
  }
  for (int i = 0; i < 3; i++) {
    XmInstrument ins;
    XmSample s;
    // Lengths are 4000, 5000 and 6000 with periods of 32, 64 and 128, so the loop from 1000 to
    // 3000 set below lies inside even the shortest one.
    s.data = Wave(4000 + 1000 * i, 32 << i, 12000);
    s.sixteenBit = i != 1;
    s.loopType = static_cast<uint8_t>(i == 2 ? 2 : 1);
    s.loopStart = 1000;
    s.loopLength = 2000;
    s.panning = static_cast<uint8_t>(64 + 64 * i);
    ins.samples.push_back(s);
    ins.volumeEnvelope = {{0, 64}, {10, 40}, {40, 20}, {80, 0}};
    ins.volumeType = 1 | 2;
    // Holds the envelope at its second point, tick 10 with value 40. No cell in these patterns
    // releases a note, so the falling points after it come into play only if a release is added.
    ins.volumeSustain = 1;
    ins.fadeout = 500;
    ins.vibratoDepth = 4;
    ins.vibratoRate = 8;
    m.instruments.push_back(ins);
  }
  return m;
}

XmModule Effects() {
  XmModule m;
  m.title = "effects";
  m.channels = 4;
  m.flags = 0; // Amiga periods
  XmPattern pat;
  pat.rows = 32;
  const uint8_t effects[][2] = {{0, 0x37},  {1, 0x10},  {2, 0x10},  {3, 0x08},  {4, 0x48},  {5, 0x04},  {6, 0x02},
                                {7, 0x48},  {8, 0x80},  {9, 0x02},  {0xA, 0x40}, {0xC, 0x20}, {0xE, 0x93}, {0xE, 0xC3},
                                {0xE, 0xD2}, {0xE, 0x61}, {0x11, 0x02}, {0x19, 0x20}, {0x1B, 0x13}, {0x1D, 0x21}, {0x21, 0x12},
                                {0x15, 0x05}, {0xE, 0xE1}, {0xF, 0x03}};
  int n = 0;
  for (auto& e : effects) {
    // Walks diagonally, one effect per row on channels 0 to 3 in turn. The 24 entries fill rows 0
    // to 23; a 33rd entry would land on row 0, channel 0 again and overwrite the first.
    XmCell& cell = pat.At(n % 32, n % 4, 4);
    cell.note = static_cast<uint8_t>(40 + n % 20);
    cell.instrument = 1;
    // Starts at 0x10, as lower bytes in the XM volume column mean nothing, and moves up by 7 per
    // entry, so the last of the 24 gets 0x10 + 161 = 0xB1. The values pass through several kinds
    // of volume column command.
    cell.volume = static_cast<uint8_t>(0x10 + (n * 7) % 0xF0);
    cell.effect = e[0];
    cell.parameter = e[1];
    n++;
  }
  // Note 97 is the XM key-off. It releases channel 0 on the last row, which lets the fadeout set
  // below take effect.
  pat.At(31, 0, 4).note = 97;
  m.patterns.push_back(pat);
  XmInstrument ins;
  XmSample s;
  s.data = Wave(3000, 50, 9000);
  s.loopType = 1;
  s.loopStart = 100;
  s.loopLength = 2000;
  ins.samples.push_back(s);
  ins.volumeEnvelope = {{0, 0}, {4, 64}, {20, 32}, {30, 48}};
  ins.volumeType = 1 | 4;
  ins.volumeLoopStart = 2;
  ins.volumeLoopEnd = 3;
  ins.panningEnvelope = {{0, 0}, {10, 64}};
  ins.panningType = 1;
  ins.vibratoType = 2;
  ins.vibratoSweep = 4;
  ins.vibratoDepth = 8;
  ins.vibratoRate = 16;
  ins.fadeout = 2000;
  m.instruments.push_back(ins);
  return m;
}

// Order 0 plays through to its end, and the break in pattern 1 enters the next order at row 5.
// Pattern 2 jumps to order 3, which is pattern 1 again; its break then runs off the order list and
// so leads to the restart position, order 1.
XmModule Jumps() {
  XmModule m;
  m.title = "jumps";
  m.channels = 2;
  m.orders = {0, 1, 2, 1};
  m.restart = 1;
  for (int p = 0; p < 3; p++) {
    XmPattern pat;
    pat.rows = static_cast<uint16_t>(16 + 8 * p);
    pat.At(0, 0, 2) = {50, 1, 0, 0, 0};
    // Marks the start of a pattern loop that the command on row 7 repeats twice, so in pattern 0
    // rows 4 to 7 sound three times. Both cells must stay on the same channel, because XM keeps
    // loop state per channel.
    pat.At(4, 0, 2) = {0, 0, 0, 0xE, 0x60};
    pat.At(7, 0, 2) = {0, 0, 0, 0xE, 0x62};
    if (p == 1) pat.At(10, 1, 2) = {0, 0, 0, 0xD, 0x05};
    if (p == 2) pat.At(9, 0, 2) = {0, 0, 0, 0xB, 0x03};
    m.patterns.push_back(pat);
  }
  m.instruments.push_back(MakeInstrument(Wave(2000, 40, 8000), 1, 0, 2000));
  return m;
}

// The layouts and sizes other trackers write: a 1.03 module of 24
// channels, the same as 1.02, and a 1.04 one with longer pattern headers, an instrument of 18 samples, 16-bit data of an odd byte count and
// an end inside its last sample.
XmModule Layouts(uint16_t version) {
  XmModule m;
  m.title = "layouts";
  m.version = version;
  m.channels = 24;
  m.orders = {0, 1, 0};
  for (int p = 0; p < 2; p++) {
    XmPattern pat;
    pat.rows = static_cast<uint16_t>(16 + 16 * p);
    // Fills channels 0, 5, 10, 15 and 20 on rows 0, 2, 4, 6 and 0, with even channels on
    // instrument 1 and odd ones on instrument 2.
    for (int c = 0; c < 24; c += 5) pat.At(2 * (c % 4), c, 24) = {static_cast<uint8_t>(40 + c + p), static_cast<uint8_t>(1 + (c & 1)), 0, 0, 0};
    // Uses the last of the 24 channels, so a reader that loses count of the cells misses the
    // break. Row 12 exists in both patterns, the shorter having 16 rows.
    pat.At(12, 23, 24) = {0, 0, 0, 0xD, 0x04};
    m.patterns.push_back(pat);
  }
  m.instruments.push_back(MakeInstrument(Wave(600, 50, 9000), 1, 100, 500));
  XmInstrument ins = MakeInstrument(Wave(900, 30, 7000), 2, 0, 900);
  ins.samples[0].sixteenBit = false;
  m.instruments.push_back(ins);
  return m;
}

XmModule OddSizes() {
  XmModule m = Layouts(0x0104);
  m.title = "odd sizes";
  // Two bytes more than the usual 9, so a reader has to step over the header by its stored size to
  // find the cells.
  m.patternHeaderSize = 11;
  XmSample odd;
  odd.sixteenBit = true;
  odd.data = Wave(101, 20, 5000);
  odd.oddByte = true;
  for (int i = 0; i < 17; i++) m.instruments[0].samples.push_back(odd);
  // Spreads the 96 keys over all 18 samples. The modulus has to match the sample count, one from
  // MakeInstrument plus the 17 added above, or keys would point past the last sample.
  for (int k = 0; k < 96; k++) m.instruments[0].keyMap[k] = static_cast<uint8_t>(k % 18);
  return m;
}

// A long 16-bit voice: a few harmonics over one period of the given length,
// with a slow change of colour and a little noise, so that interpolation
// sees real slopes everywhere.
std::vector<int16_t> Tone(int length, int period, int level, uint32_t seed) {
  std::vector<int16_t> v(length);
  const double pi = 3.14159265358979;
  for (int i = 0; i < length; i++) {
    seed = seed * 1664525u + 1013904223u;
    double t = 2 * pi * i / period;
    double colour = 0.5 + 0.4 * std::sin(2 * pi * i / (length + 1.0));
    // The sum stays below 1 + 0.45 + 0.25 + 0.025 = 1.725 in size. Scaled by 0.55 that is about
    // 0.95 of the level, so the cast to 16 bits cannot overflow for levels up to 32767.
    double x = std::sin(t) + colour * 0.5 * std::sin(2 * t + 0.3) + 0.25 * std::sin(3 * t + 1.1) +
               ((seed >> 20) / 4096.0 - 0.5) * 0.05;
    v[i] = static_cast<int16_t>(std::lround(x * level * 0.55));
  }
  return v;
}

// One of the speed comparison's songs (number k of 12): 16 to 32 channels
// of short notes on long looped 16-bit samples under volume and panning
// envelopes with fadeout and auto-vibrato, with the common effects, for
// two and a half minutes.
XmModule BenchSong(int k) {
  uint32_t seed = 2027u + 7919u * static_cast<uint32_t>(k);
  // Draws a number from 0 to range - 1, so range must not be 0. The low 8 bits are dropped because
  // they repeat quickly in this kind of generator. All draws share one sequence: adding, removing
  // or reordering a call changes everything drawn after it in the song.
  auto next = [&seed](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  XmModule m;
  char title[20];
  std::snprintf(title, sizeof title, "bench %02d", k + 1);
  m.title = title;
  // Spreads the channel counts evenly over the set: k = 0 gives 16, k = 5 gives 24 and k = 11
  // gives 32.
  m.channels = static_cast<uint16_t>(16 + (k * 16 + 10) / 11);
  m.speed = static_cast<uint16_t>(3 + k % 4);
  m.bpm = static_cast<uint16_t>(110 + 10 * (k % 5));
  const int instruments = 6;
  for (int i = 0; i < instruments; i++) {
    XmInstrument ins;
    XmSample s;
    const int length = 30000 + static_cast<int>(next(170000));
    const int period = 40 + 16 * i;
    // Tone takes the seed by value, so its noise does not advance the sequence that next draws
    // from.
    s.data = Tone(length, period, 14000 - 1000 * i, seed);
    s.sixteenBit = true;
    s.loopType = static_cast<uint8_t>(i == 3 ? 2 : 1);
    // The loop starts in the second quarter of the sample and runs to its end. A length of 100000
    // gives a start from 25000 to 49999, so at least half the sample loops.
    s.loopStart = static_cast<uint32_t>(length / 4 + static_cast<int>(next(length / 4)));
    s.loopLength = static_cast<uint32_t>(length) - s.loopStart;
    s.volume = static_cast<uint8_t>(40 + next(25));
    s.panning = static_cast<uint8_t>(next(256));
    s.fineTune = static_cast<int8_t>(static_cast<int>(next(64)) - 32);
    s.relativeNote = static_cast<int8_t>(-12 + 2 * i);
    ins.samples.push_back(s);
    const uint16_t attack = static_cast<uint16_t>(2 + next(6));
    const uint16_t decay = static_cast<uint16_t>(attack + 4 + next(20));
    // Each tick is built on the one before, which keeps the points in rising order. Braced lists
    // are evaluated left to right, so the draws inside keep a fixed order.
    ins.volumeEnvelope = {{0, 0}, {attack, 64}, {decay, static_cast<uint16_t>(20 + next(30))},
                          {static_cast<uint16_t>(decay + 30), static_cast<uint16_t>(10 + next(20))},
                          {static_cast<uint16_t>(decay + 90), 0}};
    // Odd instruments hold at point 2 until released, even ones loop between points 2 and 3. The
    // positions are set for both, but the type bits decide which of them count.
    ins.volumeType = static_cast<uint8_t>(1 | (i % 2 ? 2 : 4));
    ins.volumeSustain = 2;
    ins.volumeLoopStart = 2;
    ins.volumeLoopEnd = 3;
    ins.panningEnvelope = {{0, 32}, {static_cast<uint16_t>(8 + next(16)), static_cast<uint16_t>(next(65))},
                           {static_cast<uint16_t>(40 + next(40)), static_cast<uint16_t>(next(65))}};
    ins.panningType = static_cast<uint8_t>(i == 4 ? 0 : 1 | (i % 3 == 0 ? 4 : 0));
    ins.panningLoopStart = 1;
    ins.panningLoopEnd = 2;
    ins.fadeout = static_cast<uint16_t>(200 + next(1500));
    if (i % 2 == 0) {
      ins.vibratoType = static_cast<uint8_t>(i % 4 == 0 ? 0 : 2);
      ins.vibratoSweep = static_cast<uint8_t>(next(32));
      ins.vibratoDepth = static_cast<uint8_t>(2 + next(8));
      ins.vibratoRate = static_cast<uint8_t>(4 + next(24));
    }
    m.instruments.push_back(ins);
  }
  // Notes every one to four rows on each channel, some released early.
  const uint8_t effects[][2] = {{0, 0x37}, {1, 0x08},  {2, 0x08},  {3, 0x20}, {4, 0x46}, {0xA, 0x04},
                                {0xA, 0x20}, {8, 0x40}, {9, 0x04}, {0xC, 0x30}, {6, 0x02}, {0xE, 0xA2}};
  const int patterns = 4;
  for (int p = 0; p < patterns; p++) {
    XmPattern pat;
    pat.rows = 64;
    for (int c = 0; c < m.channels; c++) {
      const int spacing = 1 + static_cast<int>(next(4));
      for (int r = static_cast<int>(next(spacing)); r < 64; r += spacing) {
        XmCell& cell = pat.At(r, c, m.channels);
        cell.note = static_cast<uint8_t>(37 + next(36));
        // About one note in four keeps instrument 0 and so relies on the channel's current one.
        // The others pick from three neighbours: channel 4 uses 5, 6 or 1.
        if (next(4) != 0) cell.instrument = static_cast<uint8_t>(1 + (c + next(3)) % instruments);
        if (next(3) == 0) cell.volume = static_cast<uint8_t>(0x10 + next(0x41));
        if (next(3) == 0) {
          const uint8_t* e = effects[next(sizeof effects / sizeof effects[0])];
          cell.effect = e[0];
          cell.parameter = e[1];
        }
        // With a spacing of 3 or 4 the next row is free, so the key-off is not overwritten by the
        // following note. The row check keeps the last row from writing past the pattern.
        if (spacing > 2 && r + 1 < 64 && next(2) == 0) pat.At(r + 1, c, m.channels).note = 97;
      }
    }
    m.patterns.push_back(pat);
  }
  const double rowSeconds = 2.5 * m.speed / m.bpm;
  // Rounds up so that the song lasts at least 150 seconds. For k = 0, speed 3 at 110 bpm makes a
  // 64-row pattern 4.36 s long, which needs 35 orders; the fastest song, k = 4, needs 47, well
  // below the 256 orders the loader accepts.
  const int orders = static_cast<int>(std::ceil(150.0 / (64 * rowSeconds)));
  m.orders.clear();
  for (int i = 0; i < orders; i++) m.orders.push_back(static_cast<uint8_t>(i % patterns));
  return m;
}

} // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : ".";
  // The switch is recognised only as the second argument, after the directory, and replaces the
  // ordinary set instead of adding to it.
  if (argc > 2 && std::strcmp(argv[2], "--bench") == 0) {
    // The speed comparison set (tools/bench-music.sh builds it; not committed).
    for (int k = 0; k < 12; k++) {
      char name[32];
      std::snprintf(name, sizeof name, "bench_%02d.xm", k + 1);
      Save(dir, name, BenchSong(k));
    }
    return 0;
  }
  Save(dir, "eight_channels.xm", EightChannels(4));
  Save(dir, "eight_channels_long.xm", EightChannels(23)); // 2:56, the speed comparison with other renderers
  Save(dir, "effects.xm", Effects());
  Save(dir, "jumps.xm", Jumps());
  XmModule tiny;
  tiny.patterns.push_back(XmPattern{});
  tiny.patterns[0].At(0, 0, 1) = {49, 1, 0, 0, 0};
  // The sample is a single period, 32 values high and 32 low, and the loop covers all of it.
  tiny.instruments.push_back(MakeInstrument(Wave(64, 64, 16000), 1, 0, 64));
  Save(dir, "tiny.xm", tiny);
  Save(dir, "layout_1_03.xm", Layouts(0x0103));
  Save(dir, "layout_1_02.xm", Layouts(0x0102));
  Save(dir, "odd_sizes.xm", OddSizes());
  // The same cut inside its last sample, 300 bytes short.
  std::vector<uint8_t> cut = WriteXm(OddSizes());
  // The last sample in the file is the second instrument's, 900 values of 8 bits, so 600 of its
  // bytes remain while its header still announces 900.
  cut.resize(cut.size() - 300);
  if (FILE* f = std::fopen((dir + "/cut_short.xm").c_str(), "wb")) {
    std::fwrite(cut.data(), 1, cut.size(), f);
    std::fclose(f);
  }
  return 0;
}
