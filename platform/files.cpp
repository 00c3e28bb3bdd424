// files.cpp - whole-file reading with a size limit.
#include <cstdio>
#include <filesystem>

#include "platform/services.h"

bool ReadWholeFile(const char* path, size_t maxBytes, std::vector<uint8_t>& out) {
  out.clear();
  if (!path) return false;
  // Only regular files: a FIFO would block the game, a device never end.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || error) return false;
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  // Read up to one byte beyond the limit: a file that grew past it since the
  // check is refused as well.
  uint8_t buffer[65536];
  bool ok = true;
  for (;;) {
    size_t n = std::fread(buffer, 1, sizeof buffer, f);
    if (n == 0) break;
    if (out.size() + n > maxBytes) {
      ok = false;
      break;
    }
    out.insert(out.end(), buffer, buffer + n);
  }
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}
