// engine_internal.h - what the engine's own files share with each other: the
// engine's state record and the texture upload. Not included outside engine/
// (and its tests).
#pragma once

#include "platform/gl.h"
#include <GL/glu.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/engine.h"

// The engine's one state record, defined in engine_display.cpp. InitEngine
// wipes the glyph table and the fog colour and makes the quadric once;
// OpenScreen sets the screen size; all of it is kept for the whole run.
struct EngineState {
  struct {
    int width, height;   // the size OpenScreen was given
    GLUquadric* quadric; // shared by every cylinder; null before InitEngine
    int presetMode;      // 0 ask "Fullscreen?", 1 a window, 2 the full screen
  } display;
  float fogColor[4];                // the last SetFogColor
  int glyphs[FontCount][FontCodes]; // glyph texture per font and code; 0 = none
};
extern EngineState Engine;

// ---- textures (engine_textures.cpp) ----
// Makes a texture and leaves it bound: clamped to its edges when `clamp` is
// non-zero, else repeating; its filters from `filter` and `pixels` uploaded
// (width x height texels of `format`, GL_RGB or GL_RGBA): 0 nearest, 1 linear,
// 2 linear with the whole mipmap chain, any other value neither filters nor an
// image. With null `pixels` the filters are set but nothing is uploaded.
// Returns the texture's name.
int CreateTexture(GLenum format, int width, int height, int clamp, int filter, const uint8_t* pixels);


// ---- sprites (engine_overlay.cpp) ----
// A run of sprites in one tint: BeginSprites sets the sprite state (alpha test
// above 0.1, texturing, the colour), SpriteQuad draws one texture's quad in it,
// EndSprites puts back what DrawSpriteEx leaves. A run draws exactly what the
// same sprites drawn one by one with DrawSpriteEx draw.
void BeginSprites(float r, float g, float b, float a);
void SpriteQuad(int texture, float x, float y, float w, float h);
void EndSprites();
