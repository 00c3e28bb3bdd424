// view_cells.cpp - the cells each track view visits: the drawable part of its
// window around the reference cell and, for the chase views, the view cone,
// with the point-in-triangle test it rests on. Reads MapLimitX/MapLimitY and
// the engine's CosDeg/SinDeg; draws nothing. Game thread only.
#include <cmath>
#include <cstdint>

#include "engine/engine.h"
#include "track/track.h"
#include "views/view_cells.h"
#include "views/views.h"

// Corners are rounded to whole units, halves to even (the default rounding
// mode), as the cone test works on integers.
// Corners beyond int's range (cells far outside the grid) saturate.
static int RoundToInt(float value) {
  float rounded = std::nearbyint(value);
  if (!(rounded > -2147483648.0f)) return INT32_MIN;
  if (rounded >= 2147483648.0f) return INT32_MAX;
  return static_cast<int>(rounded);
}

// s and t are the point's coordinates along the edges from the first corner to
// the second and to the third. The products are formed exactly (128 bits hold
// any of them), then each quantity is rounded to a 32-bit float as it is used.
int PointInTriangle(int x0, int y0, int x1, int y1, int x2, int y2, int px, int py) {
  using Wide = __int128;
  Wide dx1 = Wide(x1) - x0, dy1 = Wide(y1) - y0;
  Wide dx2 = Wide(x2) - x0, dy2 = Wide(y2) - y0;
  Wide qx = Wide(px) - x0, qy = Wide(py) - y0;
  float det = static_cast<float>(dx1 * dy2 - dy1 * dx2);
  if (det == 0.0f) return 0; // three corners on one line contain no point
  float s = static_cast<float>(qx * dy2 - dx2 * qy) / det;
  float t = static_cast<float>(dx1 * qy - dy1 * qx) / det;
  float u = s + t;
  return u >= 0.0f && u <= 1.0f && s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f ? 1 : 0;
}

// The offsets d of the window [first, last] whose cell c + d lies inside
// 1 .. limit - 1 (and inside the grid). Clipping the loop to these gives the
// same cells in the same order as running the whole window and skipping the
// rest, but never loops over offsets that cannot be drawn, however large the
// window; 64-bit bounds keep extreme arguments from overflowing.
static bool ClipRange(int first, int last, int c, int limit, int& from, int& to) {
  int64_t top = limit < MapSize ? limit : MapSize;
  int64_t lo = first > int64_t(1) - c ? first : int64_t(1) - c;
  int64_t hi = last < top - 1 - c ? last : top - 1 - c;
  if (lo > hi) return false;
  from = static_cast<int>(lo);
  to = static_cast<int>(hi);
  return true;
}

int ListWindowCells(const ViewWindow& window, int cx, int cy, ViewCell* out) {
  int dyFrom, dyTo, dxFrom, dxTo;
  if (!ClipRange(window.dyFirst, window.dyLast, cy, MapLimitY, dyFrom, dyTo)) return 0;
  if (!ClipRange(window.dxFirst, window.dxLast, cx, MapLimitX, dxFrom, dxTo)) return 0;
  int count = 0;
  for (int dy = dyFrom; dy <= dyTo; dy++) {
    for (int dx = dxFrom; dx <= dxTo; dx++) out[count++] = {dx, dy, cx + dx, cy + dy};
  }
  return count;
}

// The cone for heading h: for the cell at offset (dx, dy) the corners
// A = 80 (cos, sin)(h - 50) + 4 (dx, dy), B likewise at h + 50 and
// C = coneBack (cos, sin)(h + 180) + 4 (dx, dy), each coordinate rounded; the
// cell is kept when the triangle ABC holds the reference cell's centre. The
// corner directions depend on h alone and are worked out once per view.
int ListChaseCells(int cx, int cy, int h, int R, int coneBack, ViewCell* out) {
  if (R < 0) return 0;
  ViewCell window[MaxViewCells];
  int count = ListWindowCells({-R, R, -R, R}, cx, cy, window);
  float heading = static_cast<float>(static_cast<int64_t>(h));
  const float ax = 80.0f * CosDeg(heading - 50.0f), ay = 80.0f * SinDeg(heading - 50.0f);
  const float bx = 80.0f * CosDeg(heading + 50.0f), by = 80.0f * SinDeg(heading + 50.0f);
  const float back = static_cast<float>(coneBack);
  const float kx = back * CosDeg(heading + 180.0f), ky = back * SinDeg(heading + 180.0f);
  int kept = 0;
  for (int i = 0; i < count; i++) {
    // 64 bits: a reference cell far outside the grid gives offsets whose four
    // times do not fit in an int.
    const float ox = static_cast<float>(4 * static_cast<int64_t>(window[i].dx));
    const float oy = static_cast<float>(4 * static_cast<int64_t>(window[i].dy));
    if (PointInTriangle(RoundToInt(ax + ox), RoundToInt(ay + oy), RoundToInt(bx + ox), RoundToInt(by + oy),
                        RoundToInt(kx + ox), RoundToInt(ky + oy), 0, 0)) {
      out[kept++] = window[i];
    }
  }
  return kept;
}
