// game_files.cpp - reading the generated game files for the content tests.
#include "tests/tools/game_files.h"

#include <cstdio>

#include "tools/texgen/kit.h"

// Reads in 64 KiB pieces until fread returns 0, so an error midway gives the bytes read so far.
// `exists` reports only whether the file opened.
std::vector<uint8_t> ReadFileBytes(const std::string& path, bool* exists) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (exists) *exists = f != nullptr;
  if (!f) return bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

std::vector<uint8_t> ReadGameFile(const std::string& name, bool* exists) {
  return ReadFileBytes(std::string(GAME_FOLDER) + "/" + name, exists);
}

// The number indexes TileTable unchecked. Any size other than 128 * 128 * 3 = 49152 bytes also
// gives the empty image.
paint::Image ReadTile(int number) {
  std::vector<uint8_t> bytes = ReadGameFile(TileTable[number].file);
  if (bytes.size() != 128 * 128 * 3) return paint::Image();
  return paint::TileFromBytes(bytes, 128, false);
}

paint::Image ReadSprite(const std::string& name, int size, bool alpha) {
  std::vector<uint8_t> bytes = ReadGameFile(name);
  // Four bytes a pixel with alpha, else three: size 64 with alpha needs 16384 bytes.
  if (bytes.size() != size_t(size) * size * (alpha ? 4 : 3)) return paint::Image();
  return paint::SpriteFromBytes(bytes, size, alpha);
}
