// fuzz_textures.cpp - a texture file from the input loaded with LoadTexture or
// LoadTextureAlpha at an edge length, wrap mode and filter the game uses (and a
// few it does not), then drawn as a sprite.
//
// Input: 3 bytes (edge length choice, alpha and clamp bits, filter), then the
// ".zkt" file.
#include "fuzz_common.h"

namespace {

std::string TexturePath;
// The catalogue's edge lengths, and sizes no picture of ours has.
constexpr int Sizes[] = {64, 128, 256, 512, 1024, 0, 1, 2, 3, 5, 17, 100, -1, -128};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  OpenFuzzWindow();
  TexturePath = ScratchPath("texture.zkt");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputReader in{data, size};
  int edge = Sizes[in.U8() % (sizeof Sizes / sizeof Sizes[0])];
  uint8_t bits = in.U8();
  int filter = static_cast<int8_t>(in.U8()) % 5; // -4..4: 0..2 are the real ones
  WriteScratch(TexturePath, in.Rest(), in.RestSize());
  int texture = (bits & 1) ? LoadTextureAlpha(TexturePath.c_str(), edge, bits & 2, filter)
                           : LoadTexture(TexturePath.c_str(), edge, bits & 2, filter);
  if (texture == 0) {
    std::fprintf(stderr, "fuzz: an existing texture file gave no texture\n");
    std::abort();
  }
  Begin2D(800, 600);
  DrawSprite(texture, 10, 10, 100, 100);
  RequireNoGlError("loading and drawing a texture");
  GLuint name = static_cast<GLuint>(texture);
  glDeleteTextures(1, &name);
  return 0;
}
