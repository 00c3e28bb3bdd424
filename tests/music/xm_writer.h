// xm_writer.h - a tiny writer of Extended Module files for the player's
// tests, benchmark and fuzz corpus: a header, patterns of plain cells, and
// instruments with their samples, envelopes and auto-vibrato.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Builds an Extended Module in memory: a test fills an XmModule with patterns and instruments, and
// WriteXm turns it into bytes in one forward pass through the Put helpers. The defaults give a
// valid small song, so a test sets just what it checks. No size is patched in afterwards, so each
// length field is worked out before the data it describes. A zero field in a cell means the field
// is absent.
struct XmCell {
  uint8_t note = 0, instrument = 0, volume = 0, effect = 0, parameter = 0;
};

struct XmSample {
  std::vector<int16_t> data; // the values as they should decode
  bool sixteenBit = false;
  uint32_t loopStart = 0, loopLength = 0; // in samples
  uint8_t loopType = 0;
  uint8_t volume = 64;
  int8_t fineTune = 0;
  uint8_t panning = 128;
  int8_t relativeNote = 0;
  bool oddByte = false; // 16-bit data with one stray byte after it, counted in the length
};

struct XmInstrument {
  std::vector<XmSample> samples;
  // All zeros sends each of the 96 keys to the instrument's first sample.
  uint8_t keyMap[96] = {};
  std::vector<std::pair<uint16_t, uint16_t>> volumeEnvelope, panningEnvelope;
  uint8_t volumeSustain = 0, volumeLoopStart = 0, volumeLoopEnd = 0;
  uint8_t panningSustain = 0, panningLoopStart = 0, panningLoopEnd = 0;
  uint8_t volumeType = 0, panningType = 0;
  uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
  uint16_t fadeout = 0;
};

struct XmPattern {
  uint16_t rows = 64;
  std::vector<XmCell> cells; // rows x channels, empty: a pattern without data
  // Allocates the whole grid on the first call, so rows must be set before it and channels must be
  // the same on each call. With 4 channels, row 2, channel 1 is cell 2 * 4 + 1 = 9.
  XmCell& At(int row, int channel, int channels) {
    if (cells.empty()) cells.resize(static_cast<size_t>(rows) * channels);
    return cells[static_cast<size_t>(row) * channels + channel];
  }
};

struct XmModule {
  std::string title = "test";
  uint16_t channels = 1;
  uint16_t restart = 0;
  uint16_t flags = 1; // linear frequencies
  uint16_t speed = 6, bpm = 125;
  std::vector<uint8_t> orders = {0};
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;
  // Overrides for broken headers (-1: computed).
  int songLength = -1, patternCount = -1, instrumentCount = -1, channelField = -1;
  // The layout: versions below 0x0104 store every instrument and sample
  // header first, then the patterns, then all sample data; 0x0102 keeps a
  // pattern's row count in one byte (rows - 1). The header sizes may be
  // larger than their fields (zero padding) or, for the song header, smaller
  // (the order table is cut).
  uint16_t version = 0x0104;
  uint32_t headerSize = 276, patternHeaderSize = 9, instrumentHeaderSize = 263, sampleHeaderSize = 40;
  std::string id = "Extended Module: ";
};

inline void Put8(std::vector<uint8_t>& b, uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
inline void PutBytes(std::vector<uint8_t>& b, const void* data, size_t n) {
  for (size_t i = 0; i < n; i++) b.push_back(static_cast<const uint8_t*>(data)[i]);
}
// Low byte first whatever the host's byte order: 276 (0x0114) becomes 14 01. Higher bits are
// dropped, which the sample deltas rely on.
inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  Put8(b, v);
  Put8(b, v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v);
  Put16(b, v >> 16);
}

// A sample that plays the given note on every key.
inline XmInstrument MakeInstrument(std::vector<int16_t> data, uint8_t loopType = 0, uint32_t loopStart = 0,
                                   uint32_t loopLength = 0) {
  XmInstrument ins;
  XmSample s;
  s.data = std::move(data);
  s.sixteenBit = true;
  s.loopType = loopType;
  s.loopStart = loopStart;
  s.loopLength = loopLength;
  ins.samples.push_back(s);
  return ins;
}

inline void PutZeros(std::vector<uint8_t>& b, size_t n) { b.insert(b.end(), n, 0); }

inline void WriteXmPatterns(std::vector<uint8_t>& b, const XmModule& m) {
  for (const XmPattern& p : m.patterns) {
    std::vector<uint8_t> packed;
    for (const XmCell& c : p.cells) {
      // Pack every cell, the compact way where fields are empty.
      uint8_t mask = 0x80;
      const uint8_t f[5] = {c.note, c.instrument, c.volume, c.effect, c.parameter};
      for (int i = 0; i < 5; i++)
        if (f[i]) mask |= static_cast<uint8_t>(1 << i);
      if (mask == 0x9F) {
        PutBytes(packed, f, 5);
      } else {
        packed.push_back(mask);
        for (int i = 0; i < 5; i++)
          if (f[i]) packed.push_back(f[i]);
      }
    }
    size_t start = b.size();
    Put32(b, m.patternHeaderSize);
    Put8(b, 0);
    if (m.version == 0x0102) {
      Put8(b, p.rows - 1u);
    } else {
      Put16(b, p.rows);
    }
    Put16(b, static_cast<uint32_t>(packed.size()));
    if (b.size() - start < m.patternHeaderSize) PutZeros(b, m.patternHeaderSize - (b.size() - start));
    PutBytes(b, packed.data(), packed.size());
  }
}

// One instrument's header and its sample headers.
inline void WriteXmInstrumentHeaders(std::vector<uint8_t>& b, const XmModule& m, const XmInstrument& ins) {
  size_t start = b.size();
  Put32(b, ins.samples.empty() ? 29 : m.instrumentHeaderSize);
  for (int i = 0; i < 22; i++) Put8(b, 0);
  Put8(b, 0);
  Put16(b, static_cast<uint32_t>(ins.samples.size()));
  if (ins.samples.empty()) return;
  Put32(b, m.sampleHeaderSize);
  PutBytes(b, ins.keyMap, 96);
  for (int i = 0; i < 12; i++) {
    bool has = i < static_cast<int>(ins.volumeEnvelope.size());
    Put16(b, has ? ins.volumeEnvelope[i].first : 0);
    Put16(b, has ? ins.volumeEnvelope[i].second : 0);
  }
  for (int i = 0; i < 12; i++) {
    bool has = i < static_cast<int>(ins.panningEnvelope.size());
    Put16(b, has ? ins.panningEnvelope[i].first : 0);
    Put16(b, has ? ins.panningEnvelope[i].second : 0);
  }
  Put8(b, static_cast<uint32_t>(ins.volumeEnvelope.size()));
  Put8(b, static_cast<uint32_t>(ins.panningEnvelope.size()));
  Put8(b, ins.volumeSustain);
  Put8(b, ins.volumeLoopStart);
  Put8(b, ins.volumeLoopEnd);
  Put8(b, ins.panningSustain);
  Put8(b, ins.panningLoopStart);
  Put8(b, ins.panningLoopEnd);
  Put8(b, ins.volumeType);
  Put8(b, ins.panningType);
  Put8(b, ins.vibratoType);
  Put8(b, ins.vibratoSweep);
  Put8(b, ins.vibratoDepth);
  Put8(b, ins.vibratoRate);
  Put16(b, ins.fadeout);
  // Reserved bytes up to the header size (263 as trackers write it).
  if (b.size() - start < m.instrumentHeaderSize) PutZeros(b, m.instrumentHeaderSize - (b.size() - start));
  for (const XmSample& s : ins.samples) {
    size_t at = b.size();
    uint32_t scale = s.sixteenBit ? 2 : 1;
    Put32(b, static_cast<uint32_t>(s.data.size()) * scale + (s.oddByte ? 1 : 0));
    Put32(b, s.loopStart * scale);
    Put32(b, s.loopLength * scale);
    Put8(b, s.volume);
    Put8(b, static_cast<uint8_t>(s.fineTune));
    Put8(b, (s.loopType & 3) | (s.sixteenBit ? 0x10 : 0));
    Put8(b, s.panning);
    Put8(b, static_cast<uint8_t>(s.relativeNote));
    Put8(b, 0);
    for (int i = 0; i < 22; i++) Put8(b, 0);
    b.resize(at + m.sampleHeaderSize, 0);
  }
}

inline void WriteXmSampleData(std::vector<uint8_t>& b, const XmInstrument& ins) {
  for (const XmSample& s : ins.samples) {
    int16_t last = 0;
    for (int16_t v : s.data) {
      if (s.sixteenBit) {
        Put16(b, static_cast<uint16_t>(v - last));
      } else {
        Put8(b, static_cast<uint8_t>((v >> 8) - (last >> 8)));
      }
      last = v;
    }
    if (s.oddByte) Put8(b, 0x55);
  }
}

inline std::vector<uint8_t> WriteXm(const XmModule& m) {
  std::vector<uint8_t> b;
  char id[17] = {};
  std::memcpy(id, m.id.data(), m.id.size() < 17 ? m.id.size() : 17);
  PutBytes(b, id, 17);
  char name[20] = {};
  std::memcpy(name, m.title.data(), m.title.size() < 20 ? m.title.size() : 20);
  PutBytes(b, name, 20);
  Put8(b, 0x1A);
  const char tracker[20] = "dashlings test";
  PutBytes(b, tracker, 20);
  Put16(b, m.version);
  Put32(b, m.headerSize);
  Put16(b, m.songLength >= 0 ? m.songLength : static_cast<int>(m.orders.size()));
  Put16(b, m.restart);
  Put16(b, m.channelField >= 0 ? m.channelField : m.channels);
  Put16(b, m.patternCount >= 0 ? m.patternCount : static_cast<int>(m.patterns.size()));
  Put16(b, m.instrumentCount >= 0 ? m.instrumentCount : static_cast<int>(m.instruments.size()));
  Put16(b, m.flags);
  Put16(b, m.speed);
  Put16(b, m.bpm);
  for (int i = 0; i < 256; i++) Put8(b, i < static_cast<int>(m.orders.size()) ? m.orders[i] : 0);
  b.resize(60 + m.headerSize, 0);
  if (m.version < 0x0104) {
    for (const XmInstrument& ins : m.instruments) WriteXmInstrumentHeaders(b, m, ins);
    WriteXmPatterns(b, m);
    for (const XmInstrument& ins : m.instruments) WriteXmSampleData(b, ins);
    return b;
  }
  WriteXmPatterns(b, m);
  for (const XmInstrument& ins : m.instruments) {
    WriteXmInstrumentHeaders(b, m, ins);
    WriteXmSampleData(b, ins);
  }
  return b;
}
