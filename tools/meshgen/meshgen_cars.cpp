// meshgen_cars.cpp - the three car bodies, the two wheels and their atlases.
//
// Each body is laid out in the car's frame in world units with y measured
// from the ground (front at -z, x to the side), then moved down by the body's
// height and divided by its mesh scale, as the car drawing puts them back.
// The hearse atlas also carries the hearse wheel, which the oldtimer borrows.
#include <cmath>

#include "tools/meshgen/meshgen.h"

const CarLayout CarLayouts[3] = {
    {0.4f, 1.8f, 0.8f, {V(-0.8f, 0.1f, -2.2f), V(0.85f, 0.1f, -2.2f), V(-0.8f, 0.1f, 1.2f), V(0.85f, 0.1f, 1.2f)}},
    {0.4f, 1.5f, 1.5f, {V(-0.9f, 0, -1.35f), V(1.05f, 0, -1.35f), V(-0.9f, 0, 1.5f), V(1.05f, 0, 1.5f)}},
    {0.2f, 1.5f, 0.9f, {V(-0.75f, 0.25f, -1.8f), V(0.8f, 0.25f, -1.8f), V(-0.75f, 0.25f, 1.5f), V(0.8f, 0.25f, 1.5f)}},
};

namespace {


using Profile = std::vector<std::pair<float, float>>;

float Smooth(float e0, float e1, float x) {
  float t = (x - e0) / (e1 - e0);
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return t * t * (3 - 2 * t);
}

// A profile's bounds, for painting its flat sides.
struct Bounds2 {
  float zlo, zhi, ylo, yhi;
};
Bounds2 ProfileBounds(const Profile& p) {
  Bounds2 b{1e9f, -1e9f, 1e9f, -1e9f};
  for (const auto& q : p) {
    b.zlo = std::fmin(b.zlo, q.first);
    b.zhi = std::fmax(b.zhi, q.first);
    b.ylo = std::fmin(b.ylo, q.second);
    b.yhi = std::fmax(b.yhi, q.second);
  }
  return b;
}

// Paints a prism side: f(z, y) in the layout's units.
template <class F>
void PaintSide(Atlas& atlas, const Decal& d, const Bounds2& b, F f) {
  Paint(atlas, d, [&](float x, float y) { return f(b.zlo + x * (b.zhi - b.zlo), b.yhi - y * (b.yhi - b.ylo)); });
}

// Glass seen from the side: dark, with the sky's reflection towards the top.
Colour SideGlass(float yRel, float z) {
  Colour c = Mix(C(0.10f, 0.13f, 0.17f), C(0.42f, 0.50f, 0.58f), Smooth(0.2f, 1.0f, yRel));
  float streak = std::fmod(std::fabs(z * 3.1f + yRel * 1.7f), 1.0f);
  if (streak < 0.08f) c = Mix(c, C(0.75f, 0.8f, 0.85f), 0.35f);
  return c;
}

// Wheel discs: d is the distance from the axis (0..1 of the radius), a the angle.
Colour HearseWheelDisc(float d, float a, float side) {
  if (d > 0.96f) return Scale(C(0.05f, 0.05f, 0.05f), side);
  if (d > 0.80f) return Scale(C(0.10f, 0.10f, 0.10f), side); // tyre wall
  if (d > 0.60f) return Scale(C(0.93f, 0.92f, 0.88f), side); // white wall
  if (d > 0.56f) return Scale(C(0.12f, 0.12f, 0.12f), side);
  // Chrome hub cap with six slots, so the turning wheel shows.
  Colour chrome = Mix(C(0.55f, 0.57f, 0.6f), C(1.0f, 1.0f, 1.0f), 0.5f + 0.5f * std::cos(a * 2 + d * 6));
  if (d > 0.30f && d < 0.48f) {
    float k = std::fmod(a / (2 * PiF) * 6 + 6, 1.0f);
    if (k < 0.28f) return Scale(C(0.08f, 0.08f, 0.09f), side);
  }
  if (d < 0.12f) chrome = C(0.95f, 0.95f, 0.95f);
  if (d > 0.5f) chrome = C(0.7f, 0.72f, 0.75f);
  return Scale(chrome, side * 1.25f);
}

Colour RacerWheelDisc(float d, float a, float side) {
  if (d > 0.95f) return Scale(C(0.05f, 0.05f, 0.05f), side);
  if (d > 0.70f) {
    // Tyre wall with two yellow letter bands.
    float k = std::fmod(a / (2 * PiF) * 2 + 2, 1.0f);
    if (d > 0.79f && d < 0.87f && k > 0.1f && k < 0.4f) return Scale(C(0.95f, 0.8f, 0.1f), side);
    return Scale(C(0.11f, 0.11f, 0.12f), side);
  }
  if (d > 0.64f) return Scale(C(0.75f, 0.76f, 0.78f), side * 1.2f); // rim lip
  // Five spokes in silver on a dark well.
  float k = std::fmod(a / (2 * PiF) * 5 + 5, 1.0f);
  bool spoke = k < 0.22f || d < 0.2f;
  if (d < 0.09f) return Scale(C(0.9f, 0.1f, 0.1f), side); // centre nut
  return spoke ? Scale(C(0.72f, 0.74f, 0.78f), side * 1.2f) : Scale(C(0.13f, 0.13f, 0.15f), side);
}

// A wheel disc decal painted into the atlas.
template <class F>
void PaintDisc(Atlas& atlas, const Decal& d, F disc) {
  const float side = Brightness(V(1, 0, 0)) / 0.6f;
  Paint(atlas, d, [&](float x, float y) {
    float dx = x * 2 - 1, dy = y * 2 - 1;
    return disc(std::sqrt(dx * dx + dy * dy), std::atan2(dy, dx), side);
  });
}

// Tread: u across the tyre, v round it. grooves: lines across the tread.
void PaintTread(Atlas& atlas, const Decal& d, int grooves, bool slick) {
  Paint(atlas, d, [&](float x, float y) {
    Colour c = C(0.11f, 0.11f, 0.12f);
    if (x < 0.12f || x > 0.88f) c = C(0.08f, 0.08f, 0.08f);
    float k = std::fmod(y * grooves, 1.0f);
    if (!slick) {
      if (k < 0.35f && x > 0.15f && x < 0.85f) c = C(0.04f, 0.04f, 0.04f);
      if (std::fabs(x - 0.5f) < 0.05f) c = C(0.05f, 0.05f, 0.05f);
    } else if (k < 0.08f) {
      c = C(0.16f, 0.16f, 0.17f);
    }
    return c;
  });
}

// The loft callbacks: one material for every strip, or a table of six.
const Material& AllSame(int, int, const void* user) { return *static_cast<const Material*>(user); }
const Material& ByEdge(int, int edge, const void* user) { return static_cast<const Material*>(user)[edge]; }

Vec3 TurnUpToFront(Vec3 p) { return V(p.x, p.z, -p.y); } // the y axis becomes -z
Vec3 TurnXToZ(Vec3 p) { return V(-p.z, p.y, p.x); }     // the x axis becomes +z

// Model units from the world layout.
void Finish(Mesh& m, const CarLayout& layout) { m.Transform(V(0, -layout.bodyHeight, 0), 1.0f / layout.bodyScale); }

// An arch band over a wheel: outer and inner arcs round (zc, yc) from angle a0
// to a1 (degrees, 0 towards +z, 90 up), as a side profile.
Profile ArchBand(float zc, float yc, float r, float thickness, float a0, float a1, int steps) {
  Profile p;
  for (int i = 0; i <= steps; i++) {
    float a = (a0 + (a1 - a0) * i / steps) * PiF / 180;
    p.push_back({zc + (r + thickness) * std::cos(a), yc + (r + thickness) * std::sin(a)});
  }
  for (int i = steps; i >= 0; i--) {
    float a = (a0 + (a1 - a0) * i / steps) * PiF / 180;
    p.push_back({zc + r * std::cos(a), yc + r * std::sin(a)});
  }
  return p;
}

// Adds a wheel arch notch (going forwards along the bottom edge) to a profile.
void AddArch(Profile& p, float zc, float yc, float r, float bottom) {
  p.push_back({zc + r, bottom});
  for (int i = 0; i <= 8; i++) {
    float a = PiF * i / 8;
    p.push_back({zc + r * std::cos(a), yc + r * std::sin(a)});
  }
  p.push_back({zc - r, bottom});
}

}  // namespace

// ---------------------------------------------------------------------------
// Hearse: long, black, chrome, a high rear compartment with curtained windows
// and landau bars.

CarArt MakeHearse() {
  CarArt art;
  Atlas& at = art.atlas;
  const CarLayout& L = CarLayouts[0];
  Material paint = AddRamp(at, C(0.015f, 0.015f, 0.02f), C(0.21f, 0.22f, 0.26f), 0.45f);
  Material chrome = AddRamp(at, C(0.35f, 0.36f, 0.38f), C(0.98f, 0.98f, 1.0f), 0.3f);
  Material glass = AddRamp(at, C(0.05f, 0.07f, 0.10f), C(0.50f, 0.58f, 0.66f), 0.4f);
  Material under = AddRamp(at, C(0.01f, 0.01f, 0.01f), C(0.06f, 0.06f, 0.06f));
  Material red = AddRamp(at, C(0.35f, 0.02f, 0.02f), C(1.0f, 0.2f, 0.15f));
  Material lamp = AddRamp(at, C(0.6f, 0.6f, 0.5f), C(1.0f, 1.0f, 0.9f));
  Material rubber = AddRamp(at, C(0.04f, 0.04f, 0.04f), C(0.16f, 0.16f, 0.17f));

  const Decal upperSide{64, 0, 256, 56}, lowerSide{64, 64, 256, 112};
  const Decal disc{64, 128, 128, 192}, tread{128, 128, 144, 256}, grille{144, 128, 208, 160};
  const float side = Brightness(V(1, 0, 0));

  Mesh& m = art.body;
  // Lower body, wheel arches cut out of its side profile.
  Profile lower = {{-3.0f, 0.30f}, {-3.06f, 0.55f}, {-3.02f, 0.84f}, {-2.7f, 0.98f}, {-1.55f, 1.13f},
                   {2.28f, 1.16f}, {2.40f, 1.02f}, {2.44f, 0.50f}, {2.36f, 0.30f}};
  AddArch(lower, 1.2f, 0.5f, 0.58f, 0.30f);
  AddArch(lower, -2.2f, 0.5f, 0.58f, 0.30f);
  std::vector<Material> lowerEdges(lower.size(), under);
  lowerEdges[0] = paint;  // nose
  lowerEdges[1] = paint;
  lowerEdges[2] = paint;
  lowerEdges[3] = paint;  // bonnet
  lowerEdges[4] = paint;  // shoulder
  lowerEdges[5] = paint;
  lowerEdges[6] = paint;  // tail
  lowerEdges[7] = paint;
  Bounds2 lb = ProfileBounds(lower);
  m.Prism(lower, -0.95f, 0.95f, lowerEdges, paint, &lowerSide);
  PaintSide(at, lowerSide, lb, [&](float z, float y) {
    Colour c = Mix(C(0.02f, 0.02f, 0.025f), C(0.16f, 0.17f, 0.2f), Smooth(0.3f, 1.15f, y));
    if (std::fabs(y - 0.80f) < 0.025f) c = C(0.85f, 0.86f, 0.9f);           // chrome strake
    if (std::fabs(z + 1.52f) < 0.012f && y > 0.45f) c = C(0.0f, 0.0f, 0.0f); // door shut lines
    if (std::fabs(z + 0.02f) < 0.012f && y > 0.45f) c = C(0.0f, 0.0f, 0.0f);
    if (std::fabs(z - 0.98f) < 0.012f && y > 0.6f) c = C(0.0f, 0.0f, 0.0f);
    if ((std::fabs(z + 0.25f) < 0.07f || std::fabs(z - 0.8f) < 0.07f) && std::fabs(y - 0.98f) < 0.025f)
      c = C(0.9f, 0.9f, 0.92f); // door handles
    if (y < 0.36f) c = C(0.01f, 0.01f, 0.01f);
    return Scale(c, side / 0.6f);
  });

  // Upper body: windscreen, long flat roof, upright tail with curtained windows.
  Profile upper = {{-1.50f, 1.14f}, {-0.80f, 1.88f}, {-0.62f, 1.95f}, {2.18f, 1.96f}, {2.30f, 1.88f}, {2.34f, 1.15f}};
  std::vector<Material> upperEdges = {glass, paint, paint, paint, glass, paint};
  Bounds2 ub = ProfileBounds(upper);
  m.Prism(upper, -0.80f, 0.80f, upperEdges, paint, &upperSide);
  PaintSide(at, upperSide, ub, [&](float z, float y) {
    float windscreen = -1.50f + (y - 1.14f) / (1.88f - 1.14f) * 0.70f; // the screen's line at this height
    float yRel = (y - 1.22f) / (1.84f - 1.22f);
    Colour c = Mix(C(0.03f, 0.03f, 0.04f), C(0.25f, 0.26f, 0.30f), Smooth(1.2f, 1.95f, y));
    bool inBand = y > 1.22f && y < 1.84f;
    auto frame = [&](float z0, float z1) {
      return inBand && z > z0 - 0.025f && z < z1 + 0.025f && (z < z0 || z > z1 || y < 1.245f || y > 1.815f);
    };
    if (inBand && z > windscreen + 0.09f && z < -0.06f) c = SideGlass(yRel, z);
    if (frame(0.06f, 0.92f) || frame(1.04f, 1.58f)) c = C(0.85f, 0.86f, 0.9f);
    if (inBand && ((z > 0.06f && z < 0.92f) || (z > 1.04f && z < 1.58f))) {
      // Pleated curtains, gathered at the top.
      float pleat = 0.5f + 0.5f * std::cos(z * 70.0f);
      c = Mix(C(0.45f, 0.44f, 0.47f), C(0.88f, 0.87f, 0.9f), pleat * (0.6f + 0.4f * yRel));
      if (y > 1.78f) c = Scale(c, 0.7f);
    }
    // Landau bar: a chrome S on the blind rear quarter.
    if (z > 1.68f && z < 2.26f) {
      float t = (z - 1.68f) / 0.58f;
      float sy = 1.56f + 0.14f * std::sin(t * 2 * PiF) * (1 - t * 0.3f);
      if (std::fabs(y - sy) < 0.028f) c = C(0.92f, 0.93f, 0.96f);
      if (std::fabs(y - sy) < 0.012f) c = C(1, 1, 1);
    }
    if (std::fabs(y - 1.18f) < 0.02f) c = C(0.8f, 0.81f, 0.85f); // waist chrome
    return Scale(c, side / 0.6f);
  });

  // Chrome bumpers, grille and lamps.
  m.Box(V(-1.0f, 0.36f, -3.16f), V(1.0f, 0.52f, -3.02f), chrome);
  m.Box(V(-1.0f, 0.36f, 2.42f), V(1.0f, 0.52f, 2.54f), chrome);
  m.DecalQuad(V(-0.62f, 0.88f, -3.045f), V(0.62f, 0.88f, -3.045f), V(0.62f, 0.56f, -3.065f), V(-0.62f, 0.56f, -3.065f),
              grille, V(0, 0, -1));
  const float front = Brightness(V(0, 0, -1)) / 0.6f;
  Paint(at, grille, [&](float x, float y) {
    Colour c = C(0.85f, 0.86f, 0.9f);
    if (x > 0.04f && x < 0.96f && y > 0.1f && y < 0.9f)
      c = std::fmod(x * 14, 1.0f) < 0.45f ? C(0.05f, 0.05f, 0.06f) : C(0.75f, 0.76f, 0.8f);
    return Scale(c, front);
  });
  for (float sx : {-1.0f, 1.0f}) {
    m.Box(V(sx * 0.88f - 0.1f, 0.66f, -3.07f), V(sx * 0.88f + 0.1f, 0.84f, -2.95f), lamp); // headlamps
    m.Box(V(sx * 0.82f - 0.1f, 0.62f, 2.36f), V(sx * 0.82f + 0.1f, 0.98f, 2.45f), red); // tail lamps
    // Chrome drip rails along the roof's edges outline the car from above.
    m.Box(V(sx * 0.78f - 0.04f, 1.93f, -0.60f), V(sx * 0.78f + 0.04f, 1.975f, 2.20f), chrome);
  }
  m.Box(V(-0.02f, 0.98f, -2.95f), V(0.02f, 1.06f, -2.7f), chrome); // bonnet ornament

  // The tail, which the chase camera sees most: a curtained rear window in a
  // chrome frame above, the tailgate with its handle and number plate below.
  const Decal rearWindow{144, 160, 240, 200}, tailgate{144, 208, 240, 240};
  auto upperTail = [](float y) { return 2.34f - (y - 1.15f) / 0.73f * 0.04f + 0.008f; };
  auto lowerTail = [](float y) { return 2.40f + (1.02f - y) / 0.52f * 0.04f + 0.008f; };
  m.DecalQuad(V(0.70f, 1.82f, upperTail(1.82f)), V(-0.70f, 1.82f, upperTail(1.82f)), V(-0.70f, 1.24f, upperTail(1.24f)),
              V(0.70f, 1.24f, upperTail(1.24f)), rearWindow, V(0, 0, 1));
  m.DecalQuad(V(0.62f, 0.98f, lowerTail(0.98f)), V(-0.62f, 0.98f, lowerTail(0.98f)), V(-0.62f, 0.58f, lowerTail(0.58f)),
              V(0.62f, 0.58f, lowerTail(0.58f)), tailgate, V(0, 0, 1));
  const float rear = Brightness(V(0, 0, 1)) / 0.6f;
  Paint(at, rearWindow, [&](float x, float y) {
    if (x < 0.03f || x > 0.97f || y < 0.06f || y > 0.94f) return Scale(C(0.85f, 0.86f, 0.9f), rear);
    float pleat = 0.5f + 0.5f * std::cos(x * 90.0f);
    Colour c = Mix(C(0.42f, 0.41f, 0.44f), C(0.85f, 0.84f, 0.87f), pleat * (0.55f + 0.45f * (1 - y)));
    if (std::fabs(x - 0.5f) < 0.015f) c = C(0.8f, 0.81f, 0.85f); // the two doors meet
    return Scale(c, rear);
  });
  Paint(at, tailgate, [&](float x, float y) {
    Colour c = Mix(C(0.03f, 0.03f, 0.04f), C(0.10f, 0.10f, 0.12f), 1 - y);
    if (std::fabs(y - 0.22f) < 0.06f && std::fabs(x - 0.5f) < 0.12f) c = C(0.88f, 0.89f, 0.92f); // handle
    if (y > 0.5f && y < 0.9f && std::fabs(x - 0.5f) < 0.2f) {
      c = C(0.92f, 0.9f, 0.8f); // number plate
      float gx = (x - 0.3f) / 0.4f;
      if (y > 0.6f && y < 0.8f && std::fmod(gx * 7, 1.0f) < 0.55f && gx > 0.05f && gx < 0.95f) c = C(0.1f, 0.1f, 0.12f);
    }
    return Scale(c, rear);
  });
  Finish(m, L);

  // The wheel: tyre with a white wall and a slotted chrome hub cap. Its
  // pictures live in this atlas, so the hearse and the oldtimer share it.
  PaintDisc(at, disc, HearseWheelDisc);
  PaintTread(at, tread, 6, false);
  art.wheel.CylinderX(V(0, 0, 0), HearseWheelRadius, HearseWheelHalfWidth, 20, rubber, &tread, &disc, nullptr);
  return art;
}

// ---------------------------------------------------------------------------
// Racer: a low open-wheel single seater, red with white, wings front and back,
// a yellow helmet in the cockpit.

CarArt MakeRacer() {
  CarArt art;
  Atlas& at = art.atlas;
  const CarLayout& L = CarLayouts[1];
  Material red = AddRamp(at, C(0.22f, 0.01f, 0.01f), C(1.0f, 0.16f, 0.10f), 0.45f);
  Material white = AddRamp(at, C(0.35f, 0.35f, 0.37f), C(1.0f, 1.0f, 1.0f), 0.1f);
  Material carbon = AddRamp(at, C(0.02f, 0.02f, 0.025f), C(0.22f, 0.22f, 0.25f), 0.2f);
  Material yellow = AddRamp(at, C(0.35f, 0.25f, 0.0f), C(1.0f, 0.88f, 0.15f), 0.4f);
  Material visor = AddRamp(at, C(0.02f, 0.03f, 0.06f), C(0.25f, 0.35f, 0.55f), 0.6f);
  Material silver = AddRamp(at, C(0.3f, 0.31f, 0.33f), C(0.92f, 0.93f, 0.96f), 0.3f);
  Material rubber = AddRamp(at, C(0.04f, 0.04f, 0.04f), C(0.16f, 0.16f, 0.17f));

  const Decal disc{64, 0, 128, 64}, tread{128, 0, 144, 128}, pod{144, 0, 256, 40};
  Mesh& m = art.body;

  // Monocoque: needle nose, cockpit, air box behind the driver, tapering tail.
  std::vector<Mesh::Station> tub = {
      {-2.45f, 0.10f, 0.22f, 0.36f, 0.04f}, {-1.90f, 0.17f, 0.20f, 0.48f, 0.08f},
      {-1.20f, 0.25f, 0.17f, 0.60f, 0.11f}, {-0.55f, 0.32f, 0.15f, 0.68f, 0.14f},
      {0.25f, 0.34f, 0.15f, 0.62f, 0.14f},  {0.45f, 0.30f, 0.15f, 0.98f, 0.12f},
      {1.20f, 0.24f, 0.15f, 0.72f, 0.10f},  {1.95f, 0.14f, 0.18f, 0.45f, 0.06f}};
  const Material tubEdges[6] = {carbon, red, red, red, red, red};
  m.Loft(tub, ByEdge, tubEdges, red);
  // A white stripe down the nose, the cockpit rim and the air box mouth.
  m.Box(V(-0.05f, 0.36f, -2.40f), V(0.05f, 0.62f, -0.56f), white);
  m.Box(V(-0.27f, 0.62f, -0.50f), V(0.27f, 0.66f, 0.30f), carbon);
  m.Box(V(-0.13f, 0.80f, 0.40f), V(0.13f, 0.93f, 0.47f), carbon);

  // Side pods with the race number on their flanks.
  std::vector<Mesh::Station> pods = {{-0.45f, 0.58f, 0.17f, 0.50f, 0.10f}, {0.55f, 0.60f, 0.17f, 0.50f, 0.12f},
                                     {1.05f, 0.44f, 0.17f, 0.38f, 0.10f}};
  const Material podEdges[6] = {carbon, red, white, red, white, red};
  m.Loft(pods, ByEdge, podEdges, carbon);
  for (float sx : {-1.0f, 1.0f})
    m.DecalQuad(V(sx * 0.605f, 0.47f, -0.35f), V(sx * 0.615f, 0.47f, 0.45f), V(sx * 0.615f, 0.20f, 0.45f),
                V(sx * 0.605f, 0.20f, -0.35f), pod, V(sx, 0, 0));
  const float side = Brightness(V(1, 0, 0)) / 0.6f;
  Paint(at, pod, [&](float x, float y) {
    Colour c = C(0.60f, 0.07f, 0.05f);
    float dx = (x - 0.5f) * 2.8f, dy = (y - 0.5f) * 1.0f;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d < 0.44f) {
      c = C(0.62f, 0.62f, 0.64f); // white roundel
      // A blocky 7.
      float gx = (x - 0.5f) * 2.8f / 0.44f, gy = (y - 0.5f) / 0.44f;
      bool bar = gy > -0.62f && gy < -0.36f && gx > -0.42f && gx < 0.42f;
      float diag = 0.42f - (gy + 0.36f) * 0.55f;
      bool stem = gy >= -0.36f && gy < 0.62f && std::fabs(gx - diag + 0.12f) < 0.16f;
      if (bar || stem) c = C(0.04f, 0.04f, 0.05f);
    }
    if (y > 0.86f) c = C(0.05f, 0.05f, 0.06f);
    return Scale(c, side);
  });

  // Driver: helmet with a dark visor, just above the cockpit rim.
  m.Sphere(V(0, 0.80f, -0.08f), V(0.17f, 0.17f, 0.19f), 12, 8, yellow, -0.3f);
  m.Box(V(-0.12f, 0.78f, -0.29f), V(0.12f, 0.87f, -0.18f), visor);
  m.Box(V(-0.18f, 0.62f, -0.18f), V(0.18f, 0.68f, 0.1f), carbon); // shoulders

  // Front wing with end plates.
  m.Box(V(-1.02f, 0.12f, -2.58f), V(1.02f, 0.17f, -2.22f), white);
  m.Box(V(-0.95f, 0.19f, -2.40f), V(0.95f, 0.22f, -2.20f), red);
  for (float sx : {-1.0f, 1.0f}) m.Box(V(sx * 1.03f - 0.025f, 0.10f, -2.6f), V(sx * 1.03f + 0.025f, 0.36f, -2.15f), red);
  // Rear wing on a pylon, end plates carrying the planes.
  m.Box(V(-0.78f, 0.96f, 1.96f), V(0.78f, 1.04f, 2.36f), red);
  m.Box(V(-0.78f, 1.10f, 2.14f), V(0.78f, 1.15f, 2.38f), white);
  for (float sx : {-1.0f, 1.0f}) m.Box(V(sx * 0.8f - 0.025f, 0.62f, 1.9f), V(sx * 0.8f + 0.025f, 1.2f, 2.42f), carbon);
  m.Strut(V(0, 0.42f, 1.85f), V(0, 0.97f, 2.1f), 0.04f, carbon);
  // Exhaust and a rain light.
  m.Frustum(V(0, 0.30f, 1.96f), 0.05f, 0.05f, 0.001f, 6, silver, false, false);
  m.Box(V(-0.06f, 0.30f, 1.94f), V(0.06f, 0.38f, 2.0f), red);

  // Suspension arms from the tub to the wheel hubs (the wheels on the right
  // sit a little further out).
  for (int w = 0; w < 4; w++) {
    Vec3 hub = L.wheels[w] + V(0, L.bodyHeight, 0);
    float sx = hub.x < 0 ? -1.0f : 1.0f;
    float inner = hub.x - sx * (RacerWheelHalfWidth * L.wheelScale);
    float bodyX = sx * (w < 2 ? 0.22f : 0.2f);
    m.Strut(V(bodyX, 0.46f, hub.z - 0.12f), V(inner, 0.47f, hub.z), 0.022f, carbon);
    m.Strut(V(bodyX, 0.28f, hub.z + 0.12f), V(inner, 0.33f, hub.z), 0.022f, carbon);
    m.Strut(V(bodyX, 0.30f, hub.z - 0.15f), V(inner, 0.33f, hub.z), 0.02f, carbon);
  }
  Finish(m, L);

  PaintDisc(at, disc, RacerWheelDisc);
  PaintTread(at, tread, 4, true);
  art.wheel.CylinderX(V(0, 0, 0), RacerWheelRadius, RacerWheelHalfWidth, 20, rubber, &tread, &disc, nullptr);
  return art;
}

// ---------------------------------------------------------------------------
// Oldtimer: a vintage saloon with a tall chrome radiator, long bonnet, black
// separate wings over the wheels, running boards, an upright cabin and a spare
// wheel on the tail. Its wheels are the hearse's.

CarArt MakeOldtimer() {
  CarArt art;
  Atlas& at = art.atlas;
  const CarLayout& L = CarLayouts[2];
  Material green = AddRamp(at, C(0.02f, 0.10f, 0.05f), C(0.22f, 0.62f, 0.36f), 0.45f);
  Material black = AddRamp(at, C(0.015f, 0.015f, 0.02f), C(0.26f, 0.27f, 0.30f), 0.5f);
  Material chrome = AddRamp(at, C(0.35f, 0.36f, 0.38f), C(0.98f, 0.98f, 1.0f), 0.3f);
  Material glass = AddRamp(at, C(0.05f, 0.07f, 0.10f), C(0.50f, 0.58f, 0.66f), 0.4f);
  Material canvas = AddRamp(at, C(0.25f, 0.21f, 0.15f), C(0.86f, 0.80f, 0.66f));
  Material board = AddRamp(at, C(0.03f, 0.03f, 0.03f), C(0.20f, 0.20f, 0.20f));
  Material lens = AddRamp(at, C(0.6f, 0.6f, 0.45f), C(1.0f, 1.0f, 0.85f));
  Material red = AddRamp(at, C(0.35f, 0.02f, 0.02f), C(1.0f, 0.2f, 0.15f));

  const Decal cabinSide{64, 0, 192, 64}, tubSide{64, 64, 256, 112}, grille{192, 0, 240, 64}, spare{64, 128, 128, 192};
  const float side = Brightness(V(1, 0, 0)) / 0.6f;
  Mesh& m = art.body;

  // Body tub from the scuttle to the tail.
  Profile tub = {{-0.88f, 0.42f}, {-0.88f, 1.06f}, {1.70f, 1.06f}, {1.93f, 0.96f}, {2.0f, 0.62f}, {1.92f, 0.42f}};
  Bounds2 tb = ProfileBounds(tub);
  m.Prism(tub, -0.58f, 0.58f, std::vector<Material>(tub.size(), green), green, &tubSide);
  PaintSide(at, tubSide, tb, [&](float z, float y) {
    Colour c = Mix(C(0.05f, 0.22f, 0.12f), C(0.11f, 0.38f, 0.21f), Smooth(0.4f, 1.06f, y));
    if (std::fabs(y - 0.93f) < 0.018f) c = C(0.85f, 0.75f, 0.35f);                  // coach line
    if (std::fabs(z + 0.78f) < 0.012f || std::fabs(z - 0.22f) < 0.012f) c = C(0.01f, 0.04f, 0.02f); // door
    if (std::fabs(z - 0.08f) < 0.06f && std::fabs(y - 0.86f) < 0.02f) c = C(0.9f, 0.9f, 0.92f); // handle
    return Scale(c, side);
  });

  // Long bonnet with rounded shoulders and louvres.
  std::vector<Mesh::Station> bonnet = {{-2.30f, 0.40f, 0.45f, 0.98f, 0.14f}, {-0.86f, 0.44f, 0.45f, 1.04f, 0.15f}};
  m.Loft(bonnet, AllSame, &green, green);
  for (int i = 0; i < 5; i++)
    for (float sx : {-1.0f, 1.0f}) {
      float z = -1.9f + i * 0.16f;
      m.Box(V(sx * 0.425f - 0.01f, 0.62f, z), V(sx * 0.425f + 0.01f, 0.80f, z + 0.05f), black);
    }
  // Tall radiator with its grille and a mascot on the cap.
  m.Box(V(-0.40f, 0.42f, -2.44f), V(0.40f, 1.12f, -2.30f), chrome);
  m.DecalQuad(V(-0.33f, 1.06f, -2.445f), V(0.33f, 1.06f, -2.445f), V(0.33f, 0.50f, -2.445f), V(-0.33f, 0.50f, -2.445f),
              grille, V(0, 0, -1));
  const float front = Brightness(V(0, 0, -1)) / 0.6f;
  Paint(at, grille, [&](float x, float y) {
    Colour c = std::fmod(x * 11, 1.0f) < 0.5f ? C(0.07f, 0.07f, 0.08f) : C(0.78f, 0.79f, 0.83f);
    if (y < 0.05f || y > 0.95f) c = C(0.85f, 0.86f, 0.9f);
    return Scale(c, front);
  });
  m.Box(V(-0.03f, 1.12f, -2.40f), V(0.03f, 1.24f, -2.32f), chrome);

  // Cabin: upright, windows all round, a canvas roof with a little overhang.
  Profile cabin = {{-0.82f, 1.05f}, {-0.80f, 1.80f}, {0.96f, 1.80f}, {1.08f, 1.70f}, {1.12f, 1.05f}};
  Bounds2 cb = ProfileBounds(cabin);
  m.Prism(cabin, -0.56f, 0.56f, {glass, canvas, green, glass, green}, green, &cabinSide);
  PaintSide(at, cabinSide, cb, [&](float z, float y) {
    Colour c = Mix(C(0.05f, 0.22f, 0.12f), C(0.12f, 0.40f, 0.22f), Smooth(1.05f, 1.8f, y));
    bool band = y > 1.20f && y < 1.70f;
    float yRel = (y - 1.2f) / 0.5f;
    if (band && z > -0.70f && z < 0.16f) c = SideGlass(yRel, z);
    if (band && z > 0.28f && z < 0.98f - (y - 1.2f) * 0.15f) c = SideGlass(yRel, z);
    if (y > 1.74f) c = C(0.55f, 0.5f, 0.4f);
    return Scale(c, side);
  });
  m.Box(V(-0.61f, 1.80f, -0.88f), V(0.61f, 1.87f, 1.12f), canvas);
  m.Box(V(-0.55f, 1.16f, -0.98f), V(0.55f, 1.20f, -0.82f), black); // scuttle

  // Wings over the wheels (each centred on its wheel) and the running boards.
  for (int w = 0; w < 4; w++) {
    Vec3 hub = L.wheels[w] + V(0, L.bodyHeight, 0);
    bool frontWheel = w < 2;
    Profile wing = frontWheel ? ArchBand(hub.z, hub.y, 0.60f, 0.06f, -8.0f, 172.0f, 12)
                              : ArchBand(hub.z, hub.y, 0.60f, 0.06f, 10.0f, 180.0f, 12);
    m.Prism(wing, hub.x - 0.22f, hub.x + 0.22f, std::vector<Material>(wing.size(), black), black);
  }
  for (float sx : {-1.0f, 1.0f}) {
    float x = sx < 0 ? L.wheels[0].x : L.wheels[1].x;
    m.Box(V(x - 0.22f, 0.36f, -1.24f), V(x + 0.22f, 0.42f, 0.92f), board);
    m.Box(V(sx * 0.56f - 0.02f, 0.36f, -1.24f), V(x + 0.0f, 0.44f, 0.92f), black); // valance to the body
    // Head lamps on stalks beside the radiator, tail lamps on the rear wings.
    Mesh lamp;
    lamp.Frustum(V(0, 0, 0), 0.12f, 0.12f, 0.16f, 10, chrome, true, false);
    lamp.Frustum(V(0, 0.16f, 0), 0.10f, 0.10f, 0.005f, 10, lens, false, true);
    lamp.Rotate(TurnUpToFront);
    m.Append(lamp, V(sx * 0.66f, 1.0f, -2.28f));
    m.Strut(V(sx * 0.42f, 0.86f, -2.2f), V(sx * 0.62f, 0.96f, -2.24f), 0.02f, black);
    m.Box(V(x - 0.05f, 0.86f, 1.96f), V(x + 0.05f, 0.94f, 2.04f), red); // on the rear wing's crown
  }

  // Bumpers and the spare wheel on the tail.
  m.Box(V(-0.95f, 0.34f, -2.66f), V(0.98f, 0.44f, -2.56f), chrome);
  m.Box(V(-0.95f, 0.34f, 2.34f), V(0.98f, 0.44f, 2.42f), chrome);
  for (float sx : {-0.5f, 0.5f}) {
    m.Strut(V(sx, 0.39f, -2.56f), V(sx, 0.42f, -2.3f), 0.025f, black);
    m.Strut(V(sx, 0.39f, 2.34f), V(sx, 0.45f, 1.9f), 0.025f, black);
  }
  Mesh spareWheel;
  spareWheel.CylinderX(V(0, 0, 0), 0.40f, 0.08f, 16, board, nullptr, &spare, nullptr);
  spareWheel.Rotate(TurnXToZ);
  m.Append(spareWheel, V(0, 0.86f, 2.10f));
  const float back = Brightness(V(0, 0, 1)) / 0.6f;
  Paint(at, spare, [&](float x, float y) {
    float dx = x * 2 - 1, dy = y * 2 - 1;
    float d = std::sqrt(dx * dx + dy * dy);
    Colour c = C(0.06f, 0.06f, 0.06f);
    if (d < 0.78f) c = C(0.1f, 0.34f, 0.19f);       // tyre cover in the body colour
    if (std::fabs(d - 0.78f) < 0.04f) c = C(0.85f, 0.86f, 0.9f);
    if (d < 0.2f) c = C(0.85f, 0.86f, 0.9f);
    return Scale(c, back);
  });
  Finish(m, L);
  return art;
}
