// fuzz_common.h - what the fuzz targets share: the game's real window with its
// GL context, a scratch file for inputs that the game reads through a path,
// and a reader that takes parameters from the front of an input.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "engine/engine.h"
#include "platform/platform.h"

// Opens the 800 x 600 window once per process (the "Fullscreen?" question
// answered No by a script), as the game's start-up does.
inline void OpenFuzzWindow() {
  static bool opened = false;
  if (opened) return;
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "disk", 1);
  if (!std::getenv("SDL_DISKAUDIOFILE")) setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  static char program[] = "dashlings_fuzz";
  static char* argv[] = {program, nullptr};
  InitPlatform(1, argv);
  LoadInputScript("answer no\n");
  InitEngine();
  OpenScreen(800, 600, 32, "Dashlings fuzz");
  if (!GameWindowExists()) {
    std::fprintf(stderr, "fuzz: no window (is a display running?)\n");
    std::abort();
  }
  opened = true;
}

// A GL error after an operation is a finding: the game never expects one.
inline void RequireNoGlError(const char* what) {
  GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    std::fprintf(stderr, "fuzz: GL error 0x%x after %s\n", error, what);
    std::abort();
  }
}

// A file of this process in memory-backed storage when there is some (so that
// writing it for every input costs little), else in the temporary folder.
inline std::string ScratchPath(const char* name) {
  const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  return std::string(folder) + "/dash_fuzz_" + std::to_string(getpid()) + "_" + name;
}

inline void WriteScratch(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  if (std::fclose(file) != 0) std::abort();
}

// Takes little-endian values from the front of an input; past its end every
// value reads 0.
struct InputReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= static_cast<uint32_t>(U8()) << (8 * i);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint8_t U8() { return at < size ? data[at++] : 0; }
  const uint8_t* Rest() const { return data + (at < size ? at : size); }
  size_t RestSize() const { return at < size ? size - at : 0; }
};
