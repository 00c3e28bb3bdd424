// The scaled full screen's arithmetic that both back ends share: where the
// picture sits on surfaces of other shapes, how the bars map to its edges,
// and the blit's bottom-up target. (The SDL back end's use of it is tested
// with real pointer motion in pointer_test.)
#include <gtest/gtest.h>

#include "platform/letterbox.h"

namespace {

TEST(Letterbox, PictureKeepsItsAspectCentredOnAnySurface) {
  struct Case {
    int surfaceW, surfaceH;
    SurfaceRect expect;
  } cases[] = {
      {800, 600, {0, 0, 800, 600}},
      {1024, 1024, {0, 128, 1024, 768}}, // bars above and below
      {1280, 720, {160, 0, 960, 720}},   // bars left and right
      {1366, 768, {171, 0, 1024, 768}},  // an odd bar: the extra pixel goes right
      {801, 601, {0, 0, 801, 600}},      // one spare row: none of it above
      {0, 0, {0, 0, 800, 600}},          // not shown yet
  };
  for (const Case& c : cases) {
    SurfaceRect r = LetterboxRect(800, 600, c.surfaceW, c.surfaceH);
    EXPECT_EQ(r.x, c.expect.x) << c.surfaceW << "x" << c.surfaceH;
    EXPECT_EQ(r.y, c.expect.y) << c.surfaceW << "x" << c.surfaceH;
    EXPECT_EQ(r.w, c.expect.w) << c.surfaceW << "x" << c.surfaceH;
    EXPECT_EQ(r.h, c.expect.h) << c.surfaceW << "x" << c.surfaceH;
  }
}

TEST(Letterbox, SurfacePositionsMapIntoThePictureAndBarsToItsEdges) {
  const SurfaceRect shown = LetterboxRect(800, 600, 1366, 768);
  struct Case {
    int sx, sy;
    bool clamp, inside;
    int px, py;
  } cases[] = {
      {171, 0, false, true, 0, 0},
      {1194, 767, false, true, 799, 599}, // the picture's last pixel
      {1195, 767, false, false, 0, 0},    // the first of the right bar
      {170, 300, false, false, 0, 0},
      {0, 300, true, true, 0, 234},       // the left bar: the left edge
      {1365, -5, true, true, 799, 0},     // beyond the corner: the corner
      {683, 384, true, true, 400, 300},
  };
  for (const Case& c : cases) {
    int px = 0, py = 0;
    ASSERT_EQ(SurfaceToPicture(shown, 800, 600, c.sx, c.sy, c.clamp, px, py), c.inside) << c.sx << "," << c.sy;
    if (!c.inside) continue;
    EXPECT_EQ(px, c.px) << c.sx << "," << c.sy;
    EXPECT_EQ(py, c.py) << c.sx << "," << c.sy;
  }
  int px, py;
  EXPECT_FALSE(SurfaceToPicture({0, 0, 0, 0}, 800, 600, 0, 0, true, px, py));
}

TEST(Letterbox, BlitTargetCountsRowsFromTheBottom) {
  int to[4];
  BlitTarget(LetterboxRect(800, 600, 1024, 1000), 1000, to);
  // The picture is 1024 x 768 at y = 116: 116 rows of bar below it too.
  EXPECT_EQ(to[0], 0);
  EXPECT_EQ(to[1], 116);
  EXPECT_EQ(to[2], 1024);
  EXPECT_EQ(to[3], 884);
}

}  // namespace
