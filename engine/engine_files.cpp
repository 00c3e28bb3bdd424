// engine_files.cpp - reading a data file whole, for the texture and mesh
// loaders. Files are headerless, so the length is all the loaders learn.
#include <sys/stat.h>

#include <cstdio>

#include "engine/engine_internal.h"

bool ReadEngineFile(const char* path, size_t limit, std::vector<uint8_t>& bytes, uint64_t& length) {
  bytes.clear();
  length = 0;
  if (!path) return false;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  // A folder or a device opens on some systems but holds no data file.
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
    std::fclose(file);
    return false;
  }
  length = static_cast<uint64_t>(info.st_size);
  size_t wanted = length < limit ? static_cast<size_t>(length) : limit;
  try {
    bytes.assign(wanted, 0);
  } catch (...) {
    // No memory for the file: the same result as a file that cannot be read.
    std::fclose(file);
    bytes.clear();
    return false;
  }
  if (wanted > 0) {
    size_t got = std::fread(bytes.data(), 1, wanted, file);
    (void)got; // a short read leaves the rest zero
  }
  std::fclose(file);
  return true;
}
