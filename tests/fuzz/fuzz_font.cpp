// fuzz_font.cpp - a font picture from the input decoded (DecodeBmp) and cut
// into a font (CreateBitmapFont, both forms), then text drawn with it. A
// picture that does not decode, or has another size, must leave the font as it
// was; one that does gives 60 glyphs.
//
// Input: the BMP file image itself.
#include <vector>

#include "engine/engine_internal.h"
#include "fuzz_common.h"

namespace {

constexpr int FuzzFont = 5;

void DeleteGlyphs() {
  for (int code = 0; code < FontCodes; code++) {
    GLuint name = static_cast<GLuint>(Engine.glyphs[FuzzFont][code]);
    if (name) glDeleteTextures(1, &name);
    Engine.glyphs[FuzzFont][code] = 0;
  }
}

int GlyphCount() {
  int count = 0;
  for (int code = 0; code < FontCodes; code++) count += Engine.glyphs[FuzzFont][code] != 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  OpenFuzzWindow();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Picture picture;
  bool decoded = DecodeBmp(data, size, picture);
  if (decoded && (picture.width <= 0 || picture.height <= 0 ||
                  picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3)) {
    std::fprintf(stderr, "fuzz: decoded picture %d x %d with %zu bytes\n", picture.width, picture.height,
                 picture.rgb.size());
    std::abort();
  }
  if (!decoded && (picture.width != 0 || !picture.rgb.empty())) std::abort();
  bool fontSized = decoded && picture.width == 320 && picture.height == 48;

  CreateBitmapFont(FuzzFont, data, size, 0, 1);
  int glyphs = GlyphCount();
  if (glyphs != (fontSized ? 60 : 0)) {
    std::fprintf(stderr, "fuzz: %d glyphs from a %s picture\n", glyphs, fontSized ? "font-sized" : "refused");
    std::abort();
  }
  Begin2D(800, 600);
  DrawText(FuzzFont, "DASHLINGS 0123", 10, 10, 20, 35, 1.0f, 1.0f, 1.0f, 1.0f);
  RequireNoGlError("cutting a font and drawing text");
  DeleteGlyphs();

  // The form without a length reads it from the file header, so it is only
  // given images whose header does not claim more bytes than there are.
  if (size >= 6) {
    uint32_t claimed = data[2] | data[3] << 8 | data[4] << 16 | static_cast<uint32_t>(data[5]) << 24;
    if (claimed <= size) {
      std::vector<uint8_t> exact(data, data + size);
      CreateBitmapFont(FuzzFont, exact.data(), 0, 1);
      RequireNoGlError("cutting a font from an image with its own length");
      DeleteGlyphs();
    }
  }
  return 0;
}
