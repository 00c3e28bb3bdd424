// tiles.cpp - paints the ground tiles of the tile table (assets/assets.h): asphalt
// pieces with kerbs, edge lines, curves, the start line and markings, and the
// ground series (sand, grass, gravel, dirt, snow, stone, transitions, barriers).
//
// Every material is painted from fields that repeat with the tile and look the
// same under every quarter turn and mirror image, and every shape meets the
// tile edges at the same place on every tile that shares that edge profile, so
// neighbouring cells continue each other whichever way they are turned.
#include "assets/assets.h"
#include "tools/texgen/texgen.h"

#include <cmath>

namespace {

using namespace paint;

constexpr int N = 128;           // tile edge in pixels (one cell, 4 world units)
constexpr float KerbWidth = 16;  // kerb band, from the road's edge inwards
constexpr float LineFrom = 22, LineTo = 28;       // white line inside a kerb
constexpr float BareLineFrom = 8, BareLineTo = 14; // edge line without a kerb
constexpr float StripePeriod = 32; // one red and one white kerb block

// The shared material fields, made once.
struct Materials {
  Field asphalt, asphaltFine, sand, sandFine, grass, grassFine, dirt, snow, wobble, frost, moss;
  std::vector<float> pebbleX, pebbleY, pebbleShade; // gravel stones, symmetric set
};

Materials Make() {
  Materials m;
  m.asphalt = Symmetrize(FbmField(N, 16, 3, 11));
  m.sand = Symmetrize(FbmField(N, 8, 4, 21));
  m.grass = Symmetrize(FbmField(N, 8, 4, 31));
  m.dirt = Symmetrize(FbmField(N, 4, 5, 41));
  m.snow = Symmetrize(FbmField(N, 4, 4, 51));
  m.wobble = Symmetrize(FbmField(N, 4, 3, 61));
  m.frost = Symmetrize(FbmField(N, 16, 3, 71));
  m.moss = Symmetrize(FbmField(N, 16, 3, 81));
  // Fine grain: per pixel, no symmetry needed at this scale.
  m.asphaltFine = Field(N);
  m.sandFine = Field(N);
  m.grassFine = Field(N);
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) {
      m.asphaltFine.at(x, y) = Rand01(x, y, 101) * 2 - 1;
      m.sandFine.at(x, y) = Rand01(x, y, 102) * 2 - 1;
      m.grassFine.at(x, y) = Rand01(x, y, 103) * 2 - 1;
    }
  // Gravel: small stones on a jittered lattice that repeats with the tile. The
  // stones are a few pixels across, so a stone cut by a turned neighbour's
  // edge does not show.
  for (int j = 0; j < 32; j++)
    for (int i = 0; i < 32; i++) {
      m.pebbleX.push_back(i * 4 + 0.5f + Rand01(i, j, 91) * 3);
      m.pebbleY.push_back(j * 4 + 0.5f + Rand01(i, j, 92) * 3);
      m.pebbleShade.push_back(Rand01(i, j, 93) * 2 - 1);
    }
  return m;
}

const Materials& M() {
  static const Materials m = Make();
  return m;
}

// ---- materials -------------------------------------------------------------

Color Asphalt(int x, int y) {
  const Materials& m = M();
  float f = m.asphaltFine.at(x, y), med = m.asphalt.at(x, y);
  Color c = Rgb(84, 86, 91);
  c = Add(c, med * 5 + f * 10);
  float speck = Rand01(x, y, 201);
  if (speck > 0.985f) c = Add(c, 34);       // light aggregate
  else if (speck < 0.012f) c = Add(c, -22); // dark pits
  return c;
}

Color Sand(int x, int y) {
  const Materials& m = M();
  float f = m.sandFine.at(x, y), med = m.sand.at(x, y);
  Color c = Mix(Rgb(212, 186, 134), Rgb(200, 172, 118), Clamp01(0.5f + med * 0.8f));
  c = Add(c, f * 9 + Rand01(x / 2, y / 2, 216) * 6 - 3);
  if (Rand01(x, y, 202) > 0.992f) c = Scale(c, 0.78f);
  return c;
}

Color Grass(int x, int y) {
  const Materials& m = M();
  float f = m.grassFine.at(x, y), med = m.grass.at(x, y);
  // Short blades: fine noise stretched a little along a per-pixel direction,
  // over a gentle colour wash that the symmetric field keeps seamless.
  float blade = (Rand01(x / 2, y, 217) + Rand01(x, y / 2, 218)) - 1;
  Color c = Mix(Rgb(66, 120, 46), Rgb(88, 134, 50), Clamp01(0.5f + med * 0.5f));
  c = Add(c, f * 7 + blade * 9);
  if (Rand01(x, y, 203) > 0.975f) c = Mix(c, Rgb(136, 172, 78), 0.5f); // blade tips
  return c;
}

Color Dirt(int x, int y) {
  const Materials& m = M();
  float med = m.dirt.at(x, y), f = m.sandFine.at(y, x);
  Color c = Mix(Rgb(124, 88, 56), Rgb(96, 66, 42), Clamp01(0.5f + med));
  c = Add(c, f * 7);
  if (Rand01(x, y, 204) > 0.985f) c = Mix(c, Rgb(160, 140, 120), 0.6f);
  return c;
}

Color Snow(int x, int y) {
  const Materials& m = M();
  float med = m.snow.at(x, y), f = m.sandFine.at(x, y);
  Color c = Mix(Rgb(242, 246, 252), Rgb(206, 218, 236), Clamp01(0.45f + med));
  c = Add(c, f * 3);
  if (Rand01(x, y, 205) > 0.993f) c = Rgb(255, 255, 255);
  return c;
}

Color Gravel(int x, int y) {
  const Materials& m = M();
  float px = x + 0.5f, py = y + 0.5f;
  float d1 = 1e9f, d2 = 1e9f;
  float shade = 0;
  int ci = x / 4, cj = y / 4;
  for (int j = cj - 2; j <= cj + 2; j++)
    for (int i = ci - 2; i <= ci + 2; i++) {
      size_t k = size_t(Wrap(j, 32)) * 32 + Wrap(i, 32);
      float dx = px - (m.pebbleX[k] + (i - Wrap(i, 32)) * 4.0f);
      float dy = py - (m.pebbleY[k] + (j - Wrap(j, 32)) * 4.0f);
      float d = std::sqrt(dx * dx + dy * dy);
      if (d < d1) {
        d2 = d1;
        d1 = d;
        shade = m.pebbleShade[k];
      } else if (d < d2) {
        d2 = d;
      }
    }
  float gap = d2 - d1; // small near the joints between stones
  Color stone = Add(Mix(Rgb(156, 148, 136), Rgb(128, 124, 120), Clamp01(0.5f + m.sand.at(x, y))), shade * 20);
  stone = Add(stone, -d1 * 3.0f); // rounded: darker away from the centre
  Color c = Mix(Rgb(96, 88, 78), stone, Smooth(0.2f, 1.6f, gap));
  return Add(c, m.sandFine.at(x, y) * 6);
}

Color Stone(int x, int y) {
  int bx = x / 16, by = y / 16;
  float lx = x % 16 + 0.5f, ly = y % 16 + 0.5f;
  float d = BoxDistance(lx, ly, 8, 8, 6.8f, 6.8f, 2.5f);
  float shade = Rand01(bx, by, 206) * 2 - 1;
  Color sett = Add(Rgb(132, 128, 124), shade * 14);
  sett = Add(sett, (8 - ly) * 0.9f + M().asphaltFine.at(x, y) * 6); // lit from the north
  Color joint = Rgb(70, 66, 60);
  return Mix(sett, joint, Clamp01(d + 0.5f));
}

Color Flowers(int x, int y) {
  Color c = Grass(x, y);
  // Small blossoms on a 16-pixel lattice, jittered, kept clear of the edges so
  // that no blossom is cut by a tile edge.
  for (int j = 0; j < 8; j++)
    for (int i = 0; i < 8; i++) {
      if (Rand01(i, j, 207) < 0.45f) continue;
      float cx = i * 16 + 4 + Rand01(i, j, 208) * 8, cy = j * 16 + 4 + Rand01(i, j, 209) * 8;
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - 2.2f;
      float pick = Rand01(i, j, 210);
      Color petal = pick < 0.33f ? Rgb(250, 240, 120) : (pick < 0.66f ? Rgb(245, 245, 250) : Rgb(230, 110, 170));
      c = Mix(c, petal, Cover(d));
      c = Mix(c, Rgb(230, 170, 40), Cover(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - 0.8f));
    }
  return c;
}

Color Pebbles(int x, int y) {
  Color c = Sand(x, y);
  // A few stones of mixed sizes anywhere in the cell, clear of its edges.
  for (int i = 0; i < 14; i++) {
    float cx = 10 + Rand01(i, 1, 212) * 108, cy = 10 + Rand01(i, 2, 213) * 108;
    float r = 1.5f + Rand01(i, 3, 214) * Rand01(i, 4, 219) * 5;
    float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
    float d = std::sqrt(dx * dx * 0.8f + dy * dy * 1.2f) - r;
    c = Mix(c, Scale(c, 0.8f), Cover(std::sqrt((dx - 1) * (dx - 1) * 0.8f + (dy - 1.2f) * (dy - 1.2f) * 1.2f) - r));
    Color stone = Add(Rgb(156, 146, 132), (Rand01(i, 5, 215) - 0.5f) * 40 - dy * 3);
    c = Mix(c, stone, Cover(d));
  }
  return c;
}

// ---- road pieces -----------------------------------------------------------

enum class Edge { Kerb, Line };

// The road's geometry at one pixel: how far it is inside the road (pixels,
// negative outside), where along the road's edge it lies (for the kerb
// blocks), and whether the kerb there is all red (short kerb nubs).
struct RoadAt {
  float d;
  float along;
  bool allRed;
};

Color KerbColor(int x, int y, float d, float along, bool allRed) {
  float local = std::fmod(along + StripePeriod * 64 + 8, StripePeriod);
  float edgeDist = std::min({local, std::fabs(local - 16), StripePeriod - local});
  bool red = allRed || local < 16;
  Color red_ = Add(Rgb(200, 36, 32), M().asphaltFine.at(x, y) * 6);
  Color white = Add(Rgb(238, 236, 230), M().asphaltFine.at(x, y) * 5);
  Color c = red ? red_ : white;
  if (!allRed) c = Mix(c, Scale(Mix(red_, white, 0.5f), 0.8f), 0.5f * Clamp01(1.0f - edgeDist)); // block joint
  // The kerb's rounded top: brighter along its middle, a dark seam at both sides.
  float across = std::fabs(d - KerbWidth / 2) / (KerbWidth / 2);
  c = Scale(c, 1.05f - 0.16f * across * across);
  float seam = std::min(std::fabs(d), std::fabs(d - KerbWidth));
  c = Mix(c, Rgb(40, 36, 36), 0.6f * Clamp01(1.2f - seam));
  return c;
}

Color PaintLine(Color base, int x, int y, float d, float from, float to) {
  float inside = std::min(d - from, to - d); // >0 inside the line
  float wear = 0.82f + 0.18f * M().frost.at(x + 37, y + 11);
  return Mix(base, Rgb(236, 236, 228), Clamp01(inside + 0.5f) * wear);
}

Color RoadPixel(int x, int y, const RoadAt& r, Edge style) {
  Color ground = Sand(x, y), road = Asphalt(x, y);
  Color c = Mix(ground, road, Clamp01(r.d + 0.5f));
  if (r.d < -1) return c;
  if (style == Edge::Kerb) {
    float inKerb = std::min(r.d, KerbWidth - r.d);
    if (inKerb > -1) c = Mix(c, KerbColor(x, y, r.d, r.along, r.allRed), Clamp01(inKerb + 0.5f) * Clamp01(r.d + 0.5f));
    c = PaintLine(c, x, y, r.d, LineFrom, LineTo);
  } else {
    c = PaintLine(c, x, y, r.d, BareLineFrom, BareLineTo);
  }
  return c;
}

using RoadShape = RoadAt (*)(float px, float py);

RoadAt StraightShape(float px, float py) { return {py, px, false}; }

// Outer corner: the edge arcs round the cell's south-east corner with the
// cell's full width as radius; six kerb blocks fit the quarter circle.
RoadAt CurveShape(float px, float py) {
  float dx = 128 - px, dy = 128 - py;
  float theta = std::atan2(dy, dx);
  return {128 - std::hypot(dx, dy), theta / (PiF / 2) * 6 * StripePeriod, false};
}

RoadAt InnerShape(float px, float py) { return {std::hypot(128 - px, 128 - py), 0, true}; }

// Diagonal corner: the edge runs from the north-east to the south-west corner;
// the bands are measured along the axes so that they meet the straight pieces
// at the same height on the cell edges.
RoadAt ChamferShape(float px, float py) {
  float along = (px - py + 128) / 256 * 6 * StripePeriod;
  return {px + py - 128, along, px > 116 || py > 116};
}

RoadAt FillerShape(float px, float py) { return {px + py, 0, true}; }

// Wide curve over 2 x 2 cells: radius two cells round the block's south-east
// corner; twelve kerb blocks fit the quarter circle. `cx`, `cy` pick the cell.
template <int cx, int cy>
RoadAt WideShape(float px, float py) {
  float bx = px + 128 * cx, by = py + 128 * cy;
  float dx = 256 - bx, dy = 256 - by;
  float theta = std::atan2(dy, dx);
  return {256 - std::hypot(dx, dy), theta / (PiF / 2) * 12 * StripePeriod, false};
}

Image PaintRoad(RoadShape shape, Edge style) {
  Image img(N, N);
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) img.at(x, y) = RoadPixel(x, y, shape(x + 0.5f, y + 0.5f), style);
  return img;
}

Image PaintPlain(Color (*material)(int, int)) {
  Image img(N, N);
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) img.at(x, y) = material(x, y);
  return img;
}

// Black and white chequer painted over a road picture (rows from y0 down).
void PaintChequer(Image& img, float x0, float x1, float y0) {
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) {
      float px = x + 0.5f, py = y + 0.5f;
      if (py < y0 - 1) continue;
      float inside = std::min({px - x0, x1 - px, py - y0});
      if (inside < -1) continue;
      bool white = ((x / 16) + (y / 16)) % 2 == 0;
      Color paint = white ? Rgb(240, 240, 234) : Rgb(24, 24, 28);
      paint = Add(paint, M().asphaltFine.at(x, y) * 5);
      img.at(x, y) = Mix(img.at(x, y), paint, Clamp01(inside + 0.5f) * 0.96f);
    }
}

Image PaintFrame() {
  Image img(N, N);
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) {
      bool red = ((x / 32) + (y / 32)) % 2 == 0;
      float lx = x % 32 + 0.5f, ly = y % 32 + 0.5f;
      Color c = red ? Rgb(198, 36, 32) : Rgb(236, 234, 228);
      c = Add(c, M().asphaltFine.at(x, y) * 6);
      c = Scale(c, 1.04f - 0.0025f * ((lx - 16) * (lx - 16) + (ly - 16) * (ly - 16)) / 6);
      float joint = std::min({lx, 32 - lx, ly, 32 - ly});
      c = Mix(c, Rgb(50, 46, 46), Clamp01(1.5f - joint) * 0.7f);
      img.at(x, y) = c;
    }
  return img;
}

void PaintPolygon(Image& img, const std::vector<float>& poly, Color fill, float outline, Color outlineColor) {
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) {
      float d = PolygonDistance(x + 0.5f, y + 0.5f, poly);
      Color c = img.at(x, y);
      if (outline > 0) c = Mix(c, outlineColor, Cover(d - outline));
      float wear = 0.85f + 0.15f * M().frost.at(x + 5, y + 19);
      c = Mix(c, fill, Cover(d) * wear);
      img.at(x, y) = c;
    }
}

Image PaintStartBox() {
  Image img = PaintPlain(Asphalt);
  PaintPolygon(img, {56, 24, 100, 24, 100, 104, 56, 104, 56, 98, 94, 98, 94, 30, 56, 30}, Rgb(236, 236, 228), 0, {});
  return img;
}

Image PaintArrow() {
  Image img = PaintPlain(Asphalt);
  PaintPolygon(img, {20, 54, 68, 54, 68, 34, 108, 64, 68, 94, 68, 74, 20, 74}, Rgb(236, 236, 228), 0, {});
  return img;
}

Image PaintDashes() {
  Image img = PaintPlain(Asphalt);
  PaintPolygon(img, {16, 61, 48, 61, 48, 67, 16, 67}, Rgb(236, 236, 228), 0, {});
  PaintPolygon(img, {80, 61, 112, 61, 112, 67, 80, 67}, Rgb(236, 236, 228), 0, {});
  return img;
}

Image PaintBoost() {
  Image img = PaintPlain(Asphalt);
  for (int i = 0; i < 3; i++) {
    float x0 = 18 + i * 32;
    std::vector<float> chevron = {x0, 28, x0 + 16, 28, x0 + 38, 64, x0 + 16, 100, x0, 100, x0 + 22, 64};
    Color fill = i == 1 ? Rgb(255, 190, 30) : Rgb(255, 226, 60);
    PaintPolygon(img, chevron, fill, 2.0f, Rgb(30, 26, 20));
  }
  return img;
}

Image PaintIce() {
  Image img = PaintPlain(Asphalt);
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) {
      // A sheet of ice over the asphalt: pale, slightly clouded, with frost
      // grains and glints; the clouding is gentle so no pattern shows.
      float cloud = M().frost.at(x, y) * 0.5f + M().snow.at(x, y) * 0.5f;
      Color ice = Mix(Rgb(176, 204, 224), Rgb(222, 236, 248), Clamp01(0.5f + cloud * 0.6f));
      ice = Add(ice, (Rand01(x, y, 221) - 0.5f) * 18 + (Rand01(x / 2, y / 2, 222) - 0.5f) * 10);
      Color c = Mix(img.at(x, y), ice, 0.78f);
      if (Rand01(x, y, 220) > 0.992f) c = Rgb(255, 255, 255);
      img.at(x, y) = c;
    }
  return img;
}

Image PaintOil() {
  Image img = PaintPlain(Asphalt);
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) {
      float px = x + 0.5f - 64, py = y + 0.5f - 64;
      float r = std::hypot(px, py);
      float edge = 40 + PeriodicNoise(std::atan2(py, px) / (2 * PiF) * 8 + 8, 0.5f, 8, 230) * 9;
      float d = r - edge;
      Color c = img.at(x, y);
      Color oil = Rgb(18, 18, 24);
      // A thin rainbow sheen near the rim and a soft highlight.
      float rim = Clamp01(1 - std::fabs(d + 5) / 4);
      float hue = std::fmod(r * 0.35f + 10, 6.0f);
      Color sheen = hue < 2 ? Rgb(90, 40, 120) : (hue < 4 ? Rgb(30, 90, 110) : Rgb(110, 100, 30));
      oil = Mix(oil, sheen, rim * 0.7f);
      oil = Mix(oil, Rgb(90, 96, 110), Clamp01(1 - std::hypot(px + 14, py + 12) / 12) * 0.5f);
      img.at(x, y) = Mix(c, oil, Cover(d));
    }
  return img;
}

// ---- ground transitions and barriers -----------------------------------------

// Where material `inner` gives way to `outer`: d > 0 inside `inner`. The
// boundary wanders by a field shared by all tiles, so it continues across
// cells.
using Material = Color (*)(int, int);

float EdgeShape(int kind, float px, float py) {
  switch (kind) {
    case 0: return 64 - py;                               // north half
    case 1: return 64 - std::hypot(px, py);               // north-west quarter
    default: return std::hypot(128 - px, 128 - py) - 64;  // all but the south-east quarter
  }
}

Image PaintTransition(Material inner, Material outer, int kind, float softness) {
  Image img(N, N);
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) {
      float d = EdgeShape(kind, x + 0.5f, y + 0.5f) + M().wobble.at(x, y) * 7;
      Color a = inner(x, y), b = outer(x, y);
      float t = Smooth(-softness, softness, d + M().grassFine.at(x, y) * softness * 0.6f);
      img.at(x, y) = Mix(b, a, t);
    }
  return img;
}

Image PaintBarrier(int kind) {
  Image img(N, N);
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) {
      float px = x + 0.5f, py = y + 0.5f;
      float w, along;
      if (kind == 0) {
        w = py - 64;
        along = px;
      } else if (kind == 1) { // grass in the north-west quarter
        w = std::hypot(px, py) - 64;
        along = std::atan2(py, px) / (PiF / 2) * 3 * StripePeriod;
      } else { // sand in the south-east quarter
        w = 64 - std::hypot(128 - px, 128 - py);
        along = std::atan2(128 - py, 128 - px) / (PiF / 2) * 3 * StripePeriod;
      }
      // w < 0 on the grass side, > 0 on the sand side (towards the road).
      Color ground = w < 0 ? Grass(x, y) : Sand(x, y);
      Color c = ground;
      if (w > 10) c = Scale(c, 1 - 0.4f * Clamp01((21 - w) / 8)); // shadow on the sand
      // A wall of tyres: one tyre every 16 pixels along the wall, touching
      // its neighbours, each a black ring round a dark hole.
      float local = std::fmod(along + 32 * 64, 32.0f);
      float r = std::hypot(local - 16, w);
      float tyre = r - 15.2f;
      if (tyre < 1) {
        Color rubber = Add(Rgb(34, 34, 38), M().asphaltFine.at(x, y) * 6 - w * 1.2f);
        rubber = Mix(rubber, Rgb(74, 74, 80), Clamp01(1 - std::fabs(r - 11.5f) / 1.5f) * 0.6f); // tread ring
        rubber = Mix(rubber, Rgb(12, 12, 14), Cover(r - 6.5f));                                // the hole
        c = Mix(c, rubber, Cover(tyre));
      }
      img.at(x, y) = c;
    }
  return img;
}

}  // namespace

std::vector<paint::Image> PaintTiles() {
  std::vector<Image> t(TileLast + 1);
  t[1] = PaintPlain(Asphalt);
  t[2] = PaintFrame();
  t[3] = PaintRoad(StraightShape, Edge::Kerb);
  t[4] = PaintRoad(CurveShape, Edge::Kerb);
  t[5] = PaintRoad(InnerShape, Edge::Kerb);
  t[6] = PaintRoad(ChamferShape, Edge::Kerb);
  t[7] = PaintRoad(FillerShape, Edge::Kerb);
  t[8] = PaintRoad(WideShape<0, 0>, Edge::Kerb);
  t[9] = PaintRoad(WideShape<1, 0>, Edge::Kerb);
  t[10] = PaintRoad(WideShape<0, 1>, Edge::Kerb);
  t[11] = PaintPlain(Asphalt);
  PaintChequer(t[11], 48, 80, -10);
  t[12] = PaintRoad(StraightShape, Edge::Kerb);
  PaintChequer(t[12], 48, 80, 32);
  t[13] = PaintStartBox();
  t[14] = PaintArrow();
  t[15] = PaintRoad(StraightShape, Edge::Line);
  t[16] = PaintRoad(CurveShape, Edge::Line);
  t[17] = PaintRoad(InnerShape, Edge::Line);
  t[18] = PaintDashes();
  t[19] = PaintBoost();
  t[20] = PaintIce();
  t[21] = PaintOil();
  t[22] = PaintPlain(Sand);
  t[23] = PaintPlain(Grass);
  t[24] = PaintPlain(Gravel);
  t[25] = PaintPlain(Dirt);
  t[26] = PaintPlain(Snow);
  t[27] = PaintPlain(Stone);
  t[28] = PaintTransition(Grass, Sand, 0, 3);
  t[29] = PaintTransition(Grass, Sand, 1, 3);
  t[30] = PaintTransition(Grass, Sand, 2, 3);
  t[31] = PaintBarrier(0);
  t[32] = PaintBarrier(1);
  t[33] = PaintBarrier(2);
  t[34] = PaintTransition(Gravel, Sand, 0, 1.5f);
  t[35] = PaintTransition(Gravel, Sand, 1, 1.5f);
  t[36] = PaintTransition(Gravel, Sand, 2, 1.5f);
  t[37] = PaintPlain(Flowers);
  t[38] = PaintPlain(Pebbles);
  return t;
}
