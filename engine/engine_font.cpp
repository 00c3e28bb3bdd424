// engine_font.cpp - the bitmap font: glyph textures cut from one in-memory BMP
// picture (320 x 48 pixels, 3 rows x 20 columns of 16 x 16 cells holding the
// codes 32..91), the glyph table, and text drawn as a row of tinted sprites.
//
// Depends on the platform's BMP decoder. Game thread only.
#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_internal.h"
#include "platform/little_endian.h"
#include "platform/platform.h"

namespace {

constexpr int PictureWidth = 320;
constexpr int PictureHeight = 48;
constexpr int CellSize = 16;
constexpr int CellColumns = 20;
constexpr int CellRows = 3;
constexpr int FirstCode = 32;
// A BMP file's length field sits at bytes 2..5 of its 14-byte file header. No
// font picture is anywhere near this long; a larger value means a broken header.
constexpr uint32_t MaxPictureBytes = 1u << 24;

}  // namespace

// The glyph table (Engine.glyphs) is zeroed by InitEngine and filled here.
int GlyphTexture(int font, int code) {
  return font >= 0 && font < FontCount && code >= 0 && code < FontCodes ? Engine.glyphs[font][code] : 0;
}

int TextureFromImage(const uint8_t* rgb, int width, int height, uint32_t keyColour, int scanMode, int filter,
                     int clamp) {
  (void)scanMode; // one scan order only: columns outside, rows inside
  if (!rgb || width <= 0 || height <= 0) return 0;
  uint8_t keyR = static_cast<uint8_t>(keyColour >> 16);
  uint8_t keyG = static_cast<uint8_t>(keyColour >> 8);
  uint8_t keyB = static_cast<uint8_t>(keyColour);
  std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4, 0);
  size_t out = 0;
  for (int x = 0; x < width; x++) {
    for (int y = 0; y < height; y++) {
      const uint8_t* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
      bool key = p[0] == keyR && p[1] == keyG && p[2] == keyB;
      texels[out++] = p[0];
      texels[out++] = p[1];
      texels[out++] = p[2];
      texels[out++] = key ? 0 : 255;
    }
  }
  // Each texture row is one picture column: rows of `height` texels, `width`
  // of them.
  return CreateTexture(GL_RGBA, height, width, clamp, filter, texels.data());
}

void CreateBitmapFont(int font, const void* bmpImage, size_t imageSize, int scanMode, int filter) {
  if (font < 0 || font >= FontCount || !bmpImage) return;
  Picture picture;
  if (!DecodeBmp(bmpImage, imageSize, picture)) return;
  if (picture.width != PictureWidth || picture.height != PictureHeight) return;
  std::vector<uint8_t> cell(CellSize * CellSize * 3);
  for (int row = 0; row < CellRows; row++) {
    for (int column = 0; column < CellColumns; column++) {
      for (int y = 0; y < CellSize; y++) {
        size_t from = (static_cast<size_t>(row * CellSize + y) * PictureWidth + column * CellSize) * 3;
        std::memcpy(&cell[static_cast<size_t>(y) * CellSize * 3], &picture.rgb[from], CellSize * 3);
      }
      int k = row * CellColumns + column;
      Engine.glyphs[font][FirstCode + k] = TextureFromImage(cell.data(), CellSize, CellSize, 0x000000, scanMode, filter, 1);
    }
  }
}

void CreateBitmapFont(int font, const void* bmpImage, int scanMode, int filter) {
  if (!bmpImage) return;
  // The image carries its own length in its file header; read the header one
  // byte at a time so that a picture that is not a BMP stops at its first byte.
  const auto* bytes = static_cast<const uint8_t*>(bmpImage);
  if (bytes[0] != 'B' || bytes[1] != 'M') return;
  uint32_t size = ReadLE32(bytes + 2);
  if (size < 14 || size > MaxPictureBytes) return;
  CreateBitmapFont(font, bmpImage, static_cast<size_t>(size), scanMode, filter);
}

// Character i (counted from 1) sits at x + i * glyphWidth + 1: one glyph width
// plus a pixel right of x, then at a pitch of exactly glyphWidth. A code with no
// glyph draws as a solid quad in the text colour. The glyphs are one run of
// sprites: the sprite state is set once for the line, not once per glyph (the
// same pixels as a sprite per glyph, with far less work for the GL).
void DrawText(int font, const char* text, int x, int y, int glyphWidth, int glyphHeight, float r, float g, float b,
              float a) {
  if (!text) return;
  size_t length = std::strlen(text);
  if (length == 0) return;
  BeginSprites(r, g, b, a);
  for (size_t i = 1; i <= length; i++) {
    int c = static_cast<unsigned char>(text[i - 1]);
    int texture = GlyphTexture(font, c);
    long long left = static_cast<long long>(x) + static_cast<long long>(i) * glyphWidth + 1;
    SpriteQuad(texture, static_cast<float>(left), static_cast<float>(y), static_cast<float>(glyphWidth),
               static_cast<float>(glyphHeight));
  }
  EndSprites();
}
