// engine_transforms.cpp - the modelview transforms, degree sine and cosine,
// linear fog and the ready-made primitives (GLU cylinder, textured cube,
// immediate-mode quads).
//
// Angles are float degrees, counter-clockwise looking down the axis towards
// the origin. The matrix operations act on the current matrix, the modelview
// matrix after any projection switch. Game thread only.
#include <cmath>

#include "engine/engine.h"
#include "engine/engine_internal.h"

void ResetMatrix() { glLoadIdentity(); }
void RotateX(float angle) { glRotatef(angle, 1, 0, 0); }
void RotateY(float angle) { glRotatef(angle, 0, 1, 0); }
void RotateZ(float angle) { glRotatef(angle, 0, 0, 1); }
void Translate(float x, float y, float z) { glTranslatef(x, y, z); }
void PushMatrix() { glPushMatrix(); }
void PopMatrix() { glPopMatrix(); }

// pi / 180 rounded to single precision; the product and the function are taken
// in extended precision and the result rounded to float, so CosDeg(90) is a
// tiny non-zero value.
static const float DegreesToRadians = 0.017453292f;

float CosDeg(float angle) {
  long double radians = static_cast<long double>(angle) * static_cast<long double>(DegreesToRadians);
  return static_cast<float>(std::cos(radians));
}

float SinDeg(float angle) {
  long double radians = static_cast<long double>(angle) * static_cast<long double>(DegreesToRadians);
  return static_cast<float>(std::sin(radians));
}

// Colour, density and hint stay as they are.
void EnableFog(float start, float end) {
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, start);
  glFogf(GL_FOG_END, end);
}

void SetFogColor(float r, float g, float b, float a) {
  Engine.fogColor[0] = r;
  Engine.fogColor[1] = g;
  Engine.fogColor[2] = b;
  Engine.fogColor[3] = a;
  glFogfv(GL_FOG_COLOR, Engine.fogColor);
}

void DisableFog() { glDisable(GL_FOG); }

// Rounds a slice or stack count to the nearest integer, halves to even; a
// value that is not a number or out of range counts as 0 (GLU then draws
// nothing).
static GLint RoundCount(float value) {
  if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
  return static_cast<GLint>(std::nearbyint(value));
}

// Stands on the z axis from z = 0 to z = height, texture coordinates around
// and along it; the caller binds the texture first.
void DrawCylinder(double baseRadius, double topRadius, float height, float slices, float stacks) {
  GLUquadric* quadric = Engine.display.quadric;
  if (!quadric) return;
  gluCylinder(quadric, baseRadius, topRadius, static_cast<double>(height), RoundCount(slices), RoundCount(stacks));
}

// Six quads, each a normal and four corners (texture coordinate, then
// position), every face counter-clockwise seen from outside.
void DrawCube(float x, float y, float z, float half) {
  const float l = x - half, r = x + half; // left, right
  const float d = y - half, u = y + half; // down, up
  const float b = z - half, f = z + half; // back, front
  glBegin(GL_QUADS);
  // front
  glNormal3f(0, 0, 1);
  glTexCoord2f(0, 0); glVertex3f(l, d, f);
  glTexCoord2f(1, 0); glVertex3f(r, d, f);
  glTexCoord2f(1, 1); glVertex3f(r, u, f);
  glTexCoord2f(0, 1); glVertex3f(l, u, f);
  // back
  glNormal3f(0, 0, -1);
  glTexCoord2f(1, 0); glVertex3f(l, d, b);
  glTexCoord2f(1, 1); glVertex3f(l, u, b);
  glTexCoord2f(0, 1); glVertex3f(r, u, b);
  glTexCoord2f(0, 0); glVertex3f(r, d, b);
  // top
  glNormal3f(0, 1, 0);
  glTexCoord2f(0, 1); glVertex3f(l, u, b);
  glTexCoord2f(0, 0); glVertex3f(l, u, f);
  glTexCoord2f(1, 0); glVertex3f(r, u, f);
  glTexCoord2f(1, 1); glVertex3f(r, u, b);
  // bottom
  glNormal3f(0, -1, 0);
  glTexCoord2f(1, 1); glVertex3f(l, d, b);
  glTexCoord2f(0, 1); glVertex3f(r, d, b);
  glTexCoord2f(0, 0); glVertex3f(r, d, f);
  glTexCoord2f(1, 0); glVertex3f(l, d, f);
  // right
  glNormal3f(1, 0, 0);
  glTexCoord2f(1, 0); glVertex3f(r, d, b);
  glTexCoord2f(1, 1); glVertex3f(r, u, b);
  glTexCoord2f(0, 1); glVertex3f(r, u, f);
  glTexCoord2f(0, 0); glVertex3f(r, d, f);
  // left
  glNormal3f(-1, 0, 0);
  glTexCoord2f(0, 0); glVertex3f(l, d, b);
  glTexCoord2f(1, 0); glVertex3f(l, d, f);
  glTexCoord2f(1, 1); glVertex3f(l, u, f);
  glTexCoord2f(0, 1); glVertex3f(l, u, b);
  glEnd();
}

void SetDepthWrite(int on) { glDepthMask(on ? GL_TRUE : GL_FALSE); }

void SetDrawColor(float r, float g, float b, float a) { glColor4f(r, g, b, a); }

void BeginQuads() { glBegin(GL_QUADS); }
void TexCoord(float s, float t) { glTexCoord2f(s, t); }
void Vertex(float x, float y, float z) { glVertex3f(x, y, z); }
void EndPrimitive() { glEnd(); }

void DrawGroundQuad(float half, float y) {
  BeginQuads();
  TexCoord(1, 0);
  Vertex(-half, y, -half);
  TexCoord(0, 0);
  Vertex(-half, y, half);
  TexCoord(0, 1);
  Vertex(half, y, half);
  TexCoord(1, 1);
  Vertex(half, y, -half);
  EndPrimitive();
}

// Every corner beyond the same clip plane puts the whole convex quad beyond
// it. The corners are tested a hundredth of their w beyond the plane, far more
// than the rounding of this product differs from the GL's own.
int GroundQuadIsOutsideView(float half, float y) {
  GLfloat m[16], p[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  const float corners[4][2] = {{-half, -half}, {-half, half}, {half, half}, {half, -half}};
  unsigned outside = 0x3f; // one bit per plane: left, right, bottom, top, near, far
  for (const auto& c : corners) {
    float eye[4], clip[4];
    for (int r = 0; r < 4; r++) eye[r] = m[r] * c[0] + m[4 + r] * y + m[8 + r] * c[1] + m[12 + r];
    for (int r = 0; r < 4; r++) clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
    float w = clip[3], margin = 0.01f * std::fabs(w);
    unsigned beyond = 0;
    if (clip[0] < -w - margin) beyond |= 1;
    if (clip[0] > w + margin) beyond |= 2;
    if (clip[1] < -w - margin) beyond |= 4;
    if (clip[1] > w + margin) beyond |= 8;
    if (clip[2] < -w - margin) beyond |= 16;
    if (clip[2] > w + margin) beyond |= 32;
    outside &= beyond;
    if (!outside) return 0;
  }
  return 1;
}
