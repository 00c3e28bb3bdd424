// gui.cpp - the menu pictures: the "DASHLINGS" logo, the button panel with its
// four plates, the hover marker and the scrolling backdrop.
//
// The menu draws the logo and the panel as 500 x 500 sprites (the logo's
// top-left corner at (150, -50), the panel's at (150, 330)), so one texel is
// 500/512 screen pixels; the plates sit under the buttons' hit boxes (300 x 40
// pixels from x 150, tops at y 340, 400, 457 and 514).
#include <cmath>

#include "tools/texgen/texgen.h"

namespace {

using namespace paint;

constexpr float TexelsPerPixel = 512.0f / 500.0f;

// Screen y of the menu panel's top edge and the buttons' tops.
constexpr float PanelTop = 330;
constexpr float ButtonTops[4] = {340, 400, 457, 514};
constexpr const char* ButtonLabels[4] = {"PRACTICE", "CAREER", "EDITOR", "QUIT"};
constexpr float ButtonWidth = 300, ButtonHeight = 40;

Color PlateAccent(int i) {
  switch (i) {
    case 0: return Rgb(90, 210, 90);
    case 1: return Rgb(80, 160, 255);
    case 2: return Rgb(255, 170, 40);
    default: return Rgb(240, 70, 60);
  }
}

}  // namespace

Image PaintLogo() {
  Image img(512, 512, Rgb(0, 0, 0, 0));
  Lettering word = BigLetters("DASHLINGS");
  const float ux = 8.4f, uy = 11.0f, slant = 0.22f;
  const float width = word.Width() * ux;
  const float x0 = 256 - width / 2 - 6, y0 = 150;
  const float outline = 5.5f;
  for (int y = 0; y < 512; y++)
    for (int x = 0; x < 512; x++) {
      float px = x + 0.5f, py = y + 0.5f;
      Color c = img.at(x, y);
      // Chequered ribbon under the word.
      {
        float ry = y0 + 7 * uy + 18 + 4 * std::sin((px - x0) / 40.0f);
        float rx0 = x0 + 10, rx1 = x0 + width + 2;
        float q = px - slant * (ry - py);
        float inside = std::min({py - (ry - 8), (ry + 8) - py, q - rx0, rx1 - q});
        if (inside > -3) {
          int cx = static_cast<int>(std::floor((q - rx0) / 8)), cy = py < ry ? 0 : 1;
          Color sq = ((cx + cy) % 2 == 0) ? Rgb(245, 245, 245) : Rgb(25, 25, 30);
          c = Over(c, Rgb(20, 16, 40), Cover(-inside - 2.5f));
          c = Over(c, sq, Cover(-inside));
        }
      }
      float d = LetteringDistance(word, px, py, x0, y0, ux, uy, slant);
      float ds = LetteringDistance(word, px - 7, py - 8, x0, y0, ux, uy, slant);
      // Drop shadow, then the outline, then the fill.
      c = Over(c, Rgb(0, 0, 0, 1), 0.55f * Clamp01((outline + 4 - ds) / 5));
      c = Over(c, Rgb(22, 16, 44), Cover(d - outline));
      if (d < 1) {
        float t = Clamp01((py - y0) / (7 * uy));
        Color fill = t < 0.5f ? Mix(Rgb(255, 244, 120), Rgb(255, 176, 40), t * 2)
                              : Mix(Rgb(255, 176, 40), Rgb(232, 70, 28), (t - 0.5f) * 2);
        if (t < 0.42f) fill = Mix(fill, Rgb(255, 255, 255), 0.28f * (1 - t / 0.42f)); // gloss
        float rim = Clamp01(1 - (-d) / 2.5f);
        fill = Mix(fill, Rgb(255, 250, 220), 0.35f * rim * (t < 0.5f ? 1.0f : 0.3f));
        c = Over(c, fill, Cover(d));
      }
      img.at(x, y) = c;
    }
  return img;
}

Image PaintMenuPanel() {
  Image img(512, 512, Rgb(0, 0, 0, 0));
  // A dark, translucent backing behind the four plates keeps them readable
  // over the moving backdrop.
  const float backTop = 2, backBottom = (ButtonTops[3] + ButtonHeight - PanelTop) * TexelsPerPixel + 10;
  const float plateRight = ButtonWidth * TexelsPerPixel; // 307 texels
  for (int y = 0; y < 512; y++)
    for (int x = 0; x < 512; x++) {
      float px = x + 0.5f, py = y + 0.5f;
      Color c = img.at(x, y);
      float back = BoxDistance(px, py, (plateRight + 4) / 2, (backTop + backBottom) / 2, (plateRight + 4) / 2,
                               (backBottom - backTop) / 2, 12);
      c = Over(c, Rgb(10, 14, 30, 1), 0.55f * Cover(back));
      c = Over(c, Rgb(150, 170, 220, 1), 0.5f * Cover(std::fabs(back + 1) - 1));
      for (int i = 0; i < 4; i++) {
        float top = (ButtonTops[i] - PanelTop) * TexelsPerPixel;
        float h = ButtonHeight * TexelsPerPixel;
        float cx = plateRight / 2 + 1, cy = top + h / 2, hx = plateRight / 2 - 3, hy = h / 2;
        float d = BoxDistance(px, py, cx, cy, hx, hy, 9);
        float dsh = BoxDistance(px - 4, py - 5, cx, cy, hx, hy, 9);
        c = Over(c, Rgb(0, 0, 0, 1), 0.5f * Clamp01((2 - dsh) / 4));
        if (d < 1) {
          float t = Clamp01((py - top) / h);
          Color body = Mix(Rgb(86, 96, 128), Rgb(34, 38, 58), t);
          if (t < 0.45f) body = Mix(body, Rgb(150, 164, 200), 0.35f * (1 - t / 0.45f));
          // Accent stripe at the right end of the plate.
          float stripe = px - (cx + hx - 22);
          if (stripe > 0) body = Mix(body, Scale(PlateAccent(i), 0.75f + 0.25f * (1 - t)), Clamp01(stripe));
          c = Over(c, body, Cover(d));
          // Bright rim and dark inner line.
          c = Over(c, Rgb(210, 220, 240), Cover(std::fabs(d + 1.2f) - 1.0f) * 0.9f);
          c = Over(c, Rgb(14, 16, 26), Cover(std::fabs(d + 3.2f) - 0.6f) * 0.6f);
          // The lamp socket the hover marker lights up (marker centre 32 px
          // right of the plate's left edge and 22 px below the button's top).
          float sx = 32 * TexelsPerPixel, sy = top + 22 * TexelsPerPixel;
          float sd = std::hypot(px - sx, py - sy) - 13;
          c = Over(c, Rgb(12, 12, 18), Cover(sd));
          c = Over(c, Scale(PlateAccent(i), 0.55f), Cover(std::fabs(sd + 2) - 1.5f));
          c = Over(c, Rgb(60, 64, 80), Cover(std::hypot(px - sx + 3, py - sy + 3) - 4) * 0.8f);
          // The label.
          Lettering label = BigLetters(ButtonLabels[i]);
          const float ux = 4.2f, uy = 3.9f;
          float lx = 70 + (plateRight - 24 - 70 - label.Width() * ux) / 2, ly = cy - 3.5f * uy;
          float ld = LetteringDistance(label, px, py, lx, ly, ux, uy, 0.12f);
          float lds = LetteringDistance(label, px - 2, py - 2, lx, ly, ux, uy, 0.12f);
          c = Over(c, Rgb(0, 0, 0), Cover(lds - 1.5f) * 0.6f);
          c = Over(c, Rgb(12, 12, 24), Cover(ld - 1.8f));
          Color ink = Mix(Rgb(255, 255, 255), Rgb(200, 210, 230), Clamp01((py - ly) / (7 * uy)));
          c = Over(c, ink, Cover(ld));
        }
      }
      img.at(x, y) = c;
    }
  return img;
}

Image PaintCursor() {
  Image img(64, 64, Rgb(0, 0, 0, 0));
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      float px = x + 0.5f - 32, py = y + 0.5f - 32;
      float r = std::hypot(px, py);
      Color c = img.at(x, y);
      // Soft glow, a ring, then the lit lamp with a highlight.
      c = Over(c, Rgb(255, 200, 60, 1), 0.75f * Clamp01(1 - (r - 12) / 18));
      c = Over(c, Rgb(255, 150, 20), Cover(std::fabs(r - 17) - 1.4f) * 0.9f);
      c = Over(c, Rgb(70, 30, 0), Cover(r - 13.5f));
      Color lamp = Mix(Rgb(255, 252, 210), Rgb(255, 160, 20), Clamp01(r / 12));
      c = Over(c, lamp, Cover(r - 11.5f));
      c = Over(c, Rgb(255, 255, 255), Cover(std::hypot(px + 4, py + 4.5f) - 3.2f) * 0.85f);
      img.at(x, y) = c;
    }
  return img;
}

Image PaintBackdrop() {
  Image img(512, 512);
  for (int y = 0; y < 512; y++)
    for (int x = 0; x < 512; x++) {
      float px = x + 0.5f, py = y + 0.5f;
      // A chequer turned by 45 degrees: squares in (x + y, x - y), 64 apart,
      // which repeats every 128 pixels on both axes.
      float u = (px + py) / 64, v = (px - py) / 64;
      int cu = static_cast<int>(std::floor(u)), cv = static_cast<int>(std::floor(v));
      bool light = ((cu + cv) % 2 + 2) % 2 == 0;
      float fu = u - cu, fv = v - cv;
      float edge = std::min({fu, 1 - fu, fv, 1 - fv}) * 64 / 1.4142f;
      float n = PeriodicFbm(px, py, 512, 4, 4, 301);
      Color base = Mix(Rgb(16, 22, 48), Rgb(30, 20, 60), Clamp01(0.5f + n));
      Color c = light ? Add(base, 12) : base;
      c = Mix(c, Add(base, 30), Clamp01(1.5f - edge) * 0.5f);
      // Diagonal light streaks, repeating every 256 pixels.
      float s = std::fmod(px * 2 - py + 2048, 256.0f);
      c = Add(c, 10 * Clamp01(1 - std::fabs(s - 128) / 6));
      c = Add(c, Rand01(x, y, 302) * 5 - 2.5f);
      img.at(x, y) = c;
    }
  return img;
}
