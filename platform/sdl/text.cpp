// text.cpp - the SDL back end's text rasteriser for the GUI kit: SDL_ttf with
// DejaVu Sans at 12 pixels, looked for beside the executable first.
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_window.h"

namespace {

// Opened on first use, released by ReleaseFont.
struct FontState {
  bool started;
  bool tried;
  TTF_Font* font;
  std::vector<uint8_t> fontFile; // the font reads from it while it is open
};
FontState Text = {false, false, nullptr, {}};

constexpr int FontPixels = 12;

// Largest font file read (DejaVu Sans is about 750 kB).
constexpr size_t MaxFontFileBytes = 32 << 20;

// Opens a font file through the platform's reader, so that a FIFO or a device
// in its place is refused instead of waited on.
TTF_Font* OpenFontFile(const std::string& path) {
  if (ReadWholeFile(path.c_str(), MaxFontFileBytes, Text.fontFile) != 0 || Text.fontFile.empty()) return nullptr;
  SDL_RWops* memory = SDL_RWFromConstMem(Text.fontFile.data(), static_cast<int>(Text.fontFile.size()));
  return memory ? TTF_OpenFontRW(memory, 1, FontPixels) : nullptr;
}

const char* const FontPlaces[] = {
    "datgui/controls.ttf",                             // beside the executable
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", // the system's copy
};

TTF_Font* Font() {
  if (Text.tried) return Text.font;
  Text.tried = true;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    std::fprintf(stderr, "dashlings: cannot start the font renderer: %s\n", TTF_GetError());
    return nullptr;
  }
  Text.started = true;
  std::string beside = backend::ExecutableFolder() + FontPlaces[0];
  Text.font = OpenFontFile(beside);
  if (!Text.font) Text.font = OpenFontFile(FontPlaces[0]);
  if (!Text.font) Text.font = OpenFontFile(FontPlaces[1]);
  if (!Text.font) std::fprintf(stderr, "dashlings: no font for the window controls (%s)\n", beside.c_str());
  return Text.font;
}

}  // namespace

bool backend::RenderText(const std::string& text, std::vector<uint8_t>& rgba, int& width, int& height) {
  if (text.empty() || !Font()) return false;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(Text.font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return false;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!converted) return false;
  width = converted->w;
  height = converted->h;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  SDL_LockSurface(converted);
  for (int y = 0; y < height; y++)
    std::memcpy(&rgba[static_cast<size_t>(y) * width * 4],
                static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch,
                static_cast<size_t>(width) * 4);
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return true;
}

bool backend::TextSize(const std::string& text, int& width, int& height) {
  if (!Font()) return false;
  return TTF_SizeUTF8(Text.font, text.c_str(), &width, &height) == 0;
}

int backend::FontHeight() { return Font() ? TTF_FontHeight(Text.font) : 0; }

void backend::ReleaseFont() {
  if (Text.font) TTF_CloseFont(Text.font);
  Text.font = nullptr;
  Text.fontFile.clear();
  Text.tried = false;
  if (Text.started) TTF_Quit();
  Text.started = false;
}
