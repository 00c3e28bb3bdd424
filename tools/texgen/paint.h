// paint.h - the small painting kit behind every generated picture: colour
// images, deterministic noise, periodic fields that tile seamlessly, soft-edged
// shapes, block lettering and the writers that store a picture in the byte
// order the game's loaders expect (tile layout, sprite layout, sky layout).
// Everything here is deterministic: the same bytes on every run.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/numbers.h"

namespace paint {


struct Color {
  float r = 0, g = 0, b = 0, a = 1; // 0..255 for colour, 0..1 for alpha
};

inline Color Rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
inline Color Mix(Color x, Color y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Color Scale(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
inline Color Add(Color c, float d) { return {c.r + d, c.g + d, c.b + d, c.a}; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
// Coverage of a shape whose signed distance (negative inside) is d, with a
// one-pixel soft edge.
inline float Cover(float d) { return Clamp01(0.5f - d); }

// Layers colour c with opacity t (0..1) over base, keeping base's alpha rule:
// the result's alpha is the usual "over" alpha.
inline Color Over(Color base, Color c, float t) {
  t = Clamp01(t * c.a);
  Color out = Mix(base, c, t);
  out.a = base.a + (1 - base.a) * t;
  return out;
}

// A picture: width x height colours, row 0 at the top, x to the right.
struct Image {
  int w = 0, h = 0;
  std::vector<Color> px;
  Image() = default;
  Image(int width, int height, Color fill = {}) : w(width), h(height), px(size_t(width) * height, fill) {}
  Color& at(int x, int y) { return px[size_t(y) * w + x]; }
  const Color& at(int x, int y) const { return px[size_t(y) * w + x]; }
};

// ---- deterministic randomness ------------------------------------------------

inline uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
inline uint32_t Hash3(int a, int b, uint32_t seed) {
  return Hash(static_cast<uint32_t>(a) * 0x9E3779B1U ^ Hash(static_cast<uint32_t>(b) * 0x85EBCA77U ^ seed));
}
// 0..1 from integer coordinates and a seed.
inline float Rand01(int a, int b, uint32_t seed) { return (Hash3(a, b, seed) >> 8) * (1.0f / 16777216.0f); }

struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<uint32_t>(s >> 16);
  }
  float Unit() { return (Next() & 0xFFFFFF) * (1.0f / 16777216.0f); }
  float Range(float a, float b) { return a + (b - a) * Unit(); }
};

inline int Wrap(int v, int n) { return ((v % n) + n) % n; }

// Value noise on a lattice that repeats every `period` cells: x and y in cell
// units. Returns -1..1.
inline float PeriodicNoise(float x, float y, int period, uint32_t seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto v = [&](int i, int j) { return Rand01(Wrap(i, period), Wrap(j, period), seed) * 2 - 1; };
  float a = v(x0, y0), b = v(x0 + 1, y0), c = v(x0, y0 + 1), d = v(x0 + 1, y0 + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Fractal noise over a square of `size` pixels that repeats with that size:
// the first octave has `cells` lattice cells across the square.
inline float PeriodicFbm(float px, float py, int size, int cells, int octaves, uint32_t seed, float gain = 0.5f) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; o++) {
    float scale = static_cast<float>(cells) / size;
    sum += amp * PeriodicNoise(px * scale, py * scale, cells, seed + 977U * o);
    norm += amp;
    amp *= gain;
    cells *= 2;
  }
  return sum / norm;
}

// A square scalar field of n x n samples.
struct Field {
  int n = 0;
  std::vector<float> v;
  explicit Field(int size = 0) : n(size), v(size_t(size) * size, 0.0f) {}
  float& at(int x, int y) { return v[size_t(Wrap(y, n)) * n + Wrap(x, n)]; }
  float at(int x, int y) const { return v[size_t(Wrap(y, n)) * n + Wrap(x, n)]; }
};

// Makes a periodic field invariant under the eight quarter turns and mirror
// images of the square. Tiles painted from such a field continue each other
// across every edge whichever way either tile is turned.
inline Field Symmetrize(const Field& f) {
  Field out(f.n);
  int m = f.n - 1;
  for (int y = 0; y < f.n; y++)
    for (int x = 0; x < f.n; x++) {
      float s = f.at(x, y) + f.at(m - x, y) + f.at(x, m - y) + f.at(m - x, m - y) + f.at(y, x) + f.at(m - y, x) +
                f.at(y, m - x) + f.at(m - y, m - x);
      out.at(x, y) = s / 8;
    }
  // Averaging flattens the amplitude; bring it back to the original spread.
  float lo = 1e9f, hi = -1e9f, lo0 = 1e9f, hi0 = -1e9f;
  for (float v : out.v) lo = std::min(lo, v), hi = std::max(hi, v);
  for (float v : f.v) lo0 = std::min(lo0, v), hi0 = std::max(hi0, v);
  if (hi > lo)
    for (float& v : out.v) v = lo0 + (v - lo) / (hi - lo) * (hi0 - lo0);
  return out;
}

inline Field FbmField(int size, int cells, int octaves, uint32_t seed, float gain = 0.5f) {
  Field f(size);
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) f.at(x, y) = PeriodicFbm(x + 0.5f, y + 0.5f, size, cells, octaves, seed, gain);
  return f;
}

// ---- shapes --------------------------------------------------------------------

// Signed distance to an axis-aligned box given by its centre and half sizes.
inline float BoxDistance(float px, float py, float cx, float cy, float hx, float hy, float round = 0) {
  float dx = std::fabs(px - cx) - hx + round, dy = std::fabs(py - cy) - hy + round;
  float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f) - round;
}

inline float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float t = Clamp01((wx * vx + wy * vy) / (vx * vx + vy * vy));
  float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

// Signed distance to a convex or concave polygon (even-odd inside test).
inline float PolygonDistance(float px, float py, const std::vector<float>& xy) {
  size_t n = xy.size() / 2;
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    d = std::min(d, SegmentDistance(px, py, xi, yi, xj, yj));
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside ? -d : d;
}

// ---- block lettering -----------------------------------------------------------

// A string laid out in a design grid: glyphs of `cols` x `rows` cells, one cell
// of spacing. Returns the signed distance (in cells) from the design point
// (gx, gy) to the lettering, the cells being unit squares.
struct Lettering {
  std::vector<std::vector<std::string>> glyphs; // per character, rows top first
  int cols = 5, rows = 7;
  int Width() const { return glyphs.empty() ? 0 : static_cast<int>(glyphs.size()) * (cols + 1) - 1; }
  float Distance(float gx, float gy) const {
    float best = 1e9f;
    int gi = static_cast<int>(std::floor(gx / (cols + 1)));
    for (int k = std::max(0, gi - 1); k <= std::min(static_cast<int>(glyphs.size()) - 1, gi + 1); k++) {
      const auto& g = glyphs[k];
      float ox = static_cast<float>(k * (cols + 1));
      for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++)
          if (g[r][c] == '#') best = std::min(best, BoxDistance(gx, gy, ox + c + 0.5f, r + 0.5f, 0.5f, 0.5f));
    }
    return best;
  }
};

// ---- writers: the byte layouts of the game's texture files ----------------------

inline uint8_t Byte(float v) {
  float c = std::round(v);
  return static_cast<uint8_t>(c < 0 ? 0 : (c > 255 ? 255 : c));
}
inline uint8_t AlphaByte(float a) { return Byte(a * 255); }

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A ground tile, painted as seen from above in the overhead camera (x east,
// y south). The tile quad puts file row r along world +x and position c of a
// row from +z (south) towards -z (north), so row r holds picture column r read
// from the bottom up.
inline std::vector<uint8_t> TileBytes(const Image& img, bool alpha) {
  std::vector<uint8_t> out;
  int n = img.w;
  for (int r = 0; r < n; r++)
    for (int c = 0; c < n; c++) {
      const Color& p = img.at(r, n - 1 - c);
      out.push_back(Byte(p.r));
      out.push_back(Byte(p.g));
      out.push_back(Byte(p.b));
      if (alpha) out.push_back(AlphaByte(p.a));
    }
  return out;
}

// A picture drawn as a sprite: stored column by column, each file row being one
// picture column read from the top down.
inline std::vector<uint8_t> SpriteBytes(const Image& img, bool alpha) {
  std::vector<uint8_t> out;
  for (int x = 0; x < img.w; x++)
    for (int y = 0; y < img.h; y++) {
      const Color& p = img.at(x, y);
      out.push_back(Byte(p.r));
      out.push_back(Byte(p.g));
      out.push_back(Byte(p.b));
      if (alpha) out.push_back(AlphaByte(p.a));
    }
  return out;
}

// Reads a tile back into its picture (the inverse of TileBytes).
inline Image TileFromBytes(const std::vector<uint8_t>& bytes, int n, bool alpha) {
  Image img(n, n);
  int bpp = alpha ? 4 : 3;
  for (int r = 0; r < n; r++)
    for (int c = 0; c < n; c++) {
      const uint8_t* p = &bytes[(size_t(r) * n + c) * bpp];
      img.at(r, n - 1 - c) = {float(p[0]), float(p[1]), float(p[2]), alpha ? p[3] / 255.0f : 1.0f};
    }
  return img;
}

// Reads a sprite file back into its picture (the inverse of SpriteBytes).
inline Image SpriteFromBytes(const std::vector<uint8_t>& bytes, int n, bool alpha) {
  Image img(n, n);
  int bpp = alpha ? 4 : 3;
  for (int x = 0; x < n; x++)
    for (int y = 0; y < n; y++) {
      const uint8_t* p = &bytes[(size_t(x) * n + y) * bpp];
      img.at(x, y) = {float(p[0]), float(p[1]), float(p[2]), alpha ? p[3] / 255.0f : 1.0f};
    }
  return img;
}

}  // namespace paint
