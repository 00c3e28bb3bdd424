// xm_write.cpp - serialises the song model as a FastTracker 2 Extended Module
// (version 1.04): a 276-byte header after the 60-byte preamble, packed
// patterns with 9-byte headers, 263-byte instrument headers with one 40-byte
// sample header each, and delta-coded 8- or 16-bit sample data. Also walks
// the order table to measure the song's playing time.
#include <algorithm>

#include "tools/songc/song.h"

namespace {

// Growing byte buffer that stores values little-endian, whatever the host's byte order. Each write
// keeps only the low bits that fit, so negative values come out in two's complement.
struct Writer {
  std::vector<uint8_t> bytes;
  void U8(unsigned v) { bytes.push_back((uint8_t)v); }
  void U16(unsigned v) { U8(v & 0xFF); U8((v >> 8) & 0xFF); }
  void U32(uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
  // Fixed-width field: a longer string is cut at size, a shorter one is filled with zeros, and a
  // full field has no terminator.
  void Text(const std::string& s, size_t size) {
    for (size_t i = 0; i < size; ++i) U8(i < s.size() ? (uint8_t)s[i] : 0);
  }
  void Patch16(size_t at, unsigned v) { bytes[at] = (uint8_t)(v & 0xFF); bytes[at + 1] = (uint8_t)(v >> 8); }
};

// The packed size is known only once the cells are written, so a zero placeholder goes in first
// and is patched at the end.
void WritePattern(Writer& w, const Pattern& pattern) {
  w.U32(9);
  w.U8(0);
  w.U16((unsigned)pattern.rows);
  size_t sizeAt = w.bytes.size();
  w.U16(0);
  size_t start = w.bytes.size();
  bool any = false;
  for (const Cell& c : pattern.cells) {
    uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.parameter};
    unsigned mask = 0, present = 0;
    for (int i = 0; i < 5; ++i) if (fields[i]) { mask |= 1u << i; ++present; }
    if (mask) any = true;
    if (present == 5) {
      for (uint8_t f : fields) w.U8(f);  // all five: the note itself leads
    } else {
      // The set top bit tells a reader this is a mask and not a note, as notes stop at 97. Note 49
      // with instrument 1 alone gives mask 3 and the bytes 0x83, 49, 1.
      w.U8(0x80 | mask);
      for (int i = 0; i < 5; ++i) if (fields[i]) w.U8(fields[i]);
    }
  }
  // Drops the 0x80 bytes written for the empty cells and leaves the size field at 0.
  if (!any) {
    w.bytes.resize(start);  // an all-empty pattern is stored without data
    return;
  }
  w.Patch16(sizeAt, (unsigned)(w.bytes.size() - start));
}

void WriteEnvelopePoints(Writer& w, const Envelope& env) {
  for (int i = 0; i < 12; ++i) {
    if (i < (int)env.points.size()) { w.U16((unsigned)env.points[i].first); w.U16((unsigned)env.points[i].second); }
    else { w.U16(0); w.U16(0); }
  }
}

// Bit 0 switches the envelope on, bit 1 its sustain, bit 2 its loop; a sustain point without a
// loop gives 3. Fewer than two points leave it off.
unsigned EnvelopeType(const Envelope& env) {
  if (env.points.size() < 2) return 0;
  return 1u | (env.sustain >= 0 ? 2u : 0u) | (env.loopEnd >= 0 ? 4u : 0u);
}

void WriteInstrument(Writer& w, const Instrument& ins) {
  size_t start = w.bytes.size();
  w.U32(263);
  w.Text(ins.name, 22);
  w.U8(0);   // type
  w.U16(1);  // one sample
  w.U32(40);
  for (int i = 0; i < 96; ++i) w.U8(0);  // every note plays sample 0
  WriteEnvelopePoints(w, ins.volumeEnvelope);
  WriteEnvelopePoints(w, ins.panningEnvelope);
  w.U8((unsigned)ins.volumeEnvelope.points.size());
  w.U8((unsigned)ins.panningEnvelope.points.size());
  // An unset index of -1 is stored as 0; the type byte's flags tell whether it counts.
  w.U8((unsigned)std::max(ins.volumeEnvelope.sustain, 0));
  w.U8((unsigned)std::max(ins.volumeEnvelope.loopStart, 0));
  w.U8((unsigned)std::max(ins.volumeEnvelope.loopEnd, 0));
  w.U8((unsigned)std::max(ins.panningEnvelope.sustain, 0));
  w.U8((unsigned)std::max(ins.panningEnvelope.loopStart, 0));
  w.U8((unsigned)std::max(ins.panningEnvelope.loopEnd, 0));
  w.U8(EnvelopeType(ins.volumeEnvelope));
  w.U8(EnvelopeType(ins.panningEnvelope));
  w.U8((unsigned)ins.vibratoType);
  w.U8((unsigned)ins.vibratoSweep);
  w.U8((unsigned)ins.vibratoDepth);
  w.U8((unsigned)ins.vibratoRate);
  w.U16((unsigned)ins.fadeout);
  while (w.bytes.size() < start + 263) w.U8(0);  // reserved

  bool wide = ins.recipe.bits == 16;
  // The model counts samples but the file counts bytes: a 16-bit loop starting at sample 200 is
  // stored as 400.
  uint32_t unit = wide ? 2 : 1;
  bool looped = ins.loopLength > 0;
  // A cycle sample may have a loop length while its recipe says None; it is then written as a
  // forward loop.
  unsigned loopType = !looped ? 0 : ins.recipe.loop == LoopKind::PingPong ? 2 : 1;
  w.U32((uint32_t)ins.data.size() * unit);
  w.U32(looped ? ins.loopStartSample * unit : 0);
  w.U32(looped ? ins.loopLength * unit : 0);
  w.U8((unsigned)ins.volume);
  w.U8((unsigned)(uint8_t)(int8_t)ins.fineTune);
  w.U8(loopType | (wide ? 0x10u : 0u));
  w.U8((unsigned)ins.panning);
  w.U8((unsigned)(uint8_t)(int8_t)ins.relativeNote);
  w.U8(0);
  w.Text(ins.name, 22);
}

// Each value is stored as its difference from the one before, wrapping in unsigned arithmetic so a
// running sum restores it. In 16 bits, 100, 300, 250 become 100, 200, 65486.
void WriteSampleData(Writer& w, const Instrument& ins) {
  if (ins.recipe.bits == 16) {
    uint16_t last = 0;
    for (int16_t v : ins.data) {
      uint16_t u = (uint16_t)v;
      w.U16((uint16_t)(u - last));
      last = u;
    }
  } else {
    uint8_t last = 0;
    for (int16_t v : ins.data) {
      uint8_t u = (uint8_t)(((uint16_t)v) >> 8);
      w.U8((uint8_t)(u - last));
      last = u;
    }
  }
}

}  // namespace

// Needs the synthesised samples, loops and tuning already in the song. Each instrument's sample
// data directly follows its headers.
std::vector<uint8_t> WriteXm(const Song& song) {
  Writer w;
  w.Text("Extended Module: ", 17);
  w.Text(song.title, 20);
  w.U8(0x1A);
  w.Text("Dashlings songc", 20);
  w.U16(0x0104);
  // Counted from this field itself: 4 bytes, eight 16-bit values and the 256-byte order table.
  w.U32(276);
  w.U16((unsigned)song.order.size());
  w.U16((unsigned)song.restart);
  w.U16((unsigned)song.channels.size());
  w.U16((unsigned)song.patterns.size());
  w.U16((unsigned)song.instruments.size());
  w.U16(song.linear ? 1 : 0);
  w.U16((unsigned)song.speed);
  w.U16((unsigned)song.tempo);
  for (int i = 0; i < 256; ++i) w.U8(i < (int)song.order.size() ? (unsigned)song.order[i] : 0);
  for (const Pattern& p : song.patterns) WritePattern(w, p);
  for (const Instrument& ins : song.instruments) {
    WriteInstrument(w, ins);
    WriteSampleData(w, ins);
  }
  return w.bytes;
}

// Plays the song row by row without sound until it ends or jumps back. The order table must not be
// empty, and each pattern needs rows x channels cells.
void MeasureSong(const Song& song, double& total, double& loopStart) {
  size_t channels = song.channels.size();
  int speed = song.speed, tempo = song.tempo;
  int order = 0, row = 0;
  double time = 0.0;
  // Time at which each position's row 0 was first reached; -1 means not yet.
  std::vector<double> orderTime(song.order.size(), -1.0);
  std::vector<int> loopRow(channels, 0), loopCount(channels, 0);
  total = 0.0;
  loopStart = 0.0;
  // The row limit stops songs that never meet an end condition; both results then stay 0.
  for (long guard = 0; guard < 1000000; ++guard) {
    if (row == 0 && orderTime[(size_t)order] < 0.0) orderTime[(size_t)order] = time;
    const Pattern& pattern = song.patterns[(size_t)song.order[(size_t)order]];
    if (row >= pattern.rows) row = 0;  // a break to a row the pattern does not have
    int nextOrder = -1, nextRow = -1, delay = 0;
    bool jumped = false;
    for (size_t c = 0; c < channels; ++c) {
      const Cell& cell = pattern.cells[(size_t)row * channels + c];
      int x = cell.parameter >> 4, y = cell.parameter & 15;
      switch (cell.effect) {
        case 0x0F:
          if (cell.parameter < 0x20) speed = cell.parameter; else tempo = cell.parameter;
          break;
        case 0x0B:
          nextOrder = cell.parameter >= song.order.size() ? 0 : cell.parameter;
          nextRow = 0;
          jumped = true;
          break;
        case 0x0D:
          // The parameter's digits are read as decimal: 0x16 means row 16.
          nextRow = 10 * x + y;
          // A position jump in an earlier channel keeps its target, and the break supplies only
          // the row.
          if (!jumped) nextOrder = order + 1 >= (int)song.order.size() ? 0 : order + 1;
          break;
        case 0x0E:
          if (x == 6) {
            if (y == 0) loopRow[c] = row;
            else {
              // With y = 2 the count goes 2, 1, 0, so the section plays three times in all.
              // nextOrder stays unset, which keeps the repeat from looking like a song loop.
              loopCount[c] = loopCount[c] == 0 ? y : loopCount[c] - 1;
              if (loopCount[c] != 0) nextRow = loopRow[c];
            }
          } else if (x == 0xE) {
            delay = y * speed;
          }
          break;
      }
    }
    // A tick lasts 2.5 / tempo seconds, so speed 6 at tempo 125 gives 0.12 s a row.
    time += (std::max(speed, 1) + delay) * 2.5 / tempo;
    if (nextRow < 0) {
      if (row + 1 < pattern.rows) { ++row; continue; }
      row = 0;
      if (order + 1 < (int)song.order.size()) { ++order; continue; }
      total = time;
      int restart = song.restart < (int)song.order.size() ? song.restart : 0;
      loopStart = orderTime[(size_t)restart];
      return;
    }
    if (nextOrder >= 0 && nextOrder <= order && nextRow == 0 && orderTime[(size_t)nextOrder] >= 0.0) {
      total = time;  // a jump back to a position already played: the loop
      loopStart = orderTime[(size_t)nextOrder];
      return;
    }
    if (nextOrder >= 0) order = nextOrder;
    row = nextRow;
  }
}
