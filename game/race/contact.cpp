// contact.cpp - the push rule between cars (contact.h).
#include "game/race/contact.h"

#include <cmath>

#include "track/track.h"

namespace {

constexpr float HeardClosingSpeed = 0.05f; // world units a step
constexpr float SpeedKeptOnHit = 0.85f;

// Double precision for the heading's direction, as the car model does, so
// the push is the same on every C library.
float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }

struct Body {
  float x, y;          // world position of the car's centre
  float fx, fy;        // unit vector of its nose
  float moveX, moveY;  // how far it moves in a step
};

Body BodyOf(const CarState& car) {
  Body b;
  b.x = static_cast<float>(car.cellX) * CellSize + car.offsetX;
  b.y = static_cast<float>(car.cellY) * CellSize + car.offsetY;
  // The car moves along (-cos, -sin) of its heading, against its velocity.
  b.fx = -Cos(car.heading);
  b.fy = -Sin(car.heading);
  b.moveX = -car.velocityX;
  b.moveY = -car.velocityY;
  return b;
}

// Back into the cell that holds the offset after a push.
void Settle(float& offset, int& cell) {
  while (offset < -CellSize / 2.0f && cell > 0) offset += CellSize, cell--;
  while (offset > CellSize / 2.0f && cell < MapSize - 1) offset -= CellSize, cell++;
}

}  // namespace

int PushCarsApart(CarState* const* cars, int count, bool* hit) {
  if (count > MaxContactCars) count = MaxContactCars;
  Body bodies[MaxContactCars];
  float pushX[MaxContactCars] = {}, pushY[MaxContactCars] = {};
  float moveX[MaxContactCars] = {}, moveY[MaxContactCars] = {};
  bool slowed[MaxContactCars] = {};
  for (int i = 0; i < count; i++) {
    bodies[i] = BodyOf(*cars[i]);
    if (hit) hit[i] = false;
  }
  int touching = 0;
  for (int i = 0; i < count; i++)
    for (int j = i + 1; j < count; j++) {
      const Body &a = bodies[i], &b = bodies[j];
      // The deepest overlap of their four pairs of circles.
      float depth = 0, nx = 0, ny = 0;
      for (int sa = -1; sa <= 1; sa += 2)
        for (int sb = -1; sb <= 1; sb += 2) {
          float dx = (a.x + sa * ContactHalfLength * a.fx) - (b.x + sb * ContactHalfLength * b.fx);
          float dy = (a.y + sa * ContactHalfLength * a.fy) - (b.y + sb * ContactHalfLength * b.fy);
          float d = std::sqrt(dx * dx + dy * dy);
          float overlap = 2.0f * ContactRadius - d;
          if (overlap <= depth) continue;
          depth = overlap;
          if (d > 1e-6f) {
            nx = dx / d, ny = dy / d;
          } else {
            // One on top of the other: apart across the first car's nose.
            nx = -a.fy, ny = a.fx;
          }
        }
      if (depth <= 0) continue;
      touching++;
      pushX[i] += nx * depth / 2.0f, pushY[i] += ny * depth / 2.0f;
      pushX[j] -= nx * depth / 2.0f, pushY[j] -= ny * depth / 2.0f;
      // Closing along the normal: both end up moving at the mean along it.
      float closing = (b.moveX - a.moveX) * nx + (b.moveY - a.moveY) * ny;
      if (closing > 0) {
        moveX[i] += nx * closing / 2.0f, moveY[i] += ny * closing / 2.0f;
        moveX[j] -= nx * closing / 2.0f, moveY[j] -= ny * closing / 2.0f;
        // A knock slows both; a touch (cars running together) does not.
        if (closing > HeardClosingSpeed) {
          slowed[i] = slowed[j] = true;
          if (hit) hit[i] = hit[j] = true;
        }
      }
    }
  for (int i = 0; i < count; i++) {
    CarState& car = *cars[i];
    car.offsetX += pushX[i];
    car.offsetY += pushY[i];
    car.velocityX -= moveX[i];
    car.velocityY -= moveY[i];
    if (slowed[i]) car.speed *= SpeedKeptOnHit;
    Settle(car.offsetX, car.cellX);
    Settle(car.offsetY, car.cellY);
  }
  return touching;
}
