// texgen - paints every picture of the game that is not a mesh texture: the 38
// track tiles, the sky, the menu pictures and the editor's surface pictures,
// and writes them as ".zkt" files into the game folder.
//
// Usage: texgen GAME_FOLDER
//        texgen --icon SIZE FILE.png   (the desktop icon, SIZE x SIZE with alpha)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

#include "tools/texgen/kit.h"
#include "tools/texgen/texgen.h"

namespace paint {

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temp = path + ".part";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace paint

namespace {

// The sky's file rows run up the cylinder (row 0 at its foot) and each row's
// texels run round it.
std::vector<uint8_t> SkyBytes(const paint::Image& img) {
  std::vector<uint8_t> out;
  for (int r = 0; r < img.h; r++)
    for (int c = 0; c < img.w; c++) {
      const paint::Color& p = img.at(c, img.h - 1 - r);
      out.push_back(paint::Byte(p.r));
      out.push_back(paint::Byte(p.g));
      out.push_back(paint::Byte(p.b));
    }
  return out;
}

// Paints the icon and writes it as an RGBA PNG.
int WriteIcon(const char* sizeText, const char* path) {
  int size = std::atoi(sizeText);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "texgen: icon size %s is not 16..1024\n", sizeText);
    return 2;
  }
  paint::Image icon = PaintIcon(size);
  std::vector<uint8_t> rgba;
  rgba.reserve(icon.px.size() * 4);
  for (const paint::Color& c : icon.px) {
    rgba.push_back(paint::Byte(c.r));
    rgba.push_back(paint::Byte(c.g));
    rgba.push_back(paint::Byte(c.b));
    rgba.push_back(paint::AlphaByte(c.a));
  }
  std::string temp = std::string(path) + ".part";
  if (!WritePng(temp.c_str(), size, size, rgba.data(), 4) || std::rename(temp.c_str(), path) != 0) {
    std::remove(temp.c_str());
    std::fprintf(stderr, "texgen: cannot write %s\n", path);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--icon") return WriteIcon(argv[2], argv[3]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: texgen GAME_FOLDER\n       texgen --icon SIZE FILE.png\n");
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/";
  bool ok = true;
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!paint::WriteBytes(dir + name, bytes)) {
      std::fprintf(stderr, "texgen: cannot write %s%s\n", dir.c_str(), name.c_str());
      ok = false;
    }
  };
  std::vector<paint::Image> tiles = PaintTiles();
  for (int k = 1; k <= TileLast; k++) write(TileTable[k].file, paint::TileBytes(tiles[k], false));
  std::vector<paint::Image> icons = PaintSurfaceIcons();
  for (int k = 1; k <= 11; k++) write("editor/coltype" + std::to_string(k) + ".zkt", paint::TileBytes(icons[k], true));
  write("dattex/daysky.zkt", SkyBytes(PaintSky()));
  write("datgui/logo.zkt", paint::SpriteBytes(PaintLogo(), true));
  write("datgui/mainmenu.zkt", paint::SpriteBytes(PaintMenuPanel(), true));
  write("datgui/cursor.zkt", paint::SpriteBytes(PaintCursor(), true));
  write("datgui/backscroll.zkt", paint::SpriteBytes(PaintBackdrop(), false));
  return ok ? 0 : 1;
}
