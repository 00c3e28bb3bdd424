// png.cpp - writing pictures as compressed PNG files: stb_image_write lays out
// the file and filters the rows, zlib compresses them (stb's own deflate
// leaves the game's pictures half again as large).
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/services.h"

namespace {

// zlib's default level: a 800 x 600 race picture in well under a tenth of a
// second, within a few per cent of the best level's size.
constexpr int CompressionLevel = 6;

// stb frees what this returns with STBIW_FREE (free).
unsigned char* Deflate(unsigned char* data, int length, int* outLength, int /*stbLevel*/) {
  uLongf size = compressBound(static_cast<uLong>(length));
  unsigned char* out = static_cast<unsigned char*>(std::malloc(size));
  if (!out) return nullptr;
  if (compress2(out, &size, data, static_cast<uLong>(length), CompressionLevel) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS Deflate
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

void Append(void* context, void* data, int size) {
  auto* file = static_cast<std::vector<uint8_t>*>(context);
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  file->insert(file->end(), bytes, bytes + size);
}

// The picture encoded with the given row filter (-1: stb's choice per row).
// One picture at a time: the filter is a setting of stb's, kept in this file.
std::vector<uint8_t> Encode(int width, int height, const uint8_t* pixels, int channels, int filter) {
  std::vector<uint8_t> file;
  stbi_write_force_png_filter = filter;
  if (!stbi_write_png_to_func(Append, &file, width, height, channels, pixels, width * channels)) file.clear();
  return file;
}

}  // namespace

bool WritePng(const char* path, int width, int height, const uint8_t* pixels, int channels) {
  if (!path || !pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * static_cast<uint64_t>(channels) > (1u << 30))
    return false;
  // Filtered rows suit smooth shading; magnified textures repeat exact runs
  // of pixels that only unfiltered rows keep. Whichever is smaller is kept.
  std::vector<uint8_t> file = Encode(width, height, pixels, channels, -1);
  std::vector<uint8_t> unfiltered = Encode(width, height, pixels, channels, 0);
  if (file.empty() || (!unfiltered.empty() && unfiltered.size() < file.size())) file.swap(unfiltered);
  if (file.empty()) return false;
  // The path is UTF-8: on Windows the narrow fopen would read it in the ANSI
  // code page.
#ifdef _WIN32
  FILE* f = _wfopen(Utf8Path(path).c_str(), L"wb");
#else
  FILE* f = std::fopen(path, "wb");
#endif
  if (!f) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  return std::fclose(f) == 0 && ok;
}
