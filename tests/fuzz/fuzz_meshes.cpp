// fuzz_meshes.cpp - a mesh file from the input compiled into a display list
// (LoadMeshList) and kept as a block (LoadMeshData), both drawn at a scale the
// game uses or an odd one. Any bytes, including NaN and infinite floats and a
// tail shorter than a triangle, must draw without a crash or a GL error.
//
// Input: 1 byte (scale choice), then the ".zkm" file.
#include <cstdlib>

#include "fuzz_common.h"

namespace {

std::string MeshPath;
constexpr float Scales[] = {1.0f, 1.7f, 0.5f, 0.0f, -1.0f, 1e30f};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  OpenFuzzWindow();
  MeshPath = ScratchPath("mesh.zkm");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputReader in{data, size};
  float scale = Scales[in.U8() % (sizeof Scales / sizeof Scales[0])];
  WriteScratch(MeshPath, in.Rest(), in.RestSize());

  int list = LoadMeshList(MeshPath.c_str(), scale);
  const void* block = LoadMeshData(MeshPath.c_str());
  if (list == 0 || block == nullptr) {
    std::fprintf(stderr, "fuzz: an existing mesh file gave no list or block\n");
    std::abort();
  }
  Begin3D(800, 600, 300.0f, 45.0f);
  ResetMatrix();
  Translate(0.0f, 0.0f, -10.0f);
  DrawList(list, 0.0f, 0.0f, 0.0f, 10.0f, 20.0f, 30.0f);
  DrawMeshData(block, scale);
  RequireNoGlError("loading and drawing a mesh");
  glDeleteLists(static_cast<GLuint>(list), 1);
  // Blocks live for the whole run in the game; here each input frees its own.
  std::free(const_cast<void*>(block));
  return 0;
}
