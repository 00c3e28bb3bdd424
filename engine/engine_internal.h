// engine_internal.h - what the engine's own files share with each other: the
// whole-file reader, the texture upload and the start-up resets. Not included
// outside engine/.
#pragma once

#include "platform/gl.h"
#include <GL/glu.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// ---- files (engine_files.cpp) ----
// Reads at most `limit` bytes of a regular file into `bytes` with one read and
// stores the file's full length in `length`. Returns false when the path is not
// a regular file that can be opened for reading. The buffer is zero-filled, so
// a read that comes up short leaves zeros, never stale memory.
bool ReadEngineFile(const char* path, size_t limit, std::vector<uint8_t>& bytes, uint64_t& length);

// ---- textures (engine_textures.cpp) ----
// Sets the filters of the bound texture from `filter` and uploads `pixels`
// (width x height texels of `format`, GL_RGB or GL_RGBA): 0 nearest, 1 linear,
// 2 linear with the whole mipmap chain, any other value neither filters nor an
// image. With null `pixels` the filters are set but nothing is uploaded.
void UploadTexture(GLenum format, int width, int height, int filter, const uint8_t* pixels);

// ---- display (engine_display.cpp) ----
// The shared quadric for cylinders, created by InitEngine (null before).
GLUquadric* EngineQuadric();

// ---- font (engine_font.cpp) ----
void ResetGlyphTable();

// ---- transforms (engine_transforms.cpp) ----
void ResetFogColor();
