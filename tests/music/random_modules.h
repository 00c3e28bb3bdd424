// random_modules.h - a fixed set of random modules for comparing what the
// player renders before and after a change to its arithmetic: every module
// comes from its seed alone (integer arithmetic only, the same on every
// compiler), with 1 to 8 channels, short and very short loops of every type,
// 8- and 16-bit samples, envelopes, extreme notes and every effect.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/music/xm_writer.h"

// SplitMix64: a small generator whose sequence is fixed by its seed.
struct RandomBits {
  // The only state: each draw adds an odd constant to it, so a module depends on the order and
  // number of draws. Adding, dropping or reordering one changes everything drawn after it, and
  // with it the sums random_modules_test.cpp compares.
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    // The products wrap modulo 2^64, which unsigned arithmetic defines, so every compiler gets the
    // same bits.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0..n-1
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
  // Takes one draw whatever the outcome; 0 is never true, 100 always.
  bool Chance(uint32_t percent) { return Below(100) < percent; }
};

inline XmSample RandomSample(RandomBits& rng) {
  XmSample s;
  // Mostly ordinary lengths, some tiny ones (loops of one or two samples).
  uint32_t length = rng.Chance(20) ? 1 + rng.Below(4) : 16 + rng.Below(3000);
  s.sixteenBit = rng.Chance(60);
  s.data.resize(length);
  uint32_t shape = rng.Below(4);
  // The level is full scale for one sample in five, otherwise 1000 to 20999.
  int32_t level = static_cast<int32_t>(rng.Chance(20) ? 32767 : 1000 + rng.Below(20000));
  // At least 2, so half a period is never zero and the modulo below is valid.
  uint32_t period = 2 + rng.Below(200);
  for (uint32_t i = 0; i < length; i++) {
    int32_t v;
    if (shape == 0) {
      v = (i % period) < period / 2 ? level : -level;
    } else if (shape == 1) {
      // Noise takes one draw per value, so here the length also decides where the generator stands
      // afterwards.
      v = static_cast<int32_t>(rng.Below(65536)) - 32768;
    } else if (shape == 2) {
      // A rising ramp from -level to just below +level: level 1000 and period 4 give -1000, -500,
      // 0, 500.
      v = -level + static_cast<int32_t>((2 * static_cast<int64_t>(level) * (i % period)) / period);
    } else {
      v = (i & 1) ? -32768 : 32767; // full scale, alternating
    }
    s.data[i] = static_cast<int16_t>(v);
  }
  s.loopType = static_cast<uint8_t>(rng.Below(4));
  s.loopStart = rng.Below(length);
  // The start is below the length, so Below never gets 0 and the loop ends within the data: length
  // 4 and start 3 leave only a loop length of 1.
  s.loopLength = 1 + rng.Below(length - s.loopStart);
  if (rng.Chance(10)) s.loopLength = 1;
  // One in five draws from the whole byte, so some volumes exceed 64, the format's maximum.
  s.volume = static_cast<uint8_t>(rng.Chance(80) ? rng.Below(65) : rng.Below(256));
  s.fineTune = static_cast<int8_t>(static_cast<int32_t>(rng.Below(256)) - 128);
  s.panning = static_cast<uint8_t>(rng.Below(256));
  s.relativeNote = static_cast<int8_t>(rng.Chance(15) ? static_cast<int32_t>(rng.Below(256)) - 128
                                                      : static_cast<int32_t>(rng.Below(49)) - 24);
  return s;
}

inline std::vector<std::pair<uint16_t, uint16_t>> RandomEnvelope(RandomBits& rng) {
  std::vector<std::pair<uint16_t, uint16_t>> points;
  uint32_t count = 1 + rng.Below(12);
  uint16_t x = 0;
  for (uint32_t i = 0; i < count; i++) {
    points.push_back({x, static_cast<uint16_t>(rng.Below(65))});
    // Steps of 1 to 30 keep the positions strictly rising from 0; twelve points reach 330 at most.
    x = static_cast<uint16_t>(x + 1 + rng.Below(30));
  }
  return points;
}

inline XmInstrument RandomInstrument(RandomBits& rng) {
  XmInstrument ins;
  uint32_t samples = rng.Chance(10) ? 0 : 1 + rng.Below(3);
  for (uint32_t i = 0; i < samples; i++) ins.samples.push_back(RandomSample(rng));
  // About one key in twenty draws from a range two wider, so it may name a sample the instrument
  // lacks. Without samples every key is 0 and nothing is drawn, which also avoids Below(0).
  for (uint8_t& k : ins.keyMap) k = static_cast<uint8_t>(samples ? rng.Below(samples + (rng.Chance(5) ? 2 : 0)) : 0);
  if (rng.Chance(60)) {
    ins.volumeEnvelope = RandomEnvelope(rng);
    ins.volumeType = static_cast<uint8_t>(rng.Below(8));
    // Sustain and loop indices ignore the number of points, so they may lie past the last one, and
    // a loop may end before it starts.
    ins.volumeSustain = static_cast<uint8_t>(rng.Below(12));
    ins.volumeLoopStart = static_cast<uint8_t>(rng.Below(12));
    ins.volumeLoopEnd = static_cast<uint8_t>(rng.Below(12));
  }
  if (rng.Chance(40)) {
    ins.panningEnvelope = RandomEnvelope(rng);
    ins.panningType = static_cast<uint8_t>(rng.Below(8));
    ins.panningSustain = static_cast<uint8_t>(rng.Below(12));
    ins.panningLoopStart = static_cast<uint8_t>(rng.Below(12));
    ins.panningLoopEnd = static_cast<uint8_t>(rng.Below(12));
  }
  if (rng.Chance(40)) {
    ins.vibratoType = static_cast<uint8_t>(rng.Below(5));
    ins.vibratoSweep = static_cast<uint8_t>(rng.Below(64));
    ins.vibratoDepth = static_cast<uint8_t>(rng.Below(16));
    ins.vibratoRate = static_cast<uint8_t>(rng.Below(64));
  }
  ins.fadeout = static_cast<uint16_t>(rng.Below(4096));
  return ins;
}

inline XmModule RandomModule(uint64_t seed) {
  // Multiplying by an odd constant maps different seeds to different states; seed 0 starts at
  // state 1.
  RandomBits rng{seed * 0x632BE59BD9B4E019ull + 1};
  XmModule m;
  m.title = "random";
  m.channels = static_cast<uint16_t>(1 + rng.Below(8));
  m.flags = static_cast<uint16_t>(rng.Chance(70) ? 1 : 0);
  // One module in ten draws from 0 to 31, so speed 0 occurs too.
  m.speed = static_cast<uint16_t>(rng.Chance(10) ? rng.Below(32) : 1 + rng.Below(8));
  m.bpm = static_cast<uint16_t>(32 + rng.Below(224));
  uint32_t instruments = 1 + rng.Below(4);
  for (uint32_t i = 0; i < instruments; i++) m.instruments.push_back(RandomInstrument(rng));
  uint32_t patterns = 1 + rng.Below(3);
  for (uint32_t p = 0; p < patterns; p++) {
    XmPattern pat;
    pat.rows = static_cast<uint16_t>(1 + rng.Below(32));
    for (int r = 0; r < pat.rows; r++) {
      for (int c = 0; c < m.channels; c++) {
        XmCell& cell = pat.At(r, c, m.channels);
        if (rng.Chance(40)) {
          cell.note = static_cast<uint8_t>(rng.Chance(5) ? 97 : 1 + rng.Below(96));
          // The range runs one past the last instrument, so some notes name one that does not
          // exist; 0 means no instrument byte.
          cell.instrument = static_cast<uint8_t>(rng.Chance(90) ? 1 + rng.Below(instruments + 1) : 0);
        }
        if (rng.Chance(25)) cell.volume = static_cast<uint8_t>(0x10 + rng.Below(0xF0));
        if (rng.Chance(35)) {
          cell.effect = static_cast<uint8_t>(rng.Below(0x22));
          cell.parameter = static_cast<uint8_t>(rng.Below(256));
          // Jumps and breaks anywhere would make most songs very short.
          if ((cell.effect == 0x0B || cell.effect == 0x0D) && rng.Chance(70)) cell.effect = 0;
        }
      }
    }
    m.patterns.push_back(pat);
  }
  uint32_t orders = 1 + rng.Below(6);
  // Drops any orders a new XmModule starts with, leaving only those drawn here.
  m.orders.clear();
  for (uint32_t i = 0; i < orders; i++) m.orders.push_back(static_cast<uint8_t>(rng.Below(patterns)));
  // May equal the number of orders, one past the last position.
  m.restart = static_cast<uint16_t>(rng.Below(orders + 1));
  return m;
}
