// music_test_util.h - helpers shared by the player's tests: loading a module
// written by xm_writer.h, stepping the engine tick by tick, rendering blocks.
#pragma once

#include <vector>

#include "music/music.h"
#include "music/music_internal.h"
#include "tests/music/xm_writer.h"

// Loads the module for rendering without output; keeps the bytes alive.
inline bool LoadXm(const XmModule& m, uint32_t flags = 0) {
  static std::vector<uint8_t> bytes;
  bytes = WriteXm(m);
  return OpenSongRender(bytes.data(), static_cast<uint32_t>(bytes.size()), SongFromMemory | flags) != 0;
}

inline bool LoadBytes(const std::vector<uint8_t>& bytes, uint32_t flags = 0) {
  return OpenSongRender(bytes.data(), static_cast<uint32_t>(bytes.size()), SongFromMemory | flags) != 0;
}

// A short looping square wave (64 samples per cycle).
inline std::vector<int16_t> SquareWave(int length = 64, int16_t level = 16000) {
  std::vector<int16_t> v(length);
  for (int i = 0; i < length; i++) v[i] = (i % 64) < 32 ? level : static_cast<int16_t>(-level);
  return v;
}

// A one-channel module of one pattern with a looping square-wave instrument.
inline XmModule OneChannelSong(int rows = 64) {
  XmModule m;
  m.channels = 1;
  XmPattern p;
  p.rows = static_cast<uint16_t>(rows);
  p.At(0, 0, 1) = {};
  m.patterns.push_back(p);
  m.instruments.push_back(MakeInstrument(SquareWave(), 1, 0, 64));
  return m;
}

// Renders whole blocks until the song ends or max blocks; returns the samples.
inline std::vector<int16_t> RenderBlocks(int maxBlocks, int* blocks = nullptr) {
  std::vector<int16_t> all;
  std::vector<int16_t> block(2048);
  int n = 0;
  while (n < maxBlocks && RenderSongBlock(block.data())) {
    all.insert(all.end(), block.begin(), block.end());
    n++;
  }
  if (blocks) *blocks = n;
  return all;
}

// C-4 is note 49 in a cell.
constexpr uint8_t NoteC4 = 49;
