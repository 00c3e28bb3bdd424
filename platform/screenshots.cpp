// screenshots.cpp - PNG writing, the read-back of the picture being drawn, and
// screenshots: one asked for (by a script's "shot", the demo, the picture set)
// is taken from the next frame presented, into the screenshot folder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gl.h"
#include "platform/services.h"

namespace {

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t c = i;
      for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    ready = true;
  }
  crc = ~crc;
  for (size_t i = 0; i < n; i++) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBE32(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(static_cast<uint8_t>(x >> 24));
  v.push_back(static_cast<uint8_t>(x >> 16));
  v.push_back(static_cast<uint8_t>(x >> 8));
  v.push_back(static_cast<uint8_t>(x));
}

void PutChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& body) {
  PutBE32(file, static_cast<uint32_t>(body.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  file.insert(file.end(), typed.begin(), typed.end());
  PutBE32(file, Crc32(typed.data(), typed.size()));
}

}  // namespace

// PNG with an uncompressed (stored) zlib stream: simple and exact.
bool WritePng(const char* path, int width, int height, const uint8_t* pixels, int channels) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
  size_t row = static_cast<size_t>(width) * channels;
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(height) * (row + 1));
  for (int y = 0; y < height; y++) {
    raw.push_back(0);
    raw.insert(raw.end(), pixels + static_cast<size_t>(y) * row, pixels + static_cast<size_t>(y + 1) * row);
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  for (size_t pos = 0; pos < raw.size() || pos == 0;) {
    size_t n = raw.size() - pos;
    if (n > 65535) n = 65535;
    bool last = pos + n >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
    pos += n;
    if (last) break;
  }
  PutBE32(z, (b << 16) | a);
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> header;
  PutBE32(header, static_cast<uint32_t>(width));
  PutBE32(header, static_cast<uint32_t>(height));
  // Colour type 2: RGB; 6: RGB with alpha.
  header.insert(header.end(), {8, static_cast<uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", z);
  PutChunk(file, "IEND", {});
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  return std::fclose(f) == 0 && ok;
}

void ReadPicturePixels(int width, int height, uint8_t* rgbOut) {
  if (!rgbOut || width <= 0 || height <= 0) return;
  size_t row = static_cast<size_t>(width) * 3;
  std::vector<uint8_t> rows(row * static_cast<size_t>(height));
  // The letterboxed full screen draws into a framebuffer object, whose picture
  // is its colour attachment rather than a back buffer.
  GLint framebuffer = 0, readBuffer = 0, packAlignment = 4;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glReadBuffer(framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  glReadBuffer(static_cast<GLenum>(readBuffer));
  // GL rows run bottom-up; the caller gets the top row first.
  for (int y = 0; y < height; y++)
    std::memcpy(rgbOut + static_cast<size_t>(y) * row, rows.data() + static_cast<size_t>(height - 1 - y) * row, row);
}

bool SaveScreenshot(const char* path) {
  if (!backend::WindowExists()) return false;
  int w = PictureWidth(), h = PictureHeight();
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
  ReadPicturePixels(w, h, pixels.data());
  return WritePng(path, w, h, pixels.data());
}

namespace {

// The folder is kept for the whole run; a pending shot until it is taken.
struct ScreenshotState {
  std::string folder;  // "" until --shots or the game names one
  std::string pending; // the name of the shot the next frame gives, "" none
};
ScreenshotState Shots;

}  // namespace

void RequestScreenshot(const char* name) { Shots.pending = name ? name : ""; }

bool ScreenshotPending() { return !Shots.pending.empty(); }

void SetScreenshotFolder(const std::string& folder) { Shots.folder = folder; }
const std::string& ScreenshotFolder() { return Shots.folder; }

void TakePendingScreenshot() {
  if (Shots.pending.empty()) return;
  std::string folder = Shots.folder;
  if (folder.empty()) {
    folder = DefaultScreenshotFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
  }
  std::string path = folder + "/" + Shots.pending + ".png";
  Shots.pending.clear();
  if (SaveScreenshot(path.c_str())) {
    std::printf("screenshot %s\n", path.c_str());
    std::fflush(stdout);
  }
}
