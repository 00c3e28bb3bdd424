// letters.cpp - block lettering for the generated pictures: the big 5 x 7
// capitals of the logo and the menu plates, and the font's own 3 x 5 capitals.
#include <cmath>
#include <cstring>

#include "tools/fontgen/glyphs.h"
#include "tools/texgen/texgen.h"

namespace {

struct BigGlyph {
  char code;
  const char* rows[7];
};

constexpr BigGlyph Big[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'G', {".####", "#....", "#....", "#..##", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
};

}  // namespace

paint::Lettering BigLetters(const char* text) {
  paint::Lettering l;
  l.cols = 5;
  l.rows = 7;
  for (const char* p = text; *p; p++) {
    std::vector<std::string> rows(7, ".....");
    for (const BigGlyph& g : Big)
      if (g.code == *p)
        for (int r = 0; r < 7; r++) rows[r] = g.rows[r];
    l.glyphs.push_back(rows);
  }
  return l;
}

paint::Lettering SmallLetters(const char* text) {
  paint::Lettering l;
  l.cols = 3;
  l.rows = 5;
  for (const char* p = text; *p; p++) {
    std::vector<std::string> rows(5, "...");
    if (const BlockGlyph* g = FindBlockGlyph(*p))
      for (int r = 0; r < 5; r++) rows[r] = g->rows[r];
    l.glyphs.push_back(rows);
  }
  return l;
}

float LetteringDistance(const paint::Lettering& l, float px, float py, float x0, float y0, float ux, float uy,
                        float slant) {
  // Undo the slant about the baseline, then measure to the design cells.
  float baseline = y0 + l.rows * uy;
  float qx = px - slant * (baseline - py);
  int pitch = l.cols + 1;
  int gi = static_cast<int>(std::floor((qx - x0) / (ux * pitch)));
  // Outside the lettering: the distance to the nearest filled cell. Inside: the
  // distance to the nearest empty cell (the cells round each glyph count as
  // empty), so that seams between neighbouring cells do not show.
  float outside = 1e9f, inside = 1e9f;
  for (int k = std::max(0, gi - 1); k <= std::min(static_cast<int>(l.glyphs.size()) - 1, gi + 1); k++) {
    const auto& g = l.glyphs[k];
    float ox = x0 + k * pitch * ux;
    for (int r = -1; r <= l.rows; r++)
      for (int c = -1; c <= l.cols; c++) {
        bool on = r >= 0 && c >= 0 && r < l.rows && c < l.cols && g[r][c] == '#';
        float d = paint::BoxDistance(qx, py, ox + (c + 0.5f) * ux, y0 + (r + 0.5f) * uy, ux / 2, uy / 2);
        if (on) outside = std::min(outside, d);
        else inside = std::min(inside, d);
      }
  }
  return outside > 0 ? outside : -inside;
}
