// make_modules - writes the test modules (tests/music/modules/) that the music
// tests, the benchmark and the renderer comparison play and that the XM fuzz
// target's seeds wrap (tests/fuzz/make_seeds.py): one small module per
// feature group, built with the tests' own XM writer.
#include <cstdio>
#include <string>

#include "tests/music/xm_writer.h"

namespace {

void Save(const std::string& dir, const char* name, const XmModule& m) {
  std::vector<uint8_t> b = WriteXm(m);
  std::string path = dir + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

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
        if (r % 8 == c % 8 || r % 16 == 0) {
          cell.note = static_cast<uint8_t>(37 + (c * 5 + r + p * 3) % 36);
          cell.instrument = static_cast<uint8_t>(1 + c % 3);
        }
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
    s.data = Wave(4000 + 1000 * i, 32 << i, 12000);
    s.sixteenBit = i != 1;
    s.loopType = static_cast<uint8_t>(i == 2 ? 2 : 1);
    s.loopStart = 1000;
    s.loopLength = 2000;
    s.panning = static_cast<uint8_t>(64 + 64 * i);
    ins.samples.push_back(s);
    ins.volumeEnvelope = {{0, 64}, {10, 40}, {40, 20}, {80, 0}};
    ins.volumeType = 1 | 2;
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
    XmCell& cell = pat.At(n % 32, n % 4, 4);
    cell.note = static_cast<uint8_t>(40 + n % 20);
    cell.instrument = 1;
    cell.volume = static_cast<uint8_t>(0x10 + (n * 7) % 0xF0);
    cell.effect = e[0];
    cell.parameter = e[1];
    n++;
  }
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
    for (int c = 0; c < 24; c += 5) pat.At(2 * (c % 4), c, 24) = {static_cast<uint8_t>(40 + c + p), static_cast<uint8_t>(1 + (c & 1)), 0, 0, 0};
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
  m.patternHeaderSize = 11;
  XmSample odd;
  odd.sixteenBit = true;
  odd.data = Wave(101, 20, 5000);
  odd.oddByte = true;
  for (int i = 0; i < 17; i++) m.instruments[0].samples.push_back(odd);
  for (int k = 0; k < 96; k++) m.instruments[0].keyMap[k] = static_cast<uint8_t>(k % 18);
  return m;
}

} // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : ".";
  Save(dir, "eight_channels.xm", EightChannels(4));
  Save(dir, "eight_channels_long.xm", EightChannels(23)); // 2:56, the speed comparison with other renderers
  Save(dir, "effects.xm", Effects());
  Save(dir, "jumps.xm", Jumps());
  XmModule tiny;
  tiny.patterns.push_back(XmPattern{});
  tiny.patterns[0].At(0, 0, 1) = {49, 1, 0, 0, 0};
  tiny.instruments.push_back(MakeInstrument(Wave(64, 64, 16000), 1, 0, 64));
  Save(dir, "tiny.xm", tiny);
  Save(dir, "layout_1_03.xm", Layouts(0x0103));
  Save(dir, "layout_1_02.xm", Layouts(0x0102));
  Save(dir, "odd_sizes.xm", OddSizes());
  // The same cut inside its last sample, 300 bytes short.
  std::vector<uint8_t> cut = WriteXm(OddSizes());
  cut.resize(cut.size() - 300);
  if (FILE* f = std::fopen((dir + "/cut_short.xm").c_str(), "wb")) {
    std::fwrite(cut.data(), 1, cut.size(), f);
    std::fclose(f);
  }
  return 0;
}
