// screenshots.cpp - the read-back of the picture being drawn, and screenshots:
// one asked for (by a script's "shot", the demo, the picture set) is taken
// from the next frame presented, into the screenshot folder.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gl.h"
#include "platform/services.h"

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
  // With an alignment of 4, a 5-pixel row of 15 bytes would be padded to 16 and overrun the
  // tightly packed buffer.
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
  int failed;          // screenshots that could not be saved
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
    std::filesystem::create_directories(Utf8Path(folder), error);
  }
  std::string path = folder + "/" + Shots.pending + ".png";
  Shots.pending.clear();
  errno = 0;
  if (SaveScreenshot(path.c_str())) {
    std::printf("screenshot %s\n", path.c_str());
    std::fflush(stdout);
  } else {
    // Every picture that did not reach its file is said, and counted.
    Shots.failed++;
    std::fprintf(stderr, "dashlings: cannot save the screenshot %s: %s\n", path.c_str(),
                 errno ? std::strerror(errno) : "no picture to read");
  }
}

int FailedScreenshotCount() { return Shots.failed; }
