// engine_overlay.cpp - 2D overlay drawing in window pixels (origin top-left,
// y downwards, after Begin2D): sprites, tinted sprites, rectangles, plain
// quads and the point-in-rectangle test for mouse hits.
//
// Sprites show their texture transposed: t runs left to right, s top to
// bottom, which is why sprite pictures are stored column by column. Each
// sprite puts back the overlay state it changed: colour white, texturing off,
// texture 0 bound, alpha test off. Game thread only.
#include "engine/engine.h"
#include "engine/engine_internal.h"
#include "platform/wrapping.h"

void BeginSprites(float r, float g, float b, float a) {
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.1f);
  glEnable(GL_TEXTURE_2D);
  glColor4f(r, g, b, a);
}

void SpriteQuad(int texture, float x, float y, float w, float h) {
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(x, y);
  glTexCoord2f(0, 1);
  glVertex2f(x + w, y);
  glTexCoord2f(1, 1);
  glVertex2f(x + w, y + h);
  glTexCoord2f(1, 0);
  glVertex2f(x, y + h);
  glEnd();
}

void EndSprites() {
  glColor4f(1, 1, 1, 1);
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_ALPHA_TEST);
}

void DrawSpriteEx(int texture, float x, float y, float w, float h, float r, float g, float b, float a) {
  BeginSprites(r, g, b, a);
  SpriteQuad(texture, x, y, w, h);
  EndSprites();
}

void DrawSprite(int texture, float x, float y, float w, float h) {
  DrawSpriteEx(texture, x, y, w, h, 1, 1, 1, 1);
}

// Texturing, alpha test and blending are left as they are.
void DrawRect(int x1, int y1, int x2, int y2, float r, float g, float b, float a) {
  glColor4f(r, g, b, a);
  glBegin(GL_QUADS);
  glVertex2i(x1, y1);
  glVertex2i(x2, y1);
  glVertex2i(x2, y2);
  glVertex2i(x1, y2);
  glEnd();
  glColor4f(1, 1, 1, 1);
}

// The current colour, no texture coordinates, no state change. The corner sums
// wrap explicitly instead of overflowing.
void DrawQuad2D(int x, int y, int w, int h) {
  int right = AddWrapping(x, w), bottom = AddWrapping(y, h);
  glBegin(GL_QUADS);
  glVertex2i(x, y);
  glVertex2i(right, y);
  glVertex2i(right, bottom);
  glVertex2i(x, bottom);
  glEnd();
}

// Both edges count as inside. Compared in 64 bits so that x + w cannot wrap.
int PointInRect(int x, int y, int w, int h, int px, int py) {
  long long right = static_cast<long long>(x) + w;
  long long bottom = static_cast<long long>(y) + h;
  return x <= px && px <= right && y <= py && py <= bottom ? 1 : 0;
}
