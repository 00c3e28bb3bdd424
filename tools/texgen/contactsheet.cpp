// contactsheet - puts every texture of the game folder on one labelled sheet,
// each shown the way the game shows it (tiles north up as the overhead camera
// sees them, sprites upright, the sky unrolled), and renders the standard
// track from above with its real tiles, so that the pictures can be judged.
//
// Usage: contactsheet GAME_FOLDER SHEET.png TRACK.png MENU.png
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/fontgen/glyphs.h"
#include "tools/texgen/kit.h"
#include "tools/texgen/texgen.h"

namespace {

using namespace paint;

// Selects how Decode unpacks a file's raw bytes; Sky is the one layout unpacked in this file.
enum class Layout { Tile, Sprite, Sky };

// One raw square picture: size is its edge in pixels, and alpha tells four bytes per pixel from
// three.
struct Entry {
  std::string file;
  int size;
  bool alpha;
  Layout layout;
};

// The tiles must stay first and in TileTable order, because main takes entry i below TileLast to
// be tile i + 1. Other pictures can be added after them freely.
std::vector<Entry> Entries() {
  std::vector<Entry> e;
  for (int k = 1; k <= TileLast; k++) e.push_back({TileTable[k].file, 128, false, Layout::Tile});
  for (int k = 1; k <= 11; k++) e.push_back({"editor/coltype" + std::to_string(k) + ".zkt", 128, true, Layout::Tile});
  for (int k = 1; k <= 4; k++) e.push_back({"datobj/mapobjtex" + std::to_string(k) + ".zkt", 256, false, Layout::Sprite});
  for (int k = 1; k <= 4; k++) e.push_back({"editor/mapobj" + std::to_string(k) + ".zkt", 128, false, Layout::Sprite});
  for (const char* car : {"hearse", "racer", "oldtimer"})
    e.push_back({std::string("datcar/") + car + ".zkt", 256, false, Layout::Sprite});
  e.push_back({"datcar/shadow.zkt", 128, true, Layout::Sprite});
  e.push_back({"dattex/daysky.zkt", 1024, false, Layout::Sky});
  e.push_back({"datgui/logo.zkt", 512, true, Layout::Sprite});
  e.push_back({"datgui/mainmenu.zkt", 512, true, Layout::Sprite});
  e.push_back({"datgui/cursor.zkt", 64, true, Layout::Sprite});
  e.push_back({"datgui/backscroll.zkt", 512, false, Layout::Sprite});
  return e;
}

// Fails only when the file cannot be opened. An empty file gives true with no bytes, so judging
// the length is left to the caller.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  return true;
}

// Needs at least size x size x bytes per pixel, for instance 128 x 128 x 4 = 65536 for a tile with
// alpha, and ignores any surplus. Shorter data gives an empty Image, which callers recognise by w
// == 0.
Image Decode(const Entry& e, const std::vector<uint8_t>& bytes) {
  int bpp = e.alpha ? 4 : 3;
  if (bytes.size() < size_t(e.size) * e.size * bpp) return Image();
  if (e.layout == Layout::Tile) return TileFromBytes(bytes, e.size, e.alpha);
  if (e.layout == Layout::Sprite) return SpriteFromBytes(bytes, e.size, e.alpha);
  Image img(e.size, e.size);
  for (int r = 0; r < e.size; r++)
    for (int c = 0; c < e.size; c++) {
      const uint8_t* p = &bytes[(size_t(r) * e.size + c) * 3];
      // The rows are stored bottom up, so row 0 of a 1024 sky lands on picture row 1023. Colours
      // stay on the 0..255 scale while alpha is 0..1.
      img.at(c, e.size - 1 - r) = {float(p[0]), float(p[1]), float(p[2]), 1};
    }
  return img;
}

// An RGB canvas, three bytes per pixel without padding, as handed to WritePng. Draw and Text set
// pixels through Put, which drops those outside, so both may run over an edge.
struct Sheet {
  int w, h;
  std::vector<uint8_t> rgb;
  Sheet(int width, int height, uint8_t grey) : w(width), h(height), rgb(size_t(width) * height * 3, grey) {}
  void Put(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
  }
  // Draws img scaled (box filter) into a size x size square, alpha over a chequer.
  void Draw(const Image& img, int x0, int y0, int size) {
    for (int y = 0; y < size; y++)
      for (int x = 0; x < size; x++) {
        // The source pixels covered by this target pixel: 512 shown at 160 gives 0..2 for x = 0
        // and 3..5 for x = 1. When enlarging, the max keeps the span at one pixel, so n is never 0
        // in the division below.
        int sx0 = x * img.w / size, sx1 = std::max(sx0 + 1, (x + 1) * img.w / size);
        int sy0 = y * img.h / size, sy1 = std::max(sy0 + 1, (y + 1) * img.h / size);
        Color sum{0, 0, 0, 0};
        int n = 0;
        for (int sy = sy0; sy < sy1; sy++)
          for (int sx = sx0; sx < sx1; sx++, n++) {
            const Color& c = img.at(sx, sy);
            // Weighting by alpha keeps the colour hidden in transparent pixels out of the average.
            sum.r += c.r * c.a;
            sum.g += c.g * c.a;
            sum.b += c.b * c.a;
            sum.a += c.a;
          }
        float check = ((x / 8 + y / 8) % 2) ? 150.0f : 110.0f;
        float a = sum.a / n;
        // The sums already carry their alpha, so only the chequer is scaled here. With half the
        // pixels opaque at 200 over a 110 square, the result is 100 + 55 = 155.
        Color out{sum.r / n + check * (1 - a), sum.g / n + check * (1 - a), sum.b / n + check * (1 - a), 1};
        Put(x0 + x, y0 + y, out);
      }
  }
  void Text(const std::string& s, int x0, int y0, int scale, Color c) {
    std::string up;
    // Letters are looked up in upper case, and a character without a glyph, other than a space,
    // becomes a dash.
    for (char ch : s) up += FindBlockGlyph(static_cast<char>(std::toupper(ch))) || ch == ' ' ? static_cast<char>(std::toupper(ch)) : '-';
    Lettering l = SmallLetters(up.c_str());
    // Glyphs are 3 x 5 dots and advance by 4, leaving one blank column: at scale 2 that is 8
    // pixels each, or 21 to a 168 pixel cell.
    for (size_t k = 0; k < l.glyphs.size(); k++)
      for (int r = 0; r < 5; r++)
        for (int col = 0; col < 3; col++)
          if (l.glyphs[k][r][col] == '#')
            for (int dy = 0; dy < scale; dy++)
              for (int dx = 0; dx < scale; dx++) Put(x0 + int(k) * 4 * scale + col * scale + dx, y0 + r * scale + dy, c);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: contactsheet GAME_FOLDER SHEET.png TRACK.png MENU.png\n");
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/";
  std::vector<Entry> entries = Entries();
  // A cell is the 160 pixel picture plus an 8 pixel gap; the 34 pixels below hold two text lines,
  // each 10 high at scale 2.
  const int cell = 168, label = 34, columns = 10, shown = 160;
  int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
  Sheet sheet(columns * cell + 8, rows * (cell + label) + 8, 40);
  // Indexed by tile number, so slot 0 stays empty. A tile that was missing or too short also stays
  // empty, and the track drawing skips it.
  std::vector<Image> tiles(TileLast + 1);
  for (size_t i = 0; i < entries.size(); i++) {
    const Entry& e = entries[i];
    int x0 = 8 + static_cast<int>(i % columns) * cell, y0 = 8 + static_cast<int>(i / columns) * (cell + label);
    std::vector<uint8_t> bytes;
    // Turns editor/coltype1.zkt into coltype1. Without a slash, npos + 1 wraps to 0 and the whole
    // name is kept.
    std::string name = e.file.substr(e.file.find('/') + 1);
    name = name.substr(0, name.find('.'));
    if (!ReadFile(dir + e.file, bytes)) {
      sheet.Text("MISSING", x0 + 30, y0 + 60, 2, Rgb(255, 90, 90));
    } else {
      Image img = Decode(e, bytes);
      if (img.w == 0) sheet.Text("TOO SHORT", x0 + 20, y0 + 60, 2, Rgb(255, 90, 90));
      else sheet.Draw(img, x0, y0, shown);
      if (i < TileLast) tiles[i + 1] = img;
    }
    if (i < TileLast) {
      sheet.Text(std::to_string(i + 1) + " " + name, x0, y0 + shown + 3, 2, Rgb(230, 230, 230));
      sheet.Text(TileTable[i + 1].name, x0, y0 + shown + 16, 2, Rgb(170, 190, 230));
    } else {
      sheet.Text(name, x0, y0 + shown + 3, 2, Rgb(230, 230, 230));
    }
  }
  bool ok = WritePng(argv[2], sheet.w, sheet.h, sheet.rgb.data());

  // The standard track from above: 49 x 49 drawable cells, 32 pixels each.
  std::vector<uint8_t> map;
  const int px = 32;
  Sheet track(49 * px, 49 * px, 0);
  // 104040 bytes are 51 x 51 cells of ten 4-byte values. Without such a map the track picture is
  // still written, all black.
  if (ReadFile(dir + "maps/test.Map", map) && map.size() >= 104040) {
    // Reads field f of a cell as a little-endian 32-bit integer: field 0 of cell (1, 1) is value
    // 520, at byte 2080. The top byte is widened to unsigned before the shift so that it can reach
    // the sign bit.
    auto value = [&](int x, int y, int f) {
      size_t k = (size_t(y) * 51 + x) * 10 + f;
      return static_cast<int32_t>(map[4 * k] | map[4 * k + 1] << 8 | map[4 * k + 2] << 16 | uint32_t(map[4 * k + 3]) << 24);
    };
    for (int y = 1; y < 50; y++)
      for (int x = 1; x < 50; x++) {
        // The second modulo step brings negative turns into 0..3: -1 becomes 3.
        int tile = value(x, y, 0), rot = ((value(x, y, 1) % 4) + 4) % 4;
        if (tile < 1 || tile > TileLast || tiles[tile].w == 0) continue;
        const Image& t = tiles[tile];
        for (int j = 0; j < px; j++)
          for (int i = 0; i < px; i++) {
            // Screen pixel (i, j) of a tile turned counter-clockwise by rot
            // quarter turns shows the tile picture's pixel turned back.
            float u = (i + 0.5f) / px * 128, v = (j + 0.5f) / px * 128;
            // Pixel centres fall on 2, 6, ... 126, so a turn maps them onto each other and never
            // onto 128: (2, 2) goes to (126, 2).
            for (int k = 0; k < rot; k++) {
              float nu = 128 - v, nv = u; // one quarter turn clockwise
              u = nu;
              v = nv;
            }
            Color c{0, 0, 0, 0};
            // One track pixel covers 4 x 4 tile pixels, so their plain mean is the exact reduction
            // from 128 to 32.
            for (int sy = 0; sy < 4; sy++)
              for (int sx = 0; sx < 4; sx++) {
                const Color& s = t.at(std::min(127, int(u) / 4 * 4 + sx), std::min(127, int(v) / 4 * 4 + sy));
                c.r += s.r / 16;
                c.g += s.g / 16;
                c.b += s.b / 16;
              }
            track.Put((x - 1) * px + i, (y - 1) * px + j, c);
          }
      }
  }
  // The write stands before && ok so that an earlier failure does not keep this picture from being
  // written.
  ok = WritePng(argv[3], track.w, track.h, track.rgb.data()) && ok;

  // The main menu as the menu draws it: backdrop tiles of 400 x 400, the logo
  // at (150, -50) and the panel at (150, 330), both 500 x 500, and the hover
  // markers of the first button.
  Sheet menu(800, 600, 0);
  auto load = [&](const char* file, int size, bool alpha) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(dir + file, bytes)) return Image();
    return Decode({file, size, alpha, Layout::Sprite}, bytes);
  };
  Image back = load("datgui/backscroll.zkt", 512, false), logo = load("datgui/logo.zkt", 512, true),
        panel = load("datgui/mainmenu.zkt", 512, true), cursor = load("datgui/cursor.zkt", 64, true);
  std::vector<Color> frame(800 * 600, Rgb(0, 0, 0));
  // Blends a stretched picture into the frame, clipped to 800 x 600, taking the nearest source
  // pixel. The logo at y = -50 thus starts on row 0 with source row 51. Tint scales the opacity,
  // not the colour.
  auto sprite = [&](const Image& img, float x, float y, float w, float h, float tint) {
    if (img.w == 0) return;
    for (int sy = std::max(0, int(y)); sy < std::min(600, int(y + h)); sy++)
      for (int sx = std::max(0, int(x)); sx < std::min(800, int(x + w)); sx++) {
        const Color& c = img.at(std::min(img.w - 1, int((sx + 0.5f - x) / w * img.w)), std::min(img.h - 1, int((sy + 0.5f - y) / h * img.h)));
        if (c.a <= 0.1f) continue;
        Color& f = frame[sy * 800 + sx];
        f = Mix(f, c, c.a * tint);
      }
  };
  // Painted back to front: each later layer blends over what is already in the frame, so the order
  // of these steps matters.
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) sprite(back, i * 400.0f - 130, j * 400.0f - 90, 400, 400, 1);
  sprite(logo, 150, -50, 500, 500, 1);
  sprite(panel, 150, 330, 500, 500, 1);
  for (int y = 340; y < 390; y++)
    for (int x = 150; x < 650; x++) frame[y * 800 + x] = Mix(frame[y * 800 + x], Rgb(255, 255, 255), 0.3f);
  sprite(cursor, 150, 330, 64, 64, 1);
  sprite(cursor, 636, 330, 64, 64, 1);
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) menu.Put(x, y, frame[y * 800 + x]);
  // The text goes straight onto the sheet, so it has to follow the copy of the frame, which would
  // overwrite it.
  menu.Text("MOUSEX 300", 26, 50, 3, Rgb(255, 255, 255));
  menu.Text("PRACTICE A SINGLE TRACK - YESS CLICK HERE FOR DEMO", 26, 580, 3, Rgb(255, 255, 255));
  ok = WritePng(argv[4], menu.w, menu.h, menu.rgb.data()) && ok;
  // Only the three PNG writes decide the exit code; a missing texture shows up on the sheet
  // instead.
  return ok ? 0 : 1;
}
