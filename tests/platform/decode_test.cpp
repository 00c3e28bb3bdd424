// BMP and WAV decoding from memory: every supported layout gives the same
// colours and samples, and cut, compressed or lying files are refused (or
// cut to what is there) without reading past their bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/little_endian.h"
#include "platform/platform.h"

namespace {

// Both helpers write in place and never grow the vector, so the caller must size it first so that
// the whole field fits at that offset. This one keeps only the low 16 bits of x.
void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) { WriteLE16(&v[at], static_cast<uint16_t>(x)); }
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) { WriteLE32(&v[at], x); }

// The test picture, 3 x 2, top row first: red, green, blue / white, black, grey.
const uint8_t Colours[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}, {128, 128, 128}};

// A BMP of the test picture with a 40-byte header (or the OS/2 12-byte one),
// the given bits per pixel, bottom-up unless topDown. Pictures of 8 bits or
// fewer index a colour table of the six colours; 16 and 32 bits use the
// given masks (compression "bit fields") or, when none, the defaults.
std::vector<uint8_t> Bmp(int bits, bool topDown = false, bool os2 = false, std::vector<uint32_t> masks = {}) {
  const int width = 3, height = 2;
  const uint32_t info = os2 ? 12 : 40;
  const uint32_t entry = os2 ? 3 : 4;
  const uint32_t tableBytes = bits <= 8 ? entry * (1u << bits) : 0;
  const uint32_t maskBytes = masks.empty() ? 0 : 12;
  // Rows are padded to a multiple of four bytes. At 24 bits, (72 + 31) / 32 * 4 gives 12 bytes: 9
  // of pixels and 3 of padding.
  const uint32_t stride = (width * bits + 31) / 32 * 4;
  const uint32_t offset = 14 + info + maskBytes + tableBytes;
  std::vector<uint8_t> b(offset + stride * height, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, offset);
  Put32(b, 14, info);
  if (os2) {
    Put16(b, 18, width);
    Put16(b, 20, height);
    Put16(b, 22, 1);
    Put16(b, 24, bits);
  } else {
    Put32(b, 18, width);
    // A negative height marks a top-down picture; -2 is stored as 0xFFFFFFFE.
    Put32(b, 22, topDown ? static_cast<uint32_t>(-height) : height);
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    Put32(b, 30, masks.empty() ? 0 : 3);
    // The masks follow the 40-byte header directly, at 14 + 40 = 54. There must be three of them,
    // to fill the 12 bytes reserved above, and they go only with this header, not the OS/2 one.
    for (size_t i = 0; i < masks.size(); i++) Put32(b, 54 + 4 * i, masks[i]);
  }
  const size_t table = 14 + info + maskBytes;
  // A 1-bit table has room for two entries, so the second bound stops after red and green. The
  // unused entries of larger tables stay zero.
  for (int i = 0; bits <= 8 && i < 6 && i < (1 << bits); i++) {
    b[table + entry * i] = Colours[i][2];
    b[table + entry * i + 1] = Colours[i][1];
    b[table + entry * i + 2] = Colours[i][0];
  }
  for (int y = 0; y < height; y++) {
    // Bottom-up files store the last row first, so picture row 0 lands one stride after the offset
    // and row 1 at the offset itself.
    size_t row = offset + stride * (topDown ? y : height - 1 - y);
    for (int x = 0; x < width; x++) {
      int k = y * width + x;
      const uint8_t* c = Colours[k];
      if (bits <= 8) {
        int index = bits == 1 ? (k == 3 || k == 5 ? 1 : 0) : k; // 1 bit: red and green only
        int perByte = 8 / bits;
        // The leftmost pixel takes the highest bits. At 4 bits, x = 0 is shifted by 4, x = 1 by 0,
        // and x = 2 starts the next byte. OR-ing the indices in relies on the buffer starting as
        // zeros.
        b[row + x / perByte] |= static_cast<uint8_t>(index << (8 - bits - bits * (x % perByte)));
      } else if (bits == 24) {
        b[row + 3 * x] = c[2];
        b[row + 3 * x + 1] = c[1];
        b[row + 3 * x + 2] = c[0];
      } else if (bits == 16) {
        // 5 bits a channel (the default layout, and the 5-6-5 masks with green doubled).
        uint32_t r = c[0] >> 3, g = c[1] >> 3, bl = c[2] >> 3;
        // Green gets its sixth bit by repeating its top bit, so full green 31 becomes 63 and not
        // 62, and still decodes to 255.
        Put16(b, row + 2 * x, masks.empty() ? (r << 10 | g << 5 | bl) : (r << 11 | (g << 1 | g >> 4) << 5 | bl));
      } else {
        // With masks, each channel sits one byte higher than in the default layout, so a decoder
        // that ignored them would get other colours. Only whether masks were given is looked at
        // here: the caller's values must match these shifts.
        Put32(b, row + 4 * x, masks.empty() ? (c[0] << 16 | c[1] << 8 | c[2]) : (c[0] << 24 | c[1] << 16 | c[2] << 8));
      }
    }
  }
  return b;
}

// The colours decoded; grey as given (16 bits keep 5 or 6 bits of its 128).
std::vector<uint8_t> Expected(int bits, std::vector<uint8_t> grey = {128, 128, 128}) {
  std::vector<uint8_t> rgb;
  for (int k = 0; k < 6; k++) {
    const uint8_t* c = bits == 1 ? Colours[k == 3 || k == 5 ? 1 : 0] : Colours[k];
    // The 1-bit picture has green in the grey pixel's place, so the replacement does not apply to
    // it.
    if (bits > 1 && k == 5) c = grey.data();
    rgb.insert(rgb.end(), c, c + 3);
  }
  return rgb;
}

TEST(DecodeBmp, EveryLayoutGivesTheSameColoursTopRowFirst) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<uint8_t> rgb;
  };
  // The 16-bit greys follow from scaling to 255 and rounding down. 128 is kept as 16 of 31, and 16
  // * 255 / 31 gives 131; six-bit green holds 33 of 63, and 33 * 255 / 63 gives 133.
  const Case cases[] = {
      {"1 bit", Bmp(1), Expected(1)},
      {"4 bits", Bmp(4), Expected(4)},
      {"8 bits", Bmp(8), Expected(8)},
      {"8 bits, OS/2 header", Bmp(8, false, true), Expected(8)},
      {"16 bits", Bmp(16), Expected(16, {131, 131, 131})},
      {"16 bits, 5-6-5 masks", Bmp(16, false, false, {0xF800, 0x07E0, 0x001F}), Expected(16, {131, 133, 131})},
      {"24 bits", Bmp(24), Expected(24)},
      {"24 bits top-down", Bmp(24, true), Expected(24)},
      {"24 bits, OS/2 header", Bmp(24, false, true), Expected(24)},
      {"32 bits", Bmp(32), Expected(32)},
      {"32 bits, masks", Bmp(32, false, false, {0xFF000000, 0xFF0000, 0xFF00}), Expected(32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p;
    ASSERT_TRUE(DecodeBmp(c.file.data(), c.file.size(), p));
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    EXPECT_EQ(p.rgb, c.rgb);
  }
}

TEST(DecodeBmp, BadFilesAreRefusedAndLeaveAnEmptyPicture) {
  std::vector<uint8_t> good = Bmp(24);
  // The byte lost is only padding of the last stored row, yet the file must still be refused.
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  std::vector<uint8_t> rle = Bmp(8);
  Put32(rle, 30, 1);
  std::vector<uint8_t> huge = Bmp(24); // 70,000 x 70,000 claimed in a few bytes
  // 70,000 * 70,000 is 4,900,000,000, which would wrap to 605,032,704 in 32 bits.
  Put32(huge, 18, 70000);
  Put32(huge, 22, 70000);
  std::vector<uint8_t> wide = Bmp(24);
  Put32(wide, 18, 0x7FFFFFFF);
  std::vector<uint8_t> zero = Bmp(24);
  Put32(zero, 18, 0);
  std::vector<uint8_t> bits = Bmp(24);
  Put16(bits, 28, 12);
  std::vector<uint8_t> offset = Bmp(24);
  // Adding the 24 bytes of pixels to this offset in 32 bits would wrap to 8, which looks like a
  // position inside the file.
  Put32(offset, 10, 0xFFFFFFF0);
  std::vector<uint8_t> notBmp = good;
  notBmp[0] = 'X';
  // The header-only case ends after 26 bytes, inside the 40-byte header that its size field
  // announces.
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"cut by a byte", cut},  {"run-length", rle},        {"huge", huge},
      {"wide", wide},          {"zero width", zero},       {"12 bits", bits},
      {"offset past the end", offset}, {"not BM", notBmp}, {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 26)},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    Picture p;
    // A width left over from before shows that a refusal resets the picture and does not merely
    // leave it untouched.
    p.width = 9;
    EXPECT_FALSE(DecodeBmp(file.data(), file.size(), p));
    EXPECT_EQ(p.width, 0);
    EXPECT_TRUE(p.rgb.empty());
  }
  Picture p;
  // The size given would be enough for the headers, so a length check alone does not catch the
  // null pointer.
  EXPECT_FALSE(DecodeBmp(nullptr, 100, p));
}

// A WAV of the given format whose data chunk holds the bytes given; the
// format chunk is the extensible one when extensible.
std::vector<uint8_t> Wav(uint16_t code, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data, bool extensible = false) {
  const uint32_t fmtBytes = extensible ? 40 : 16;
  // The layout is the 12-byte RIFF header, then the format chunk and the data chunk, each behind
  // an 8-byte chunk header.
  std::vector<uint8_t> w(12 + 8 + fmtBytes + 8 + data.size(), 0);
  std::copy_n("RIFF", 4, w.begin());
  // The RIFF size leaves out its own tag and size field, hence the 8 bytes less.
  Put32(w, 4, static_cast<uint32_t>(w.size() - 8));
  std::copy_n("WAVEfmt ", 8, w.begin() + 8);
  Put32(w, 16, fmtBytes);
  Put16(w, 20, extensible ? 0xFFFE : code);
  Put16(w, 22, channels);
  Put32(w, 24, rate);
  Put32(w, 28, rate * channels * bits / 8);
  Put16(w, 32, channels * bits / 8);
  Put16(w, 34, bits);
  // The extensible format moves the real code to byte 24 of the chunk's body, behind the 0xFFFE
  // marker at its start. The rest of that field stays zero, and the test expects the file to be
  // accepted so.
  if (extensible) Put16(w, 20 + 24, code);
  size_t at = 20 + fmtBytes;
  std::copy_n("data", 4, w.begin() + at);
  Put32(w, at + 4, static_cast<uint32_t>(data.size()));
  std::copy(data.begin(), data.end(), w.begin() + at + 8);
  return w;
}

std::vector<uint8_t> Le16s(std::vector<int> values) {
  std::vector<uint8_t> v;
  // The low byte goes first, so -2 becomes 0xFE, 0xFF.
  for (int x : values) v.insert(v.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8)});
  return v;
}

TEST(DecodeWav, EveryEncodingGivesMonoSixteenBitSamples) {
  std::vector<uint8_t> floats(12);
  WriteLE32(&floats[0], 0x3F000000); // 0.5
  WriteLE32(&floats[4], 0xC0000000); // -2, limited to -1
  // NaN compares false with everything, so it can slip through a limit made of plain comparisons,
  // and converting it to an integer is undefined.
  WriteLE32(&floats[8], 0x7FC00000); // NaN, taken as -1
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    int rate;
    std::vector<int16_t> samples;
  };
  // 8-bit samples are unsigned around 128, so 255 gives 127 * 256 = 32512. Wider integers keep
  // their top 16 bits. The stereo average of -5 and -6 rounds towards zero, to -5. Floats scale by
  // 32767: 0.5 gives 16383.
  const Case cases[] = {
      {"8 bits", Wav(1, 1, 11025, 8, {0, 128, 255}), 11025, {-32768, 0, 32512}},
      {"16 bits", Wav(1, 1, 22050, 16, Le16s({1000, -2, 32767})), 22050, {1000, -2, 32767}},
      {"16 bits stereo, averaged", Wav(1, 2, 44100, 16, Le16s({1000, 3000, -5, -6})), 44100, {2000, -5}},
      {"24 bits", Wav(1, 1, 48000, 24, {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF}), 48000, {0x1234, -1}},
      {"32 bits", Wav(1, 1, 8000, 32, {0, 0, 0x34, 0x12, 0, 0, 0, 0x80}), 8000, {0x1234, -32768}},
      {"float", Wav(3, 1, 8000, 32, floats), 8000, {16383, -32767, -32767}},
      {"extensible 16 bits", Wav(1, 1, 8000, 16, Le16s({7, 8}), true), 8000, {7, 8}},
      {"odd data byte dropped", Wav(1, 1, 8000, 16, {1, 0, 2}), 8000, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundClip clip;
    ASSERT_TRUE(DecodeWav(c.file.data(), c.file.size(), clip));
    EXPECT_EQ(clip.rate, c.rate);
    EXPECT_EQ(clip.samples, c.samples);
  }
}

TEST(DecodeWav, CutFilesPlayWhatIsThereAndBadOnesAreRefused) {
  // A data chunk claiming far more than the file holds plays what is there.
  std::vector<uint8_t> cut = Wav(1, 1, 8000, 16, Le16s({5, 6, 7}));
  // Byte 40 is the data chunk's size field. Added to the data's start at 44 in 32 bits, this claim
  // would wrap to 28.
  Put32(cut, 40, 0xFFFFFFF0);
  // Five data bytes remain, so the third sample is only half there and is dropped.
  cut.pop_back();
  SoundClip clip;
  ASSERT_TRUE(DecodeWav(cut.data(), cut.size(), clip));
  EXPECT_EQ(clip.samples, (std::vector<int16_t>{5, 6}));

  std::vector<uint8_t> noData = Wav(1, 1, 8000, 16, {});
  // Byte 36 holds the data chunk's tag; renaming it leaves a valid format chunk with no data to go
  // with it.
  std::copy_n("junk", 4, noData.begin() + 36);
  // Zero channels would make a frame zero bytes long, a division by zero for a decoder that counts
  // frames without checking.
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"12 bits", Wav(1, 1, 8000, 12, {1, 2, 3})},
      {"64-bit floats", Wav(3, 1, 8000, 64, std::vector<uint8_t>(8))},
      {"compressed", Wav(2, 1, 8000, 4, {1, 2})},
      {"no channels", Wav(1, 0, 8000, 16, {1, 2})},
      {"no rate", Wav(1, 1, 0, 16, {1, 2})},
      {"no data chunk", noData},
      {"not RIFF", std::vector<uint8_t>{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"empty", {}},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    // The clip is reused, so the first refusal must also clear the samples 5 and 6 decoded above.
    // The rate is set anew because each refusal is expected to zero it.
    clip.rate = 7;
    EXPECT_FALSE(DecodeWav(file.data(), file.size(), clip));
    EXPECT_EQ(clip.rate, 0);
    EXPECT_TRUE(clip.samples.empty());
  }
}

}  // namespace
