// wav_writer.h - builds small mono 16-bit PCM WAV files in memory for the
// sound tests.
#pragma once

#include <cstdint>
#include <vector>

namespace wav_writer {

inline void Put16(std::vector<uint8_t>& v, int x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}

inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, static_cast<int>(x & 0xFFFF));
  Put16(v, static_cast<int>(x >> 16));
}

// A RIFF/WAVE file holding `samples` (mono, 16-bit) at `rate` Hz.
inline std::vector<uint8_t> MonoWav16(int rate, const std::vector<int16_t>& samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
  Put32(v, 36 + dataBytes);
  v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(v, 16);
  Put16(v, 1); // PCM
  Put16(v, 1); // mono
  Put32(v, static_cast<uint32_t>(rate));
  Put32(v, static_cast<uint32_t>(rate * 2));
  Put16(v, 2);
  Put16(v, 16);
  v.insert(v.end(), {'d', 'a', 't', 'a'});
  Put32(v, dataBytes);
  for (int16_t s : samples) Put16(v, s);
  return v;
}

}  // namespace wav_writer
