// game_files.h - reading the generated files of the game folder in the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/texgen/paint.h"

// The bytes of a file (path inside the game folder, or absolute); empty when
// the file cannot be read. `exists` tells an empty file from a missing one.
std::vector<uint8_t> ReadFileBytes(const std::string& path, bool* exists = nullptr);
std::vector<uint8_t> ReadGameFile(const std::string& name, bool* exists = nullptr);

// A 128-pixel ground tile of the kit as the overhead camera shows it with
// tileRotation 0 (north up); an empty image when the file is missing.
paint::Image ReadTile(int number);

// A sprite picture (stored column by column) shown upright.
paint::Image ReadSprite(const std::string& name, int size, bool alpha);
