// text.cpp - the Windows back end's text rasteriser for the GUI kit: GDI
// with the shipped DejaVu Sans (datgui/controls.ttf, added as a private font)
// at 12 pixels, drawn white on black into a memory bitmap whose brightness
// becomes the coverage.
#include <cstring>

#include "platform/win32/win32.h"

namespace {

// Made on first use, released by ReleaseFont.
struct FontState {
  // Set before the attempt, so the font file and the GDI objects are asked for once until
  // ReleaseFont clears it.
  bool tried;
  HDC dc;
  HFONT font;
  std::string added; // the private font file, removed again by ReleaseFont
};
FontState Text = {false, nullptr, nullptr, ""};

std::wstring Wide(const std::string& utf8) {
  // The first call only measures. With the length passed in, no terminator is counted, and empty
  // text gives 0 and so an empty result.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

bool Ready() {
  if (Text.tried) return Text.font != nullptr;
  Text.tried = true;
  std::string file = backend::ExecutableFolder() + "datgui/controls.ttf";
  if (AddFontResourceExW(win32::Wide(file).c_str(), FR_PRIVATE, nullptr) > 0) Text.added = file;
  Text.dc = CreateCompatibleDC(nullptr);
  // The negative height asks for 12 pixels of character height without the internal leading, so
  // FontHeight may be more than 12. Without the private file GDI picks a font by this name, or a
  // substitute.
  Text.font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                          CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"DejaVu Sans");
  if (!Text.dc || !Text.font) return false;
  SelectObject(Text.dc, Text.font);
  return true;
}

}  // namespace

// The width is that of this text, the height that of the font, so every string gets equally tall
// rows.
bool backend::TextSize(const std::string& text, int& width, int& height) {
  if (!Ready()) return false;
  std::wstring w = Wide(text);
  SIZE size = {0, 0};
  if (!GetTextExtentPoint32W(Text.dc, w.c_str(), static_cast<int>(w.size()), &size)) return false;
  width = size.cx;
  height = FontHeight();
  return true;
}

int backend::FontHeight() {
  if (!Ready()) return 0;
  TEXTMETRICW metrics;
  return GetTextMetricsW(Text.dc, &metrics) ? metrics.tmHeight : 0;
}

bool backend::RenderText(const std::string& text, std::vector<uint8_t>& rgba, int& width, int& height) {
  if (text.empty() || !TextSize(text, width, height) || width <= 0 || height <= 0) return false;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height; // rows top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // At 32 bits a pixel the rows have no padding, so pixel i starts at byte 4 * i. The memory
  // belongs to the bitmap and goes with it.
  HBITMAP bitmap = CreateDIBSection(Text.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return false;
  HGDIOBJ old = SelectObject(Text.dc, bitmap);
  std::memset(bits, 0, static_cast<size_t>(width) * height * 4);
  SetBkMode(Text.dc, TRANSPARENT);
  SetTextColor(Text.dc, RGB(255, 255, 255));
  std::wstring w = Wide(text);
  TextOutW(Text.dc, 0, 0, w.c_str(), static_cast<int>(w.size()));
  // GDI may batch its drawing; the flush completes it before the pixels are read directly.
  GdiFlush();
  rgba.resize(static_cast<size_t>(width) * height * 4);
  const uint8_t* src = static_cast<const uint8_t*>(bits);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; i++) {
    uint8_t b = src[4 * i], g = src[4 * i + 1], r = src[4 * i + 2];
    // The sum is an int, so it can't overflow: 255 three times gives 765 / 3 = 255, and an edge
    // pixel of 128 stays 128.
    uint8_t coverage = static_cast<uint8_t>((r + g + b) / 3);
    rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = 255;
    rgba[4 * i + 3] = coverage;
  }
  // A bitmap can't be deleted while it is selected, so the old one goes back first.
  SelectObject(Text.dc, old);
  DeleteObject(bitmap);
  return true;
}

void backend::ReleaseFont() {
  if (Text.font) DeleteObject(Text.font);
  if (Text.dc) DeleteDC(Text.dc);
  // Removal must name the same path and flag as the adding did.
  if (!Text.added.empty()) RemoveFontResourceExW(win32::Wide(Text.added).c_str(), FR_PRIVATE, nullptr);
  // With tried false again, the next call that needs the font builds it anew.
  Text = FontState{false, nullptr, nullptr, ""};
}
