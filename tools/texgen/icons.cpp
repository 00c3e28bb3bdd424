// icons.cpp - the editor's surface-type pictures, laid over the tiles when
// "Show Colmap" is ticked: a translucent tint with a frame and one clear symbol
// per type (rough, barrier, slick, ice, boost, reset), and the unused types
// 6..10 marked with their number. The overlay is never turned, so the symbols
// are drawn upright as the editor's camera sees them.
#include <cmath>
#include <string>

#include "tools/texgen/texgen.h"

namespace {

using namespace paint;

// Builds the overlay pictures in two layers. Each painter starts from Base, which fills a square
// image with the translucent tint and its frame, then draws its symbol over that, mostly through
// Stamp. A symbol is a function giving the signed distance from a texel centre to its edge,
// negative inside, so shapes are joined by taking the smaller distance. PaintSurfaceIcons collects
// the results in a vector whose index is the surface type.
constexpr int N = 128;

Image Base(Color tint, bool dashed) {
  Image img(N, N);
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) {
      float px = x + 0.5f, py = y + 0.5f;
      Color c = tint;
      c.a = 0.28f;
      // The rounded box reaches 60 texels from the centre, so the frame is a band 5 texels deep
      // starting about 4 texels in from the image's border.
      float frame = -BoxDistance(px, py, 64, 64, 60, 60, 10); // > 0 inside
      // Dashes follow x + y, so they run diagonally: 12 texels on, 12 off. Where a dash is off,
      // the band keeps the faint 0.28 tint.
      bool dash = !dashed || static_cast<int>((px + py) / 12) % 2 == 0;
      if (frame < 5 && frame > 0 && dash) c = Rgb(tint.r, tint.g, tint.b, 0.75f);
      if (frame <= 0) c.a = 0.12f;
      img.at(x, y) = c;
    }
  return img;
}

// Paints a shape given by its signed distance, with a dark outline.
template <typename F>
void Stamp(Image& img, F dist, Color fill, float outline = 3) {
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) {
      float d = dist(x + 0.5f, y + 0.5f);
      Color& c = img.at(x, y);
      // The dark pass must come first, since the fill then covers all of it but the rim that
      // reaches `outline` texels past the shape.
      c = Over(c, Rgb(20, 20, 24), Cover(d - outline) * 0.85f);
      c = Over(c, fill, Cover(d));
    }
}

// The points are x, y pairs and `width` is half the stroke's thickness. Fewer than two points
// leave the huge starting distance, so nothing is drawn.
float Polyline(float px, float py, const std::vector<float>& pts, float width) {
  float d = 1e9f;
  for (size_t i = 0; i + 3 < pts.size(); i += 2) d = std::min(d, SegmentDistance(px, py, pts[i], pts[i + 1], pts[i + 2], pts[i + 3]));
  return d - width;
}

Image Rough() {
  Image img = Base(Rgb(160, 110, 50), false);
  // Two rows of bumps: a washboard of rough ground.
  for (int row = 0; row < 2; row++) {
    std::vector<float> wave;
    // Seven points 11 texels apart, from x 31 to 97, alternate 7 below and 7 above the row's
    // middle; the first row swings between y 59 and 45.
    for (int i = 0; i <= 6; i++) wave.insert(wave.end(), {31.0f + i * 11, 52.0f + row * 24 + (i % 2 ? -7.0f : 7.0f)});
    Stamp(img, [&](float x, float y) { return Polyline(x, y, wave, 3.5f); }, Rgb(240, 190, 90));
  }
  return img;
}

Image Barrier() {
  Image img = Base(Rgb(220, 40, 40), false);
  auto board = [](float x, float y) { return BoxDistance(x, y, 64, 54, 42, 13, 3); };
  auto posts = [](float x, float y) {
    return std::min(BoxDistance(x, y, 36, 80, 5, 24, 1), BoxDistance(x, y, 92, 80, 5, 24, 1));
  };
  // The posts go first so that the board covers their upper ends.
  Stamp(img, posts, Rgb(200, 200, 205));
  // The board has its own loop because Stamp takes a single fill colour, while the stripes choose
  // theirs from px - py, changing every 14 texels.
  for (int y = 0; y < N; y++)
    for (int x = 0; x < N; x++) {
      float px = x + 0.5f, py = y + 0.5f;
      float d = board(px, py);
      bool red = static_cast<int>(std::floor((px - py + 200) / 14)) % 2 == 0;
      Color& c = img.at(x, y);
      c = Over(c, Rgb(20, 20, 24), Cover(d - 3) * 0.85f);
      c = Over(c, red ? Rgb(230, 40, 36) : Rgb(250, 250, 250), Cover(d));
    }
  return img;
}

Image Slick() {
  Image img = Base(Rgb(120, 60, 160), false);
  // A circle for the belly joined with a triangle whose tip is at y 18 and whose base lies inside
  // the circle at y 64.
  auto drop = [](float x, float y) {
    float dc = std::hypot(x - 64, y - 74) - 26;
    float tri = PolygonDistance(x, y, {64, 18, 88, 64, 40, 64});
    return std::min(dc, tri);
  };
  Stamp(img, drop, Rgb(24, 20, 36));
  // The highlight passes an outline of 0 so that no dark ring surrounds it.
  Stamp(img, [](float x, float y) { return std::hypot(x - 54, y - 70) - 7; }, Rgb(150, 110, 220), 0);
  return img;
}

Image Ice() {
  Image img = Base(Rgb(80, 200, 240), false);
  // Six arms, 60 degrees apart from straight up, each carry two pairs of barbs at 55% and 80% of
  // their 44 texels. Sines are subtracted because y grows downwards.
  auto flake = [](float x, float y) {
    float d = 1e9f;
    for (int k = 0; k < 6; k++) {
      float a = k * PiF / 3 + PiF / 2;
      float ex = 64 + std::cos(a) * 44, ey = 64 - std::sin(a) * 44;
      d = std::min(d, SegmentDistance(x, y, 64, 64, ex, ey) - 3.5f);
      for (float at : {0.55f, 0.8f}) {
        float bx = 64 + std::cos(a) * 44 * at, by = 64 - std::sin(a) * 44 * at;
        for (float side : {-1.0f, 1.0f}) {
          float b = a + side * 0.75f;
          d = std::min(d, SegmentDistance(x, y, bx, by, bx + std::cos(b) * 13, by - std::sin(b) * 13) - 3.0f);
        }
      }
    }
    return d;
  };
  Stamp(img, flake, Rgb(245, 252, 255));
  return img;
}

Image Boost() {
  Image img = Base(Rgb(120, 220, 60), false);
  for (int i = 0; i < 2; i++) {
    float x0 = 26 + i * 36;
    // The outline runs clockwise from the top left, with the notch as its last point. The second
    // chevron starts 36 texels on, which leaves 16 clear between the first one's tip (x 72) and
    // its notch (x 88).
    std::vector<float> chevron = {x0, 28, x0 + 20, 28, x0 + 46, 64, x0 + 20, 100, x0, 100, x0 + 26, 64};
    Stamp(img, [&](float x, float y) { return PolygonDistance(x, y, chevron); }, Rgb(255, 220, 40));
  }
  return img;
}

Image Reset() {
  Image img = Base(Rgb(230, 60, 220), false);
  auto arrow = [](float x, float y) {
    float r = std::hypot(x - 64, y - 64);
    float a = std::atan2(-(y - 64), x - 64); // counter-clockwise from east
    float ring = std::fabs(r - 34) - 7;
    // Leave a gap in the upper right where the arrow head sits.
    if (a > 0.15f && a < 1.25f) ring = std::max(ring, 4.0f);
    float hx = 64 + std::cos(0.15f) * 34, hy = 64 - std::sin(0.15f) * 34;
    // The head is centred on the ring at the gap's lower end, 0.15 radians above east, with its
    // point downwards.
    float head = PolygonDistance(x, y, {hx - 19, hy - 2, hx + 19, hy - 2, hx, hy + 22});
    return std::min(ring, head);
  };
  Stamp(img, arrow, Rgb(255, 200, 250));
  return img;
}

Image Unused(int number) {
  Image img = Base(Rgb(150, 150, 160), true);
  std::string text = std::to_string(number);
  Lettering l = SmallLetters(text.c_str());
  const float ux = 13, uy = 11;
  // Centres the text: half its width in cells to the left, and half of the five rows, 2.5 cells,
  // above the middle.
  float x0 = 64 - l.Width() * ux / 2, y0 = 64 - 2.5f * uy;
  Stamp(img, [&](float x, float y) { return LetteringDistance(l, x, y, x0, y0, ux, uy); }, Rgb(235, 235, 240));
  return img;
}

}  // namespace

std::vector<Image> PaintSurfaceIcons() {
  // Entry 0 is never painted and stays a default-constructed Image.
  std::vector<Image> icons(12);
  icons[1] = Rough();
  icons[2] = Barrier();
  icons[3] = Slick();
  icons[4] = Ice();
  icons[5] = Boost();
  for (int k = 6; k <= 10; k++) icons[k] = Unused(k);
  icons[11] = Reset();
  return icons;
}
