// content_files.cpp - reading the generated game files for the content tests.
#include "tests/tools/content_files.h"

#include <cstdio>
#include <cstring>

// Loads files from GAME_FOLDER and turns mesh bytes into vertices. ReadMesh goes through
// ReadGameFile, so a file that cannot be opened ends as an empty mesh rather than an error, and
// callers have to check for that.
std::vector<uint8_t> ReadGameFile(const std::string& name) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen((std::string(GAME_FOLDER) + "/" + name).c_str(), "rb");
  if (!f) return bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

std::vector<FileVertex> ReadMesh(const std::string& name) {
  std::vector<uint8_t> bytes = ReadGameFile(name);
  // A triangle is 3 vertices of 32 bytes. The division drops an incomplete one: 200 bytes give 6
  // vertices.
  std::vector<FileVertex> out(bytes.size() / 96 * 3);
  for (size_t i = 0; i < out.size(); i++) {
    float f[8];
    for (int k = 0; k < 8; k++) {
      const uint8_t* p = &bytes[i * 32 + k * 4];
      // The last byte is widened first, since shifting it as an int could reach the sign bit.
      uint32_t bits = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
      std::memcpy(&f[k], &bits, 4);
    }
    out[i] = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
  }
  return out;
}
