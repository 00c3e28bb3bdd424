// Each car as the race draws it, read back through GL's feedback mode: the
// tyres meet the road, the wheels sit at the body's four corners under its
// sides, no part of the body lies where a turning wheel sweeps, the body
// reaches past its wheels, the shadow lies flat on the road under the car,
// and steering turns the front wheels only while the spin turns each wheel
// about its axle.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "assets/assets.h"
#include "game/game.h"
#include "game/race/race.h"
#include "tests/engine/feedback.h"
#include "tests/engine/gl_window.h"
#include "tests/support/loaded_catalogue.h"

namespace {

struct Box {
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  float Centre(int axis) const { return (lo[axis] + hi[axis]) / 2; }
  float Half(int axis) const { return (hi[axis] - lo[axis]) / 2; }
};
enum { X, Y, Z };

struct Part {
  std::vector<SentVertex> vertices;
  Box box;
};

// The car drawn at the origin facing -z: its body, its wheels (front-left,
// front-right, rear-left, rear-right as drawn) and its shadow.
struct DrawnCar {
  Part body, wheels[4], shadow;
  bool complete = false;
};

// A mesh block starts with its length in bytes; a triangle is three vertices
// of eight floats.
size_t TrianglesOf(const void* block) {
  int32_t bytes = 0;
  if (block) std::memcpy(&bytes, block, 4);
  return bytes > 0 ? static_cast<size_t>(bytes) / 96 : 0;
}

void Add(Part& part, const std::vector<SentVertex>& polygon) {
  for (const SentVertex& v : polygon) {
    part.vertices.push_back(v);
    const float p[3] = {v.x, v.y, v.z};
    for (int a = 0; a < 3; a++) {
      part.box.lo[a] = std::min(part.box.lo[a], p[a]);
      part.box.hi[a] = std::max(part.box.hi[a], p[a]);
    }
  }
}

class CarDrawing : public GlWindow {
 protected:
  static void SetUpTestSuite() {
    GlWindow::SetUpTestSuite();
    ASSERT_TRUE(LoadGameCatalogue());
  }

  static DrawnCar Draw(int model, float wheelAngle, float wheelSpin) {
    FeedbackFrame();
    DisableCulling(); // every triangle comes back, whichever way it faces
    std::vector<std::vector<SentVertex>> polygons =
        Feedback([&] { DrawCar(model, 0, 0, 0, wheelAngle, wheelSpin, 0); }, 1 << 18);
    const CarAssetRecord& assets = AssetCatalogue.CarAssets[model];
    // Drawn in this order: the body, the four wheels, the shadow.
    const size_t body = TrianglesOf(assets.bodyMesh), wheel = TrianglesOf(assets.wheelMesh);
    DrawnCar car;
    if (body == 0 || wheel == 0 || polygons.size() <= body + 4 * wheel) return car;
    size_t at = 0;
    for (; at < body; at++) Add(car.body, polygons[at]);
    for (int w = 0; w < 4; w++)
      for (size_t k = 0; k < wheel; k++) Add(car.wheels[w], polygons[at++]);
    for (; at < polygons.size(); at++) Add(car.shadow, polygons[at]); // one quad, maybe cut in two
    car.complete = true;
    return car;
  }
};

const struct { int model; const char* name; } Models[] = {{Hearse, "hearse"}, {Racer, "racer"}, {Oldtimer, "oldtimer"}};

TEST_F(CarDrawing, WheelsMeetTheRoadAtTheBodysCornersAndKeepClearOfIt) {
  for (const auto& m : Models) {
    DrawnCar car = Draw(m.model, 0, 0);
    ASSERT_TRUE(car.complete) << m.name << ": not drawn as a body, four wheels and a shadow";
    const Box& body = car.body.box;
    EXPECT_GE(body.lo[Y], -0.01f) << m.name << ": the body dips into the road";
    for (int w = 0; w < 4; w++) {
      const Box& wheel = car.wheels[w].box;
      const std::string which = std::string(m.name) + " wheel " + std::to_string(w);
      // The tyre meets the road (one wheel mesh serves two cars, hence the tolerance).
      EXPECT_NEAR(wheel.lo[Y], 0.0f, 0.1f) << which;
      // Front pair ahead of the body's middle, rear pair behind; left and right
      // of it; each under the body's side and below its top.
      EXPECT_EQ(wheel.Centre(Z) < body.Centre(Z), w < 2) << which;
      EXPECT_EQ(wheel.Centre(X) < body.Centre(X), w % 2 == 0) << which;
      EXPECT_LT(wheel.lo[X], body.hi[X]) << which;
      EXPECT_GT(wheel.hi[X], body.lo[X]) << which;
      EXPECT_LT(wheel.hi[Y], body.hi[Y]) << which;
      // The body reaches beyond every wheel along the car.
      EXPECT_LT(body.lo[Z], wheel.lo[Z]) << which;
      EXPECT_GT(body.hi[Z], wheel.hi[Z]) << which;
      // No part of the body lies in the space the turning wheel sweeps.
      const float radius = wheel.Half(Y), halfWidth = wheel.Half(X);
      int inside = 0;
      for (const SentVertex& v : car.body.vertices) {
        float dy = v.y - wheel.Centre(Y), dz = v.z - wheel.Centre(Z);
        if (std::fabs(v.x - wheel.Centre(X)) < halfWidth - 0.01f && std::sqrt(dy * dy + dz * dz) < radius - 0.01f)
          inside++;
      }
      EXPECT_EQ(inside, 0) << which << ": body vertices inside the wheel";
    }
    // The wheels do not overlap one another.
    for (int a = 0; a < 4; a++)
      for (int b = a + 1; b < 4; b++) {
        const Box &p = car.wheels[a].box, &q = car.wheels[b].box;
        bool apart = p.hi[X] < q.lo[X] || q.hi[X] < p.lo[X] || p.hi[Z] < q.lo[Z] || q.hi[Z] < p.lo[Z];
        EXPECT_TRUE(apart) << m.name << " wheels " << a << " and " << b;
      }
  }
}

TEST_F(CarDrawing, ShadowLiesFlatOnTheRoadUnderTheCar) {
  for (const auto& m : Models) {
    DrawnCar car = Draw(m.model, 0, 0);
    ASSERT_TRUE(car.complete) << m.name;
    const Box &shadow = car.shadow.box, &body = car.body.box;
    EXPECT_GT(shadow.lo[Y], 0.0f) << m.name << ": the road would hide it";
    EXPECT_LT(shadow.hi[Y], 0.05f) << m.name;
    for (int a : {X, Z}) {
      EXPECT_LT(shadow.lo[a], body.Centre(a)) << m.name;
      EXPECT_GT(shadow.hi[a], body.Centre(a)) << m.name;
      // Big enough to show around the car, not a pool across the road.
      EXPECT_GT(shadow.Half(a), body.Half(a) * 0.6f) << m.name;
      EXPECT_LT(shadow.Half(a), body.Half(a) * 4.0f) << m.name;
    }
  }
}

TEST_F(CarDrawing, SteeringTurnsTheFrontWheelsAndSpinTurnsEachAboutItsAxle) {
  for (const auto& m : Models) {
    DrawnCar straight = Draw(m.model, 0, 0), turned = Draw(m.model, 25, 70);
    ASSERT_TRUE(straight.complete && turned.complete) << m.name;
    for (int w = 0; w < 4; w++) {
      const Box &a = straight.wheels[w].box, &b = turned.wheels[w].box;
      const float radius = a.Half(Y);
      for (int axis : {X, Y, Z})
        EXPECT_NEAR(a.Centre(axis), b.Centre(axis), 0.05f * radius) << m.name << " wheel " << w << " moved";
      // Round about the axle: spun, its height and length stay.
      EXPECT_NEAR(b.Half(Y), radius, 0.05f * radius) << m.name << " wheel " << w;
      if (w >= 2) EXPECT_NEAR(b.Half(Z), a.Half(Z), 0.05f * radius) << m.name << " rear wheel " << w << " steers";
      else EXPECT_GT(b.Half(X), a.Half(X) + 0.2f * radius) << m.name << " front wheel " << w << " does not steer";
    }
    // Standing still, the body does not lean whatever the wheels do.
    ASSERT_EQ(straight.body.vertices.size(), turned.body.vertices.size());
    for (size_t i = 0; i < straight.body.vertices.size(); i++)
      ASSERT_NEAR(straight.body.vertices[i].y, turned.body.vertices[i].y, 1e-4f) << m.name;
  }
}

}  // namespace
