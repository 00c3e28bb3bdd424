// wav.cpp - decoding RIFF/WAVE sound files held in memory, without any
// system library. Every chunk length is checked against the bytes that are
// really there before anything is allocated, so a few bytes claiming
// gigabytes cost nothing.
#include <cstring>

#include "platform/little_endian.h"
#include "platform/services.h"

namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;

struct WavFormat {
  uint16_t code = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
};

// One sample of any supported encoding as a signed 16-bit value.
int SampleAt(const uint8_t* p, const WavFormat& f) {
  if (f.code == FormatFloat) {
    float v = ReadLEFloat(p);
    if (!(v > -1.0f)) v = -1.0f; // NaN counts as silence's lowest edge
    if (v > 1.0f) v = 1.0f;
    return static_cast<int>(v * 32767.0f);
  }
  switch (f.bits) {
    case 8: return (static_cast<int>(p[0]) - 128) * 256;
    case 16: return static_cast<int16_t>(ReadLE16(p));
    case 24: return static_cast<int16_t>(ReadLE16(p + 1));
    default: return static_cast<int16_t>(ReadLE16(p + 2)); // 32
  }
}

bool Supported(const WavFormat& f) {
  if (f.channels == 0 || f.rate == 0 || f.rate > 1000000) return false;
  if (f.code == FormatFloat) return f.bits == 32;
  return f.code == FormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
}

}  // namespace

bool DecodeWav(const void* data, size_t size, SoundClip& out) {
  out = SoundClip{};
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (!bytes) return false;
  // Chunks follow the 12-byte RIFF header, or the 4-byte "WAVE" form type of
  // a file without one.
  size_t at = 0;
  if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0) at = 12;
  else if (size >= 4 && std::memcmp(bytes, "WAVE", 4) == 0) at = 4;
  else return false;

  WavFormat format;
  bool haveFormat = false;
  const uint8_t* samples = nullptr;
  size_t sampleBytes = 0;
  while (at + 8 <= size) {
    const uint8_t* chunk = bytes + at;
    uint64_t length = ReadLE32(chunk + 4);
    const uint64_t room = size - at - 8;
    if (length > room) length = room; // a cut file plays what is there
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
      format.code = ReadLE16(body);
      format.channels = ReadLE16(body + 2);
      format.rate = ReadLE32(body + 4);
      format.bits = ReadLE16(body + 14);
      // The extensible header names the real encoding in its sub-format's
      // first two bytes.
      if (format.code == FormatExtensible && length >= 26) format.code = ReadLE16(body + 24);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !samples) {
      samples = body;
      sampleBytes = static_cast<size_t>(length);
    }
    at += 8 + static_cast<size_t>(length) + static_cast<size_t>(length & 1);
  }
  if (!haveFormat || !samples || !Supported(format)) return false;

  const size_t sampleSize = format.bits / 8;
  const size_t frameSize = sampleSize * format.channels;
  const size_t frames = sampleBytes / frameSize;
  out.rate = static_cast<int>(format.rate);
  out.samples.resize(frames);
  for (size_t i = 0; i < frames; i++) {
    // Several channels are mixed down to one by their average.
    long sum = 0;
    const uint8_t* frame = samples + i * frameSize;
    for (size_t c = 0; c < format.channels; c++) sum += SampleAt(frame + c * sampleSize, format);
    out.samples[i] = static_cast<int16_t>(sum / static_cast<long>(format.channels));
  }
  return true;
}
