// bmp.cpp - decoding BMP pictures held in memory, without any system library:
// the OS/2 and Windows headers, 1, 4 and 8 bits with a colour table, 16 and
// 32 bits (plain or with bit-field masks) and 24 bits, rows bottom-up or
// top-down. Compressed (run-length) pictures are refused.
#include "platform/little_endian.h"
#include "platform/services.h"

namespace {

// Largest picture decoded, in pixels: far above any picture of ours, far below
// what a few header bytes could otherwise make the decoder allocate.
constexpr uint64_t MaxBmpPixels = 1u << 24;

constexpr uint32_t CompressionNone = 0;
constexpr uint32_t CompressionBitFields = 3;

// One channel of a packed pixel, by its mask, scaled to 0..255.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) shift++;
  uint32_t max = mask >> shift;
  return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

bool DecodeBmp(const void* data, size_t size, Picture& out) {
  out = Picture{};
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (!bytes || size < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint32_t pixelOffset = ReadLE32(bytes + 10);
  const uint32_t infoSize = ReadLE32(bytes + 14);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = CompressionNone, colours = 0;
  size_t paletteAt = 0, paletteEntry = 4;
  uint32_t masks[3] = {0, 0, 0};
  if (infoSize == 12) {
    width = ReadLE16(bytes + 18);
    height = static_cast<int16_t>(ReadLE16(bytes + 20));
    bits = ReadLE16(bytes + 24);
    paletteAt = 14 + 12;
    paletteEntry = 3;
  } else if (infoSize >= 40 && size >= 54) {
    width = ReadLES32(bytes + 18);
    height = ReadLES32(bytes + 22);
    bits = ReadLE16(bytes + 28);
    compression = ReadLE32(bytes + 30);
    colours = ReadLE32(bytes + 46);
    paletteAt = 14 + infoSize;
    if (compression == CompressionBitFields) {
      // The masks follow a 40-byte header and are part of any longer one.
      size_t at = 14 + 40;
      if (at + 12 > size) return false;
      for (int i = 0; i < 3; i++) masks[i] = ReadLE32(bytes + at + 4 * i);
      if (infoSize == 40) paletteAt += 12;
    }
  } else {
    return false;
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0) return false;
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > MaxBmpPixels) return false;
  if (compression != CompressionNone &&
      !(compression == CompressionBitFields && (bits == 16 || bits == 32)))
    return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (compression == CompressionNone && bits == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  if (compression == CompressionNone && bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;

  // The colour table of a picture with 8 bits or fewer.
  std::vector<uint8_t> palette; // r, g, b per entry
  if (bits <= 8) {
    uint32_t entries = colours == 0 || colours > (1u << bits) ? (1u << bits) : colours;
    if (paletteAt + static_cast<size_t>(entries) * paletteEntry > size) {
      // A short table is cut to the entries present.
      entries = paletteAt < size ? static_cast<uint32_t>((size - paletteAt) / paletteEntry) : 0;
    }
    for (uint32_t i = 0; i < entries; i++) {
      const uint8_t* e = bytes + paletteAt + i * paletteEntry;
      palette.insert(palette.end(), {e[2], e[1], e[0]});
    }
  }

  const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  if (pixelOffset > size || stride * static_cast<uint64_t>(height) > size - pixelOffset) return false;

  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int64_t row = 0; row < height; row++) {
    const uint8_t* src = bytes + pixelOffset + (topDown ? row : height - 1 - row) * stride;
    uint8_t* dst = &out.rgb[static_cast<size_t>(row) * static_cast<size_t>(width) * 3];
    for (int64_t x = 0; x < width; x++, dst += 3) {
      if (bits <= 8) {
        const uint32_t perByte = 8 / bits;
        const uint32_t shift = 8 - bits - bits * static_cast<uint32_t>(x % perByte);
        const size_t index = (src[x / perByte] >> shift) & ((1u << bits) - 1);
        if (index * 3 + 2 < palette.size()) {
          dst[0] = palette[index * 3];
          dst[1] = palette[index * 3 + 1];
          dst[2] = palette[index * 3 + 2];
        } else {
          dst[0] = dst[1] = dst[2] = 0;
        }
      } else if (bits == 24) {
        const uint8_t* p = src + x * 3;
        dst[0] = p[2];
        dst[1] = p[1];
        dst[2] = p[0];
      } else {
        const uint32_t pixel = bits == 16 ? ReadLE16(src + x * 2) : ReadLE32(src + x * 4);
        dst[0] = Channel(pixel, masks[0]);
        dst[1] = Channel(pixel, masks[1]);
        dst[2] = Channel(pixel, masks[2]);
      }
    }
  }
  return true;
}
