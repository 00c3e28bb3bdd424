// engine_textures.cpp - texture files (".zkt": headerless square raw RGB or
// RGBA pixels, rows one after another) and binding textures for 3D drawing.
//
// The caller states the edge length and the pixel format; the file carries
// neither. Textures live until the GL context goes. Game thread only.
#include "engine/engine.h"
#include "engine/engine_internal.h"
#include "platform/platform.h"

int CreateTexture(GLenum format, int width, int height, int clamp, int filter, const uint8_t* pixels) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Rows are tightly packed: with the default alignment of 4 an RGB picture
  // whose rows are not a multiple of 4 bytes long would be read past its end.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  switch (filter) {
    case 0:
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      if (pixels) glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
      break;
    case 1:
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      if (pixels) glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
      break;
    case 2:
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      // The whole chain is built here, once, never at draw time.
      if (pixels) gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(format), width, height, format, GL_UNSIGNED_BYTE, pixels);
      break;
    default:
      // Any other filter: the texture keeps its name and wrap modes, no image.
      break;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  return static_cast<int>(name);
}

// Shared by both loaders; they differ in the pixel format only.
static int LoadTextureFile(const char* path, int size, int clamp, int filter, GLenum format, int bytesPerPixel) {
  // A size the GL cannot hold gets no image (and no buffer of that size).
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  bool uploads = filter >= 0 && filter <= 2 && size > 0 && size <= maxSize;
  size_t needed = uploads ? static_cast<size_t>(size) * static_cast<size_t>(size) * bytesPerPixel : 0;

  // Only the first size x size pixels matter: a longer file has its surplus
  // ignored, a shorter one is padded with zero bytes so that the upload never
  // reads past the file's data.
  std::vector<uint8_t> pixels;
  if (ReadWholeFile(path, needed, pixels, ReadPrefix) != 0) return 0;
  if (uploads) pixels.resize(needed, 0);

  return CreateTexture(format, size, size, clamp, filter, uploads ? pixels.data() : nullptr);
}

int LoadTexture(const char* path, int size, int clamp, int filter) {
  return LoadTextureFile(path, size, clamp, filter, GL_RGB, 3);
}

int LoadTextureAlpha(const char* path, int size, int clamp, int filter) {
  return LoadTextureFile(path, size, clamp, filter, GL_RGBA, 4);
}

// Texture 0 ends textured drawing: texturing stays on, but the default texture
// has no image, so geometry shows its plain colour.
void BindTexture(int texture) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
}
