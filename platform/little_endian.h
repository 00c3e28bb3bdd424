// little_endian.h - reading and writing little-endian numbers in byte
// buffers, the byte order of every file the game reads and writes (tracks,
// meshes, BMP, WAV, XM). Works on any host byte order; no alignment needed.
#pragma once

#include <cstdint>
#include <cstring>

inline uint16_t ReadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline uint32_t ReadLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// A signed 32-bit value stored in two's complement.
inline int32_t ReadLES32(const uint8_t* p) {
  uint32_t bits = ReadLE32(p);
  int32_t value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// An IEEE single-precision float.
inline float ReadLEFloat(const uint8_t* p) {
  uint32_t bits = ReadLE32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline void WriteLE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline void WriteLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void WriteLES32(uint8_t* p, int32_t v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  WriteLE32(p, bits);
}
