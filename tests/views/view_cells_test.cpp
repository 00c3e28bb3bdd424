// Which cells each track view visits: the point-in-triangle test with its
// float rounding, the windows of every view, the reference cell near and past
// the border, and the chase views' cone for several headings. No display.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "platform/numbers.h"
#include "track/track.h"
#include "views/view_cells.h"
#include "views/views.h"

namespace {

std::vector<ViewCell> Window(const ViewWindow& window, int cx, int cy) {
  std::vector<ViewCell> cells(MaxViewCells);
  cells.resize(ListWindowCells(window, cx, cy, cells.data()));
  return cells;
}

std::vector<ViewCell> Chase(int cx, int cy, int h, int R, int back) {
  std::vector<ViewCell> cells(MaxViewCells);
  cells.resize(ListChaseCells(cx, cy, h, R, back, cells.data()));
  return cells;
}

bool SameCells(const std::vector<ViewCell>& a, const std::vector<ViewCell>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].dx != b[i].dx || a[i].dy != b[i].dy || a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

// The cells a view at (cx, cy) should draw, taken from what the same view
// draws around a cell far from the border: the same offsets, minus those that
// fall outside 1..49.
std::vector<ViewCell> Shifted(const std::vector<ViewCell>& central, int cx, int cy) {
  std::vector<ViewCell> out;
  for (const ViewCell& c : central) {
    long long x = (long long)cx + c.dx, y = (long long)cy + c.dy;
    if (x > 0 && x < 50 && y > 0 && y < 50) out.push_back({c.dx, c.dy, int(x), int(y)});
  }
  return out;
}

class ViewCells : public ::testing::Test {
 protected:
  void SetUp() override { InitTrackMap(); }
};

TEST(PointInTriangleTest, Cases) {
  struct Case {
    int x0, y0, x1, y1, x2, y2, px, py;
    int inside;
  };
  const Case cases[] = {
      {0, 0, 4, 4, -4, 4, 0, 2, 1},
      {0, 0, 4, 4, -4, 4, 0, 5, 0},
      {0, 0, 4, 4, -4, 4, 4, 4, 1},    // a corner
      {0, 0, 4, 4, -4, 4, 0, 4, 1},    // on the far edge
      {0, 0, 4, 0, 0, 4, 1, 1, 1},
      {0, 0, 4, 0, 0, 4, 3, 3, 0},
      {0, 0, 4, 0, 0, 4, 2, 2, 1},     // on the slanted edge
      {0, 0, 4, 0, 0, 4, 2, 0, 1},     // on a horizontal edge
      {0, 0, 4, 0, 0, 4, -1, 1, 0},
      {0, 0, 4, 0, 0, 4, 1, -1, 0},
      {0, 4, 4, 0, 0, 0, 1, 1, 1},     // the other winding
      {4, 0, 0, 4, 0, 0, 3, 3, 0},
      {0, 0, 1, 1, 2, 2, 1, 1, 0},     // three corners on one line
      {0, 0, 1, 1, 2, 2, 0, 0, 0},
      {3, 3, 3, 3, 3, 3, 3, 3, 0},     // all corners in one point
      {-10, -10, 10, -10, 0, 10, 0, 0, 1},
      // Extreme corners: the products are formed exactly, nothing overflows.
      {INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MIN, INT_MAX, 0, -5, 1},
      {INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MIN, INT_MAX, 1000000, 1000000, 0},
      // 2^-25 outside the slanted edge: s + t rounds to 1 in single precision,
      // so the point counts as inside.
      {0, 0, 1 << 25, 0, 0, 1 << 25, 1 << 24, (1 << 24) + 1, 1},
      {0, 0, 1 << 25, 0, 0, 1 << 25, 1 << 24, (1 << 24) + 64, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointInTriangle(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, c.px, c.py), c.inside)
        << "(" << c.x0 << "," << c.y0 << ") (" << c.x1 << "," << c.y1 << ") (" << c.x2 << "," << c.y2
        << ") point (" << c.px << "," << c.py << ")";
  }
}

TEST_F(ViewCells, WindowsAroundACentralCell) {
  struct Case {
    const char* view;
    ViewWindow window;
    int dyFirst, dyLast, dxFirst, dxLast;
  };
  const Case cases[] = {
      {"overhead tiles", RaceCameras[0].tiles, -4, 4, -5, 5},
      {"overhead objects", RaceCameras[0].objects, -4, 4, -5, 5},
      {"tilted tiles", RaceCameras[1].tiles, -6, 4, -7, 7},
      {"tilted objects", RaceCameras[1].objects, -6, 4, -6, 6},
      {"angled tiles", RaceCameras[2].tiles, -9, 4, -4, 9},
      {"angled objects", RaceCameras[2].objects, -9, 4, -4, 9},
      {"editor tiles", EditorTilesWindow, -5, 3, -5, 5},
      {"editor objects", EditorObjectsWindow, -5, 3, -5, 5},
      {"editor colmap", EditorColmapWindow, -5, 2, -5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    std::vector<ViewCell> cells = Window(c.window, 25, 24);
    ASSERT_EQ(int(cells.size()), (c.dyLast - c.dyFirst + 1) * (c.dxLast - c.dxFirst + 1));
    // dy is the outer loop, dx the inner one, both counting up.
    size_t i = 0;
    for (int dy = c.dyFirst; dy <= c.dyLast; dy++) {
      for (int dx = c.dxFirst; dx <= c.dxLast; dx++, i++) {
        ASSERT_EQ(cells[i].dx, dx);
        ASSERT_EQ(cells[i].dy, dy);
        ASSERT_EQ(cells[i].x, 25 + dx);
        ASSERT_EQ(cells[i].y, 24 + dy);
      }
    }
  }
  EXPECT_EQ(Window(RaceCameras[0].tiles, 25, 25).size(), 99u);
  EXPECT_EQ(Window(RaceCameras[1].tiles, 25, 25).size(), 165u);
  EXPECT_EQ(Window(RaceCameras[2].tiles, 25, 25).size(), 196u);
  EXPECT_EQ(Window(EditorColmapWindow, 25, 25).size(), 88u);
}

TEST_F(ViewCells, NearThePastTheBorderOnlyCellsOneToFortyNineAreVisited) {
  const ViewWindow windows[] = {RaceCameras[0].tiles, RaceCameras[1].tiles, RaceCameras[1].objects, RaceCameras[2].tiles,
                                EditorTilesWindow,   EditorColmapWindow};
  const int refs[][2] = {{0, 0}, {1, 1}, {50, 50}, {49, 0}, {0, 25}, {25, 50}, {3, 47}, {-3, 25}, {53, 25},
                         {25, -9}, {100, 100}, {INT_MIN, INT_MAX}, {INT_MAX, 0}};
  for (const ViewWindow& w : windows) {
    std::vector<ViewCell> central = Window(w, 25, 25);
    for (const auto& ref : refs) {
      SCOPED_TRACE(::testing::Message() << "window dy " << w.dyFirst << ".." << w.dyLast << " dx " << w.dxFirst
                                        << ".." << w.dxLast << " at " << ref[0] << "," << ref[1]);
      EXPECT_TRUE(SameCells(Window(w, ref[0], ref[1]), Shifted(central, ref[0], ref[1])));
    }
  }
  // The editor's first visit at (0, 0): x 1..5, y 1..3, the cursor cell undrawn.
  std::vector<ViewCell> corner = Window(EditorTilesWindow, 0, 0);
  ASSERT_EQ(corner.size(), 15u);
  EXPECT_EQ(corner.front().x, 1);
  EXPECT_EQ(corner.front().y, 1);
  EXPECT_EQ(corner.back().x, 5);
  EXPECT_EQ(corner.back().y, 3);
  EXPECT_EQ(Window(EditorColmapWindow, 0, 0).size(), 10u); // y 1..2 only
  // A car on the outer ring sees its own cell undrawn.
  for (const ViewCell& c : Window(RaceCameras[0].tiles, 50, 20)) EXPECT_NE(c.dx, 0);
  EXPECT_TRUE(Window(RaceCameras[0].tiles, 60, 20).empty());
}

TEST_F(ViewCells, SmallerMapLimitsBoundTheDrawnCells) {
  MapLimitX = 30;
  MapLimitY = 20;
  for (const ViewCell& c : Window(RaceCameras[2].tiles, 27, 18)) {
    EXPECT_LT(c.x, 30);
    EXPECT_LT(c.y, 20);
  }
  EXPECT_EQ(Window(RaceCameras[2].tiles, 27, 18).size(), size_t(7 * 11)); // x 23..29, y 9..19
  // A limit beyond the grid never reaches past cell 50.
  MapLimitX = MapLimitY = 1000;
  for (const ViewCell& c : Window(RaceCameras[2].tiles, 48, 48)) EXPECT_LE(c.x, 50);
}

// Whether the cell at offset (dx, dy) lies in the chase cone, worked out
// from the cone's shape: the offset (4 dx, 4 dy) inside the triangle with
// corners 80 units away at h + 130 and h + 230 degrees and `back` units away
// at h. Returns +1 inside, -1 outside, 0 when the point is within `margin`
// units of an edge (where the rounding of the corners decides).
int ConeSide(int dx, int dy, int h, int back, double margin) {
  const double rad = Pi / 180.0;
  double cx[3] = {80 * std::cos((h + 130) * rad), 80 * std::cos((h + 230) * rad), back * std::cos(h * rad)};
  double cy[3] = {80 * std::sin((h + 130) * rad), 80 * std::sin((h + 230) * rad), back * std::sin(h * rad)};
  double px = 4.0 * dx, py = 4.0 * dy;
  double area = (cx[1] - cx[0]) * (cy[2] - cy[0]) - (cy[1] - cy[0]) * (cx[2] - cx[0]);
  double sign = area > 0 ? 1.0 : -1.0;
  double nearest = 1e9;
  for (int i = 0; i < 3; i++) {
    int j = (i + 1) % 3;
    double ex = cx[j] - cx[i], ey = cy[j] - cy[i];
    double distance = sign * (ex * (py - cy[i]) - ey * (px - cx[i])) / std::hypot(ex, ey);
    nearest = std::min(nearest, distance);
  }
  if (nearest > margin) return 1;
  if (nearest < -margin) return -1;
  return 0;
}

TEST_F(ViewCells, ChaseConeKeepsTheCellsInFrontOfTheCamera) {
  const int headings[] = {0, 1, 37, 90, 91, 135, 180, 226, 270, 300, 359, -45, 451, -721};
  for (int back : {ChaseTilesConeBack, ChaseObjectsConeBack}) {
    for (int h : headings) {
      SCOPED_TRACE(::testing::Message() << "h " << h << " back " << back);
      std::vector<ViewCell> cells = Chase(25, 25, h, 12, back);
      std::vector<bool> listed(25 * 25, false);
      int previous = -1;
      for (const ViewCell& c : cells) {
        int index = (c.dy + 12) * 25 + (c.dx + 12);
        EXPECT_GT(index, previous); // drawing order: dy outer, dx inner
        previous = index;
        listed[index] = true;
      }
      int decided = 0;
      for (int dy = -12; dy <= 12; dy++) {
        for (int dx = -12; dx <= 12; dx++) {
          int side = ConeSide(dx, dy, h, back, 0.75);
          if (side == 0) continue;
          decided++;
          EXPECT_EQ(listed[(dy + 12) * 25 + (dx + 12)], side > 0) << "cell " << dx << "," << dy;
        }
      }
      EXPECT_GT(decided, 550);
      EXPECT_TRUE(listed[12 * 25 + 12]); // the reference cell itself
    }
  }
}

TEST_F(ViewCells, ChaseConeWithAnEdgeParallelToTheFirstAxis) {
  // h = 90 and h = 270: A and B share their second coordinate. The corners
  // round to (61, 51), (-61, 51), (0, -K) and their mirror images; the cell is
  // kept when (-4 dx, -4 dy) lies in that triangle, edges included.
  for (int h : {90, 270}) {
    for (int back : {60, 70}) {
      SCOPED_TRACE(::testing::Message() << "h " << h << " back " << back);
      int s = h == 90 ? 1 : -1;
      const long ax = 61 * s, ay = 51 * s, bx = -61 * s, by = 51 * s, kx = 0, ky = -back * s;
      auto cross = [](long ox, long oy, long px, long py, long qx, long qy) {
        return (px - ox) * (qy - oy) - (py - oy) * (qx - ox);
      };
      std::vector<ViewCell> expected;
      for (int dy = -12; dy <= 12; dy++) {
        for (int dx = -12; dx <= 12; dx++) {
          long px = -4 * dx, py = -4 * dy;
          long c1 = cross(ax, ay, bx, by, px, py), c2 = cross(bx, by, kx, ky, px, py), c3 = cross(kx, ky, ax, ay, px, py);
          bool inside = (c1 >= 0 && c2 >= 0 && c3 >= 0) || (c1 <= 0 && c2 <= 0 && c3 <= 0);
          if (inside) expected.push_back({dx, dy, 25 + dx, 25 + dy});
        }
      }
      EXPECT_TRUE(SameCells(Chase(25, 25, h, 12, back), expected));
      // The flat edge lies 51 units out, so every row of the window keeps cells.
      EXPECT_EQ(expected.front().dy, -12);
      EXPECT_EQ(expected.back().dy, 12);
    }
  }
}

TEST_F(ViewCells, ChaseViewsNearTheBorderAndOddRadii) {
  for (int h : {0, 91, 200}) {
    std::vector<ViewCell> central = Chase(25, 25, h, 12, ChaseTilesConeBack);
    const int refs[][2] = {{0, 0}, {2, 48}, {50, 25}, {25, 1}, {-5, 30}};
    for (const auto& ref : refs) {
      SCOPED_TRACE(::testing::Message() << "h " << h << " at " << ref[0] << "," << ref[1]);
      EXPECT_TRUE(SameCells(Chase(ref[0], ref[1], h, 12, ChaseTilesConeBack), Shifted(central, ref[0], ref[1])));
    }
  }
  EXPECT_TRUE(Chase(25, 25, 0, -1, ChaseTilesConeBack).empty());
  std::vector<ViewCell> one = Chase(25, 25, 0, 0, ChaseTilesConeBack);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].x, 25);
  // A huge radius visits at most the drawable cells, those inside the cone.
  std::vector<ViewCell> all = Chase(25, 25, 0, INT_MAX, ChaseObjectsConeBack);
  EXPECT_LE(all.size(), size_t(MaxViewCells));
  for (const ViewCell& c : all) EXPECT_GE(ConeSide(c.dx, c.dy, 0, ChaseObjectsConeBack, -0.75), 0);
}

// A reference cell about 2^30 cells from the grid with a radius that reaches
// it: the grid's cells lie some 4 * 2^30 units away, never inside the cone
// (their offsets times four do not fit in an int).
TEST_F(ViewCells, ChaseConeFarFromTheGridKeepsNoCell) {
  for (int cx : {25 - (1 << 30), 25 + (1 << 30), INT_MIN, INT_MAX}) {
    SCOPED_TRACE(cx);
    EXPECT_TRUE(Chase(cx, 25, 0, INT_MAX, ChaseTilesConeBack).empty());
    EXPECT_TRUE(Chase(25, cx, 90, INT_MAX, ChaseObjectsConeBack).empty());
  }
}

} // namespace
