// icon.cpp - the game's desktop icon: a rounded green plate with a bend of
// road, a chequered start line across it and a red car taking the bend,
// painted at any edge length (the installed game ships several sizes).
#include <cmath>

#include "tools/texgen/texgen.h"

namespace {

using namespace paint;

// The bend is a quarter circle round the plate's bottom-right corner, from
// the bottom edge (180 degrees) to the right edge (270 degrees); angles grow
// towards the top right, the way the car drives.
constexpr float BendRadius = 0.62f;    // of the edge length
constexpr float RoadHalfWidth = 0.14f;
constexpr float StartLineAngle = 252.0f * PiF / 180.0f;
constexpr float CarAngle = 222.0f * PiF / 180.0f;

// The car seen from above in its own frame (along: forwards, across: to its
// left), in units of the edge length. Returns the colour over `base`.
Color PaintCar(Color base, float along, float across, float px) {
  // A soft shadow a little behind and below the body.
  float shadow = BoxDistance(along + 0.012f, across - 0.018f, 0, 0, 0.125f, 0.07f, 0.035f);
  base = Over(base, Rgb(10, 20, 10), 0.45f * Cover(shadow / px - 1.5f));
  float body = BoxDistance(along, across, 0, 0, 0.12f, 0.068f, 0.03f);
  Color paint = Mix(Rgb(235, 55, 45), Rgb(150, 20, 25), Clamp01(0.5f - across / 0.14f));
  base = Over(base, Rgb(60, 10, 10), Cover(body / px));
  base = Over(base, paint, Cover(body / px + 1.0f));
  // The windscreen ahead of the middle, the rear window behind it.
  float screen = BoxDistance(along, across, 0.035f, 0, 0.022f, 0.05f, 0.012f);
  base = Over(base, Rgb(40, 60, 90), Cover(screen / px));
  float rear = BoxDistance(along, across, -0.07f, 0, 0.014f, 0.045f, 0.01f);
  base = Over(base, Rgb(40, 60, 90), Cover(rear / px));
  // Headlights at the front corners.
  for (float side : {-0.042f, 0.042f}) {
    float lamp = BoxDistance(along, across, 0.112f, side, 0.008f, 0.014f, 0.006f);
    base = Over(base, Rgb(255, 240, 170), Cover(lamp / px));
  }
  return base;
}

}  // namespace

Image PaintIcon(int size) {
  Image img(size, size, Rgb(0, 0, 0, 0));
  const float s = static_cast<float>(size);
  const float px = 1.0f / s; // one pixel in units of the edge length
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      float u = (x + 0.5f) * px, v = (y + 0.5f) * px;
      // The plate: grass, lighter at the top, with a fine mottle.
      float plate = BoxDistance(u, v, 0.5f, 0.5f, 0.47f, 0.47f, 0.17f);
      float mottle = PeriodicFbm(u * 256, v * 256, 256, 8, 3, 77) * 10;
      Color c = Add(Mix(Rgb(95, 185, 80), Rgb(35, 115, 50), v), mottle);

      // The road: distance across it from its middle line, and the angle round the bend.
      float dx = u - 1.0f, dy = v - 1.0f;
      float radius = std::sqrt(dx * dx + dy * dy);
      float angle = std::atan2(dy, dx);
      if (angle < 0) angle += 2 * PiF;
      float across = radius - BendRadius;
      float edge = std::fabs(across) - RoadHalfWidth;
      c = Over(c, Rgb(235, 235, 235), Cover(edge / px));         // the white edge lines
      c = Over(c, Rgb(78, 78, 88), Cover((edge + 0.025f) / px)); // the asphalt inside them
      // The start line: two rows of squares across the road.
      float along = (angle - StartLineAngle) * radius;
      const float square = 0.045f;
      if (std::fabs(along) < square && edge < -0.025f) {
        int row = static_cast<int>(std::floor(along / square));
        int column = static_cast<int>(std::floor((across + RoadHalfWidth) / square));
        Color chequer = ((row + column) & 1) ? Rgb(245, 245, 245) : Rgb(25, 25, 30);
        c = Over(c, chequer, Cover((std::fabs(along) - square) / px) * Cover((edge + 0.025f) / px));
      }

      // The car, heading round the bend (towards growing angles).
      float carX = 1.0f + BendRadius * std::cos(CarAngle), carY = 1.0f + BendRadius * std::sin(CarAngle);
      float headX = -std::sin(CarAngle), headY = std::cos(CarAngle);
      float ru = u - carX, rv = v - carY;
      float carAlong = ru * headX + rv * headY;
      float carAcross = ru * headY - rv * headX;
      c = PaintCar(c, carAlong, carAcross, px);

      // A dark rim, then everything cut to the plate.
      c = Over(c, Rgb(20, 45, 25), Cover((-plate - 0.02f) / px) * 0.8f);
      c.a = Cover(plate / px);
      img.at(x, y) = c;
    }
  return img;
}
