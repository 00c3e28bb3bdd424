// content_files.h - reading the generated game files for the content tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole file, empty when it cannot be read.
std::vector<uint8_t> ReadGameFile(const std::string& name);

// One vertex of a ".zkm" file: normal, texture coordinates (t, s), position.
struct FileVertex {
  float nx, ny, nz, t, s, x, y, z;
};
std::vector<FileVertex> ReadMesh(const std::string& name);
