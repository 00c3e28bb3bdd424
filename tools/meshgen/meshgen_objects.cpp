// meshgen_objects.cpp - the four trackside objects (pine tree, tyre wall,
// grandstand, traffic cones), their editor pictures and the car shadow.
//
// Objects are modelled in model units: the game scales them by 1.7 when it
// loads them, so everything stays within 2 / 1.7 of the cell centre (also when
// the editor turns the object) and stands on y = 0. Their fronts face +z.
#include <cmath>

#include "tools/meshgen/meshgen.h"

namespace {


// 1: a pine tree of three tiers of ragged branches on a trunk.
void MakePine(ObjectArt& art) {
  Atlas& at = art.atlas;
  Material bark = AddRamp(at, C(0.12f, 0.07f, 0.03f), C(0.50f, 0.33f, 0.18f));
  Material needles[3] = {AddRamp(at, C(0.02f, 0.10f, 0.04f), C(0.16f, 0.50f, 0.20f)),
                         AddRamp(at, C(0.03f, 0.12f, 0.05f), C(0.20f, 0.56f, 0.24f)),
                         AddRamp(at, C(0.04f, 0.14f, 0.06f), C(0.26f, 0.62f, 0.28f))};
  Material shade = AddRamp(at, C(0.01f, 0.05f, 0.02f), C(0.05f, 0.18f, 0.07f));
  Mesh& m = art.mesh;
  m.Frustum(V(0, 0, 0), 0.10f, 0.07f, 0.55f, 8, bark, false, false);
  const float tiers[3][3] = {{0.35f, 0.92f, 0.95f}, {0.90f, 0.72f, 0.85f}, {1.40f, 0.48f, 0.80f}}; // base y, radius, height
  for (int t = 0; t < 3; t++) {
    const float y0 = tiers[t][0], r = tiers[t][1], h = tiers[t][2];
    const int n = 14;
    Vec3 tip = V(0, y0 + h, 0);
    Vec3 hub = V(0, y0 + h * 0.12f, 0);
    for (int i = 0; i < n; i++) {
      // Alternate long and short points around the rim: branch tips.
      auto rim = [&](int k) {
        float a = 2 * PiF * k / n + t * 0.4f;
        float rr = r * (k % 2 == 0 ? 1.0f : 0.72f);
        return V(rr * std::cos(a), y0 + (k % 2 == 0 ? 0.0f : 0.06f), rr * std::sin(a));
      };
      Vec3 a = rim(i), b = rim(i + 1);
      Vec3 mid = (a + b) * 0.5f;
      Vec3 out = Normalize(V(mid.x, r * 0.7f, mid.z));
      m.Tri(a, b, tip, needles[t], out);
      m.Tri(a, b, hub, shade, V(0, -1, 0)); // underside
    }
  }
}

// 2: a tyre wall: three rows of painted tyres stacked four high, in two
// staggered layers.
void MakeTyreWall(ObjectArt& art) {
  Atlas& at = art.atlas;
  Material black = AddRamp(at, C(0.03f, 0.03f, 0.03f), C(0.22f, 0.22f, 0.23f));
  Material red = AddRamp(at, C(0.30f, 0.02f, 0.02f), C(0.95f, 0.15f, 0.10f));
  Material white = AddRamp(at, C(0.35f, 0.35f, 0.36f), C(0.98f, 0.98f, 0.98f));
  Material hole = AddRamp(at, C(0.01f, 0.01f, 0.01f), C(0.08f, 0.08f, 0.08f));
  Mesh& m = art.mesh;
  const float r = 0.21f, h = 0.13f;
  for (int layer = 0; layer < 2; layer++)
    for (int col = 0; col < 5 - layer; col++) {
      float x = -0.84f + col * 0.42f + layer * 0.21f;
      float z = layer == 0 ? 0.18f : -0.18f;
      for (int level = 0; level < 4; level++) {
        const Material& paint = level % 2 == 1 ? (col % 2 == 0 ? red : white) : black; // painted on top
        m.Ring(V(x, level * h, z), r, r * 0.5f, h * 0.98f, 10, paint, paint, hole);
      }
    }
}

// 3: a small grandstand: stepped seating full of spectators, facing +z, under
// a roof on posts.
void MakeGrandstand(ObjectArt& art) {
  Atlas& at = art.atlas;
  Material concrete = AddRamp(at, C(0.25f, 0.25f, 0.27f), C(0.82f, 0.82f, 0.80f));
  Material roof = AddRamp(at, C(0.08f, 0.18f, 0.35f), C(0.30f, 0.55f, 0.95f), 0.2f);
  Material post = AddRamp(at, C(0.25f, 0.25f, 0.28f), C(0.85f, 0.86f, 0.9f));
  const Decal crowdTop{64, 0, 192, 32}, crowdFront{64, 32, 192, 64}, fascia{64, 64, 192, 80};
  // Spectators: heads and shirts in many colours on the treads and risers.
  auto crowd = [&](const Decal& d, float light, int seed) {
    Paint(at, d, [&](float x, float y) {
      int cx = static_cast<int>(x * 40), cy = static_cast<int>(y * 6);
      float fx = x * 40 - cx, fy = y * 6 - cy;
      Colour shirt = Mix(C(0.9f, 0.2f, 0.15f), C(0.2f, 0.3f, 0.9f), Hash01(cx, cy, seed));
      if (Hash01(cx, cy, seed + 1) > 0.6f) shirt = Mix(C(1.0f, 0.85f, 0.1f), C(0.95f, 0.95f, 0.95f), Hash01(cx, cy, seed + 2));
      Colour c = C(0.45f, 0.45f, 0.47f);
      if (Hash01(cx, cy, seed + 3) < 0.85f) {
        if (fy < 0.45f && std::fabs(fx - 0.5f) < 0.22f) c = Hash01(cx, cy, seed + 4) < 0.5f ? C(0.85f, 0.65f, 0.5f) : C(0.45f, 0.3f, 0.2f);
        else if (fy >= 0.45f && std::fabs(fx - 0.5f) < 0.38f) c = shirt;
      }
      return Scale(c, light);
    });
  };
  crowd(crowdTop, Brightness(V(0, 1, 0)), 10);
  crowd(crowdFront, Brightness(V(0, 0, 1)), 20);
  const float fasciaLight = Brightness(V(0, 0, 1));
  Paint(at, fascia, [&](float x, float y) {
    Colour c = std::fmod(x * 12, 1.0f) < 0.5f ? C(0.9f, 0.1f, 0.1f) : C(0.95f, 0.95f, 0.95f);
    return Scale(c, fasciaLight);
  });
  Mesh& m = art.mesh;
  const float w = 0.92f;
  // Four steps rising towards the back; each tread and riser carries spectators.
  for (int s = 0; s < 4; s++) {
    float z0 = 0.55f - s * 0.26f, y1 = 0.12f + s * 0.17f;
    m.Box(V(-w, 0, z0 - 0.26f), V(w, y1, z0), concrete);
    m.DecalQuad(V(-w + 0.04f, y1 + 0.004f, z0 - 0.02f), V(w - 0.04f, y1 + 0.004f, z0 - 0.02f),
                V(w - 0.04f, y1 + 0.004f, z0 - 0.24f), V(-w + 0.04f, y1 + 0.004f, z0 - 0.24f), crowdTop, V(0, 1, 0));
    m.DecalQuad(V(-w + 0.04f, y1 + 0.16f, z0 - 0.23f), V(w - 0.04f, y1 + 0.16f, z0 - 0.23f),
                V(w - 0.04f, y1 + 0.005f, z0 - 0.23f), V(-w + 0.04f, y1 + 0.005f, z0 - 0.23f), crowdFront, V(0, 0, 1));
  }
  // Back wall and side walls.
  m.Box(V(-w, 0, -0.56f), V(w, 1.05f, -0.48f), concrete);
  for (float sx : {-1.0f, 1.0f}) {
    Mesh wall;
    std::vector<std::pair<float, float>> profile = {{0.55f, 0.0f}, {0.55f, 0.16f}, {-0.52f, 0.86f}, {-0.52f, 0.0f}};
    wall.Prism(profile, sx * w - 0.04f, sx * w + 0.04f, std::vector<Material>(4, concrete), concrete);
    m.Append(wall);
  }
  // Roof sloping up to the front, on posts, with a striped fascia.
  m.Box(V(-w - 0.05f, 1.40f, -0.60f), V(w + 0.05f, 1.46f, 0.62f), roof);
  m.DecalQuad(V(-w - 0.05f, 1.40f, 0.625f), V(w + 0.05f, 1.40f, 0.625f), V(w + 0.05f, 1.30f, 0.625f),
              V(-w - 0.05f, 1.30f, 0.625f), fascia, V(0, 0, 1));
  m.Box(V(-w - 0.05f, 1.30f, 0.60f), V(w + 0.05f, 1.40f, 0.62f), roof);
  for (float sx : {-1.0f, 1.0f})
    for (float z : {-0.52f, 0.50f}) m.Box(V(sx * (w - 0.03f) - 0.03f, 0, z - 0.03f), V(sx * (w - 0.03f) + 0.03f, 1.40f, z + 0.03f), post);
}

// 4: traffic cones in a loose row, orange with white bands on square feet.
void MakeCones(ObjectArt& art) {
  Atlas& at = art.atlas;
  Material orange = AddRamp(at, C(0.35f, 0.10f, 0.0f), C(1.0f, 0.55f, 0.08f), 0.2f);
  Material white = AddRamp(at, C(0.40f, 0.40f, 0.42f), C(1.0f, 1.0f, 1.0f), 0.2f);
  Material foot = AddRamp(at, C(0.03f, 0.03f, 0.03f), C(0.25f, 0.25f, 0.25f));
  Mesh& m = art.mesh;
  const float place[5][2] = {{-0.80f, 0.10f}, {-0.40f, -0.12f}, {0.0f, 0.10f}, {0.40f, -0.12f}, {0.80f, 0.10f}};
  for (const auto& p : place) {
    Vec3 b = V(p[0], 0, p[1]);
    m.Box(b + V(-0.17f, 0, -0.17f), b + V(0.17f, 0.05f, 0.17f), foot);
    m.Frustum(b + V(0, 0.05f, 0), 0.14f, 0.105f, 0.20f, 12, orange, false, false);
    m.Frustum(b + V(0, 0.25f, 0), 0.105f, 0.078f, 0.13f, 12, white, false, false);
    m.Frustum(b + V(0, 0.38f, 0), 0.078f, 0.014f, 0.25f, 12, orange, false, true);
  }
}

}  // namespace

ObjectArt MakeObject(int number) {
  ObjectArt art;
  switch (number) {
    case 1: MakePine(art); break;
    case 2: MakeTyreWall(art); break;
    case 3: MakeGrandstand(art); break;
    default: MakeCones(art); break;
  }
  return art;
}

std::vector<uint8_t> MakeObjectIcon(const ObjectArt& art) {
  // Drawn at twice the size and averaged down; a three-quarter view from the front.
  Picture3 pic(256, 256, C(0, 0, 0));
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++) {
      Colour c = Mix(C(0.30f, 0.42f, 0.55f), C(0.12f, 0.16f, 0.22f), y / 255.0f);
      if (y > 170) c = Mix(C(0.28f, 0.34f, 0.22f), C(0.18f, 0.22f, 0.14f), (y - 170) / 85.0f);
      size_t i = (static_cast<size_t>(y) * 256 + x) * 3;
      pic.rgb[i] = c.r;
      pic.rgb[i + 1] = c.g;
      pic.rgb[i + 2] = c.b;
    }
  Vec3 lo, hi;
  art.mesh.Bounds(lo, hi);
  Vec3 centre = (lo + hi) * 0.5f;
  float reach = std::fmax(Length(hi - lo) * 0.5f, 0.3f);
  Camera cam;
  cam.fovDegrees = 34.0f;
  Vec3 dir = Normalize(V(0.75f, 0.55f, 1.0f));
  cam.target = centre;
  cam.eye = centre + dir * (reach / std::tan(17.0f * PiF / 180.0f) * 1.05f);
  DrawMesh(pic, cam, art.mesh, art.atlas, Placement{});
  // A 2-pixel frame in light grey.
  for (int i = 0; i < 256; i++)
    for (int k = 0; k < 4; k++)
      for (int c = 0; c < 3; c++) {
        pic.rgb[(static_cast<size_t>(k) * 256 + i) * 3 + c] = 0.8f;
        pic.rgb[(static_cast<size_t>(255 - k) * 256 + i) * 3 + c] = 0.8f;
        pic.rgb[(static_cast<size_t>(i) * 256 + k) * 3 + c] = 0.8f;
        pic.rgb[(static_cast<size_t>(i) * 256 + 255 - k) * 3 + c] = 0.8f;
      }
  return pic.ColumnBytes(128);
}

std::vector<uint8_t> MakeShadow() {
  // A soft rounded oblong, long along the picture's columns (the cars' length,
  // which the shadow quad lays along z), black with alpha falling to 0 at the border.
  const int n = 128;
  std::vector<uint8_t> out(static_cast<size_t>(n) * n * 4, 0);
  for (int r = 0; r < n; r++)
    for (int c = 0; c < n; c++) {
      // Quad units: row r runs along x (-3..3), position c along z (+3..-3).
      float x = -3.0f + 6.0f * (r + 0.5f) / n, z = 3.0f - 6.0f * (c + 0.5f) / n;
      float ax = std::fabs(x) - 1.05f, az = std::fabs(z + 0.2f) - 2.25f;
      float ox = ax > 0 ? ax : 0, oz = az > 0 ? az : 0;
      float outside = std::sqrt(ox * ox + oz * oz) + std::fmin(std::fmax(ax, az), 0.0f);
      float a = 1.0f - (outside + 0.35f) / 0.8f; // soft edge 0.8 units wide
      a = a < 0 ? 0 : (a > 1 ? 1 : a);
      a = a * a * (3 - 2 * a) * 0.72f;
      uint8_t* p = &out[(static_cast<size_t>(r) * n + c) * 4];
      p[0] = p[1] = p[2] = 0;
      p[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  return out;
}
