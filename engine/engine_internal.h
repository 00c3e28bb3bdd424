// engine_internal.h - what the engine's own files share with each other: the
// texture upload and the start-up resets. Not included
// outside engine/.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstddef>
#include <cstdint>
#include <vector>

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
