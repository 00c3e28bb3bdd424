// engine_meshes.cpp - mesh files (".zkm": headerless triangles of three
// vertices, each 8 little-endian 32-bit floats: normal x y z, t, s, position
// x y z) compiled into display lists or kept as raw blocks for immediate mode.
//
// Neither form holds a texture or a colour; the caller binds the texture and
// the current colour applies. Game thread only.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/engine.h"
#include "engine/engine_internal.h"
#include "platform/little_endian.h"
#include "platform/platform.h"

namespace {

constexpr size_t VertexBytes = 32;
constexpr size_t TriangleBytes = 3 * VertexBytes;
// The mesh block stores the file length as a 32-bit signed integer.
constexpr size_t MaxMeshBytes = 0x7fffffff;

// Sends one vertex: the fourth float is t and the fifth s, so s goes first;
// positions are scaled in single precision, normals sent as stored.
void SendVertex(const uint8_t* v, float scale) {
  glNormal3f(ReadLEFloat(v), ReadLEFloat(v + 4), ReadLEFloat(v + 8));
  glTexCoord2f(ReadLEFloat(v + 16), ReadLEFloat(v + 12));
  float x = scale * ReadLEFloat(v + 20);
  float y = scale * ReadLEFloat(v + 24);
  float z = scale * ReadLEFloat(v + 28);
  glVertex3f(x, y, z);
}

// Sends every whole triangle of the bytes in file order; a tail shorter than a
// triangle is ignored.
void SendTriangles(const uint8_t* bytes, size_t length, float scale) {
  size_t triangles = length / TriangleBytes;
  for (size_t t = 0; t < triangles; t++)
    for (size_t k = 0; k < 3; k++) SendVertex(bytes + t * TriangleBytes + k * VertexBytes, scale);
}

}  // namespace

int LoadMeshList(const char* path, float scale) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(path, MaxMeshBytes, bytes) != 0) return 0;
  GLuint list = glGenLists(1);
  if (list == 0) return 0;
  glNewList(list, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  SendTriangles(bytes.data(), bytes.size(), scale);
  glEnd();
  glEndList();
  return static_cast<int>(list);
}

// The model turns about its own z axis first, then y, then x, and then moves to
// (x, y, z); the caller's matrix is the same afterwards.
void DrawList(int list, float x, float y, float z, float rx, float ry, float rz) {
  glPushMatrix();
  glTranslatef(x, y, z);
  glRotatef(rx, 1, 0, 0);
  glRotatef(ry, 0, 1, 0);
  glRotatef(rz, 0, 0, 1);
  // No list has the name 0 (a mesh that failed to load); calling it would only
  // raise a GL error.
  if (list != 0) glCallList(static_cast<GLuint>(list));
  glPopMatrix();
}

// The block is the 32-bit length followed by the file's bytes; it lives for the
// rest of the run.
const void* LoadMeshData(const char* path) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(path, MaxMeshBytes, bytes) != 0) return nullptr;
  auto* block = static_cast<uint8_t*>(std::calloc(bytes.size() + 4, 1));
  if (!block) return nullptr;
  int32_t n = static_cast<int32_t>(bytes.size());
  std::memcpy(block, &n, 4);
  if (!bytes.empty()) std::memcpy(block + 4, bytes.data(), bytes.size());
  return block;
}

void DrawMeshData(const void* block, float scale) {
  if (!block) return;
  const auto* bytes = static_cast<const uint8_t*>(block);
  int32_t n;
  std::memcpy(&n, bytes, 4);
  if (n < 0) n = 0;
  glBegin(GL_TRIANGLES);
  SendTriangles(bytes + 4, static_cast<size_t>(n), scale);
  glEnd();
}
