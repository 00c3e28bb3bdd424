// meshgen.cpp - meshes, atlases with baked shading and the small rasteriser
// shared by the car and object generators. Deterministic: no clocks, no
// random state outside the callers' own seeded generators.
#include "tools/meshgen/meshgen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {


// Callers clamp with this before scaling to 0..255, since a value such as 1.2 would otherwise
// become 306 and wrap when cast to a byte.
float Clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

}  // namespace

// A fixed lighting formula whose result picks the place on a shading strip. A face pointing
// straight up gets about 0.36 + 0.52 * 0.91 = 0.83, one facing sideways along x gets 0.58 and one
// facing down 0.28. The x term lights left and right sides alike, so a symmetric body stays
// symmetric.
float Brightness(Vec3 n) {
  n = Normalize(n);
  const Vec3 light = Normalize(V(0.0f, 1.0f, -0.45f)); // from above and ahead
  float key = Dot(n, light);
  float b = 0.36f + 0.52f * (key > 0 ? key : 0) + 0.22f * std::fabs(n.x) - 0.08f * (n.y < 0 ? -n.y : 0);
  return Clamp01(b);
}

// ---------------------------------------------------------------------------
// Atlas

Atlas::Atlas(int edge) : size(edge), rgba(static_cast<size_t>(edge) * edge * 4, AtlasFiller) {
  // The filler value went into all four channels, so alpha (every fourth float, from index 3) has
  // to be set to opaque separately.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 1.0f;
}

// Texels outside the atlas are dropped silently, so painters may run over the border. Storage is
// column by column: v runs fastest, so a step in u skips size texels.
void Atlas::Put(int u, int v, Colour c, float alpha) {
  if (u < 0 || v < 0 || u >= size || v >= size) return;
  float* p = &rgba[(static_cast<size_t>(u) * size + v) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = alpha;
}

// Unlike Put, coordinates outside are pulled to the nearest border texel. SampleBilinear relies on
// this when it asks for neighbours at -1 or size.
Colour Atlas::Get(int u, int v) const {
  u = std::clamp(u, 0, size - 1);
  v = std::clamp(v, 0, size - 1);
  const float* p = &rgba[(static_cast<size_t>(u) * size + v) * 4];
  return C(p[0], p[1], p[2]);
}

// The upper ends u1 and v1 are exclusive, so an area with u0 == u1 paints nothing.
void Atlas::Fill(int u0, int v0, int u1, int v1, Colour c) {
  for (int u = u0; u < u1; u++)
    for (int v = v0; v < v1; v++) Put(u, v, c);
}

// Keeps the column order of the float storage, so the bytes come out with v running fastest.
// Rounding is to nearest: 0.5 gives 127.5 and is stored as 128. Without alpha the fourth channel
// is skipped and a texel takes three bytes.
std::vector<uint8_t> Atlas::Bytes(bool alpha) const {
  const int channels = alpha ? 4 : 3;
  std::vector<uint8_t> out(static_cast<size_t>(size) * size * channels);
  for (size_t i = 0; i < static_cast<size_t>(size) * size; i++)
    for (int k = 0; k < channels; k++)
      out[i * channels + k] = static_cast<uint8_t>(std::lround(Clamp01(rgba[i * 4 + k]) * 255.0f));
  return out;
}

// Reserves the next free strip and paints it from dark to light along v, so that lighting a vertex
// later only means choosing its v. Strips are never given back. The returned Material holds the
// strip's middle u and the v of its darkest and lightest usable texels.
Material AddRamp(Atlas& atlas, Colour dark, Colour light, float gloss) {
  const int slot = atlas.nextRamp++;
  // Going on would paint over space that belongs to other strips or lies outside the atlas, so
  // running out ends the program.
  if (slot >= MaxRamps) {
    std::fprintf(stderr, "meshgen: more than %d shading strips in one atlas\n", MaxRamps);
    std::abort();
  }
  // Strips stack downwards and then move on one column: slot RampsPerColumn is the first strip of
  // the second column.
  const int u0 = (slot / RampsPerColumn) * RampWidth;
  const int v0 = (slot % RampsPerColumn) * RampLength;
  for (int v = v0; v < v0 + RampLength; v++) {
    // The margin texels at both ends clamp to pure dark or pure light, so filtering at the ends of
    // the strip does not pick up the neighbouring strip's colour.
    float b = std::clamp(static_cast<float>(v - v0 - RampMargin) / (RampLength - 1 - 2 * RampMargin), 0.0f, 1.0f);
    Colour c = Mix(dark, light, b);
    if (gloss > 0 && b > 0.7f) {
      // The highlight covers only the brightest 30 percent and grows with the square: at b = 0.85,
      // h is 0.5 and a quarter of gloss is mixed in as white.
      float h = (b - 0.7f) / 0.3f;
      c = Mix(c, C(1, 1, 1), gloss * h * h);
    }
    for (int u = u0; u < u0 + RampWidth; u++) atlas.Put(u, v, c);
  }
  Material m;
  m.u = u0 + RampWidth * 0.5f;
  // The extra 0.5 aims at texel centres: v0 hits the texel where b is exactly 0, and v1 the one
  // where b is exactly 1. A change to the formula for b must be matched here.
  m.v0 = v0 + RampMargin + 0.5f;
  m.v1 = v0 + RampLength - RampMargin - 0.5f;
  return m;
}

Material AddFlat(Atlas& atlas, Colour c) {
  Material m = AddRamp(atlas, c, c);
  m.flat = true;
  m.flatLevel = 0.5f;
  return m;
}

// ---------------------------------------------------------------------------
// Meshes

MeshVertex Shaded(Vec3 p, Vec3 n, const Material& m) {
  // Bakes the light into the texture coordinate: brightness 0 maps to m.v0 and 1 to m.v1. The
  // material and the ramp flag stay with the vertex so that Rotate can work the shading out again
  // for a new normal.
  MeshVertex v;
  v.normal = Normalize(n);
  v.position = p;
  float b = m.flat ? m.flatLevel : Brightness(v.normal);
  v.u = m.u;
  v.v = m.v0 + (m.v1 - m.v0) * b;
  v.ramp = true;
  v.material = m;
  return v;
}

// The shape builders send their triangles through here, so they need not care about corner order.
// The stored order is counter-clockwise seen from the side outward points to, which is what
// DrawMesh's culling expects. Only the direction of outward counts, not its length.
void Mesh::Triangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, Vec3 outward) {
  Vec3 face = Cross(b.position - a.position, c.position - a.position);
  if (Length(face) < 1e-9f) return; // degenerate: nothing to draw
  // Swapping b and c turns the winding round while each vertex keeps its own normal and texture
  // coordinates.
  if (Dot(face, outward) >= 0) {
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
  } else {
    vertices.push_back(a);
    vertices.push_back(c);
    vertices.push_back(b);
  }
}

// Gives all three corners the face's own normal, so the triangle looks flat instead of smoothly
// curved. The outward argument only decides which of the two possible normals is used and may be a
// rough direction.
void Mesh::Tri(Vec3 a, Vec3 b, Vec3 c, const Material& m, Vec3 outward) {
  Vec3 n = Cross(b - a, c - a);
  if (Dot(n, outward) < 0) n = n * -1.0f;
  n = Normalize(n);
  Triangle(Shaded(a, n, m), Shaded(b, n, m), Shaded(c, n, m), n);
}

// Corners must run round the outline, not zigzag, because the split is along a-c. Each half gets
// its own normal, so a bent quad shows a crease on that diagonal.
void Mesh::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Material& m, Vec3 outward) {
  Tri(a, b, c, m, outward);
  Tri(a, c, d, m, outward);
}

// Maps the decal's corners in order: a to (u0, v0), b to (u1, v0), c to (u1, v1) and d to (u0,
// v1). The picture comes straight from the atlas, so Brightness plays no part, and the normal is
// the given one, not one worked out from the corners.
void Mesh::DecalQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Decal& decal, Vec3 outward) {
  Vec3 n = Normalize(outward);
  auto at = [&](Vec3 p, float u, float v) {
    MeshVertex x;
    x.normal = n;
    x.position = p;
    x.u = u;
    x.v = v;
    return x;
  };
  MeshVertex va = at(a, decal.u0, decal.v0), vb = at(b, decal.u1, decal.v0);
  MeshVertex vc = at(c, decal.u1, decal.v1), vd = at(d, decal.u0, decal.v1);
  Triangle(va, vb, vc, n);
  Triangle(va, vc, vd, n);
}

void Mesh::Box(Vec3 lo, Vec3 hi, const Material& m) {
  const Material* sides[6] = {&m, &m, &m, &m, &m, &m};
  Box(lo, hi, sides);
}

// The sides are in the order -x, +x, -y, +y, -z, +z; a null entry leaves that face open.
void Mesh::Box(Vec3 lo, Vec3 hi, const Material* sides[6]) {
  Vec3 p[8];
  // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is therefore
  // (hi.x, lo.y, hi.z), and the table below uses these numbers.
  for (int i = 0; i < 8; i++) p[i] = V(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
  const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  const Vec3 normals[6] = {V(-1, 0, 0), V(1, 0, 0), V(0, -1, 0), V(0, 1, 0), V(0, 0, -1), V(0, 0, 1)};
  for (int f = 0; f < 6; f++)
    if (sides[f]) Quad(p[faces[f][0]], p[faces[f][1]], p[faces[f][2]], p[faces[f][3]], *sides[f], normals[f]);
}

namespace {

using Point2 = std::pair<float, float>;

// Shoelace sum without the final halving: the unit square gives 2 when listed counter-clockwise
// and -2 when clockwise. Callers use only the sign.
float Area2(const std::vector<Point2>& poly) {
  float a = 0;
  for (size_t i = 0; i < poly.size(); i++) {
    const Point2& p = poly[i];
    const Point2& q = poly[(i + 1) % poly.size()];
    a += p.first * q.second - q.first * p.second;
  }
  return a;
}

// Expects a, b, c counter-clockwise. Points on an edge or on a corner count as outside, so a
// vertex that merely touches a candidate ear does not block it.
bool InsideTriangle(Point2 p, Point2 a, Point2 b, Point2 c) {
  auto side = [](Point2 o, Point2 d, Point2 q) {
    return (d.first - o.first) * (q.second - o.second) - (d.second - o.second) * (q.first - o.first);
  };
  float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
  return s1 > 1e-7f && s2 > 1e-7f && s3 > 1e-7f;
}

// Ear clipping of a simple polygon; returns index triples.
std::vector<int> Triangulate(const std::vector<Point2>& poly) {
  std::vector<int> order(poly.size());
  for (size_t i = 0; i < poly.size(); i++) order[i] = static_cast<int>(i);
  // The ear test below takes a positive cross product for a convex corner, which holds only in
  // counter-clockwise order. Reversing the indices leaves the caller's profile untouched.
  if (Area2(poly) < 0) std::reverse(order.begin(), order.end());
  std::vector<int> out;
  int guard = 0;
  while (order.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < order.size(); i++) {
      int ia = order[(i + order.size() - 1) % order.size()], ib = order[i], ic = order[(i + 1) % order.size()];
      Point2 a = poly[ia], b = poly[ib], c = poly[ic];
      float cross = (b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first);
      // The small threshold also passes over corners on a straight line, which would give
      // triangles without area.
      if (cross <= 1e-8f) continue; // reflex corner
      bool empty = true;
      for (int j : order)
        if (j != ia && j != ib && j != ic && InsideTriangle(poly[j], a, b, c)) { empty = false; break; }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      // Cutting off b shortens the outline and shifts the positions after it, so the scan starts
      // again from the first corner.
      order.erase(order.begin() + i);
      clipped = true;
      break;
    }
    // A full round without an ear would repeat for ever; the triangles found so far are returned
    // instead. A polygon of n corners that clips completely gives n - 2 triangles.
    if (!clipped) break;
  }
  if (order.size() == 3) out.insert(out.end(), {order[0], order[1], order[2]});
  return out;
}

}  // namespace

// Extrudes the outline along x from x0 to x1. Profile points are (z, y) pairs in either winding.
// The cap at x0 faces -x and the one at x1 faces +x, so x0 must be the smaller. A capDecal
// replaces capMaterial on both caps.
void Mesh::Prism(const std::vector<std::pair<float, float>>& profile, float x0, float x1,
                 const std::vector<Material>& edgeMaterial, const Material& capMaterial, const Decal* capDecal,
                 bool capLow, bool capHigh) {
  const size_t n = profile.size();
  float zlo = 1e9f, zhi = -1e9f, ylo = 1e9f, yhi = -1e9f;
  for (const auto& p : profile) {
    zlo = std::min(zlo, p.first); zhi = std::max(zhi, p.first);
    ylo = std::min(ylo, p.second); yhi = std::max(yhi, p.second);
  }
  // The outward side of an edge depends on the direction in which the outline was listed, so it is
  // found once for all edges.
  const bool ccw = Area2(profile) > 0;
  for (size_t i = 0; i < n; i++) {
    const auto& p = profile[i];
    const auto& q = profile[(i + 1) % n];
    // Outward normal of the edge in the (z, y) plane.
    float dz = q.first - p.first, dy = q.second - p.second;
    // For a counter-clockwise outline the outside lies to the right of the travel direction. An
    // edge going towards +z along the bottom (dz = 1, dy = 0) gives (0, -1, 0), which is down.
    Vec3 out = ccw ? V(0, -dz, dy) : V(0, dz, -dy);
    // When there are fewer materials than edges, the last one serves the rest, so a single entry
    // covers the whole outline. The list must not be empty.
    const Material& m = edgeMaterial[std::min(i, edgeMaterial.size() - 1)];
    Quad(V(x0, p.second, p.first), V(x1, p.second, p.first), V(x1, q.second, q.first), V(x0, q.second, q.first), m, out);
  }
  std::vector<int> tris = Triangulate(profile);
  for (int side = 0; side < 2; side++) {
    if ((side == 0 && !capLow) || (side == 1 && !capHigh)) continue;
    float x = side == 0 ? x0 : x1;
    Vec3 n = side == 0 ? V(-1, 0, 0) : V(1, 0, 0);
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      MeshVertex v[3];
      for (int k = 0; k < 3; k++) {
        const auto& p = profile[tris[t + k]];
        Vec3 pos = V(x, p.second, p.first);
        if (capDecal) {
          v[k].normal = n;
          v[k].position = pos;
          // Picture left edge at the front (-z), top at the top (+y).
          v[k].u = capDecal->u0 + (capDecal->u1 - capDecal->u0) * (p.first - zlo) / (zhi - zlo);
          v[k].v = capDecal->v0 + (capDecal->v1 - capDecal->v0) * (yhi - p.second) / (yhi - ylo);
        } else {
          v[k] = Shaded(pos, n, capMaterial);
        }
      }
      Triangle(v[0], v[1], v[2], n);
    }
  }
}

// Builds a cone section standing on base, with smooth side normals. A null capMaterial means the
// caps use m. The height must not be zero, because the slope is divided by it.
void Mesh::Frustum(Vec3 base, float r0, float r1, float height, int segments, const Material& m, bool bottomCap,
                   bool topCap, const Material* capMaterial) {
  const Material& cap = capMaterial ? *capMaterial : m;
  // With r0 = 2, r1 = 1 and height 2 the slope is 0.5, so the normals lean upwards; equal radii
  // give 0 and level normals.
  const float slope = (r0 - r1) / height; // normal tilt of the side
  for (int i = 0; i < segments; i++) {
    float a0 = 2 * PiF * i / segments, a1 = 2 * PiF * (i + 1) / segments;
    Vec3 d0 = V(std::cos(a0), 0, std::sin(a0)), d1 = V(std::cos(a1), 0, std::sin(a1));
    Vec3 n0 = Normalize(V(d0.x, slope, d0.z)), n1 = Normalize(V(d1.x, slope, d1.z));
    Vec3 b0 = base + d0 * r0, b1 = base + d1 * r0;
    Vec3 t0 = base + d0 * r1 + V(0, height, 0), t1 = base + d1 * r1 + V(0, height, 0);
    Vec3 mid = Normalize(n0 + n1);
    // At a pointed top t0 and t1 coincide, so one triangle per segment is enough. Its tip takes
    // the segment's middle normal, as a cone's point has no direction of its own.
    if (r1 > 1e-6f) {
      Triangle(Shaded(b0, n0, m), Shaded(b1, n1, m), Shaded(t1, n1, m), mid);
      Triangle(Shaded(b0, n0, m), Shaded(t1, n1, m), Shaded(t0, n0, m), mid);
    } else {
      Triangle(Shaded(b0, n0, m), Shaded(b1, n1, m), Shaded(t0, mid, m), mid);
    }
    if (bottomCap && r0 > 1e-6f) Tri(base, b0, b1, cap, V(0, -1, 0));
    if (topCap && r1 > 1e-6f) Tri(base + V(0, height, 0), t0, t1, cap, V(0, 1, 0));
  }
}

// A cylinder lying along x, for wheels. A treadDecal takes precedence over tread, and a side
// picture over sideMaterial; with neither of those two, the ends stay open.
void Mesh::CylinderX(Vec3 centre, float radius, float halfWidth, int segments, const Material& tread,
                     const Decal* treadDecal, const Decal* side, const Material* sideMaterial) {
  for (int i = 0; i < segments; i++) {
    float a0 = 2 * PiF * i / segments, a1 = 2 * PiF * (i + 1) / segments;
    Vec3 d0 = V(0, std::cos(a0), std::sin(a0)), d1 = V(0, std::cos(a1), std::sin(a1));
    Vec3 p00 = centre + d0 * radius + V(-halfWidth, 0, 0), p01 = centre + d0 * radius + V(halfWidth, 0, 0);
    Vec3 p10 = centre + d1 * radius + V(-halfWidth, 0, 0), p11 = centre + d1 * radius + V(halfWidth, 0, 0);
    Vec3 mid = Normalize(d0 + d1);
    if (treadDecal) {
      // The tread picture wraps round: its v runs with the angle, u across the tyre.
      auto at = [&](Vec3 p, Vec3 n, float u, float v) {
        MeshVertex x;
        x.normal = n;
        x.position = p;
        x.u = u;
        x.v = v;
        return x;
      };
      // The tread picture goes round exactly once: with 8 segments each takes an eighth of its v
      // range, so its two ends meet at the top of the wheel.
      float v0 = treadDecal->v0 + (treadDecal->v1 - treadDecal->v0) * i / segments;
      float v1 = treadDecal->v0 + (treadDecal->v1 - treadDecal->v0) * (i + 1) / segments;
      MeshVertex a = at(p00, d0, treadDecal->u0, v0), b = at(p01, d0, treadDecal->u1, v0);
      MeshVertex c = at(p11, d1, treadDecal->u1, v1), d = at(p10, d1, treadDecal->u0, v1);
      Triangle(a, b, c, mid);
      Triangle(a, c, d, mid);
    } else {
      Triangle(Shaded(p00, d0, tread), Shaded(p01, d0, tread), Shaded(p11, d1, tread), mid);
      Triangle(Shaded(p00, d0, tread), Shaded(p11, d1, tread), Shaded(p10, d1, tread), mid);
    }
    for (int s = 0; s < 2; s++) {
      float x = s == 0 ? -halfWidth : halfWidth;
      Vec3 n = V(s == 0 ? -1.0f : 1.0f, 0, 0);
      Vec3 c = centre + V(x, 0, 0), e0 = centre + d0 * radius + V(x, 0, 0), e1 = centre + d1 * radius + V(x, 0, 0);
      if (side) {
        // Disc picture: the decal's centre at the axis; mirrored on the far side
        // so that both sides read the same way round.
        float cu = (side->u0 + side->u1) * 0.5f, cv = (side->v0 + side->v1) * 0.5f;
        float hu = (side->u1 - side->u0) * 0.5f, hv = (side->v1 - side->v0) * 0.5f;
        auto at = [&](Vec3 p) {
          MeshVertex x;
          x.normal = n;
          x.position = p;
          // Both offsets run from -1 to 1 across the disc. The top of the wheel has dy = 1 and so
          // lands on the decal's v0 edge.
          float dz = (p.z - centre.z) / radius * (s == 0 ? -1.0f : 1.0f), dy = (p.y - centre.y) / radius;
          x.u = cu + dz * hu;
          x.v = cv - dy * hv;
          return x;
        };
        Triangle(at(c), at(e0), at(e1), n);
      } else if (sideMaterial) {
        Tri(c, e0, e1, *sideMaterial, n);
      }
    }
  }
}

// An ellipsoid built from rings of latitude, from the south pole (j = 0) to the north pole (j =
// rings). cutBelow is a height on the unit sphere, -1 to 1, not a world distance.
void Mesh::Sphere(Vec3 centre, Vec3 radii, int segments, int rings, const Material& m, float cutBelow) {
  auto point = [&](int i, int j, Vec3& n) {
    float lat = -PiF / 2 + PiF * j / rings;
    float lon = 2 * PiF * i / segments;
    Vec3 d = V(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
    // Dividing by the radii gives the true surface normal of an ellipsoid; the plain direction d
    // would be right only for equal radii.
    n = Normalize(V(d.x / radii.x, d.y / radii.y, d.z / radii.z));
    return centre + V(d.x * radii.x, d.y * radii.y, d.z * radii.z);
  };
  // Rings lying wholly at or below the cut are skipped, so the cut snaps to a ring edge. With 4
  // rings and cutBelow 0, the rings ending at -0.71 and 0 go, firstRing is 2 and a half sphere
  // remains.
  int firstRing = 0;
  while (firstRing < rings && std::sin(-PiF / 2 + PiF * (firstRing + 1) / rings) <= cutBelow) firstRing++;
  for (int j = firstRing; j < rings; j++)
    for (int i = 0; i < segments; i++) {
      Vec3 n00, n10, n01, n11;
      Vec3 p00 = point(i, j, n00), p10 = point(i + 1, j, n10), p01 = point(i, j + 1, n01), p11 = point(i + 1, j + 1, n11);
      Vec3 out = Normalize(n00 + n10 + n01 + n11);
      // At a pole two corners of the patch coincide, so the half that would have no area is left
      // out: this one at the south pole, the next at the north.
      if (j > 0) Triangle(Shaded(p00, n00, m), Shaded(p10, n10, m), Shaded(p11, n11, m), out);
      if (j < rings - 1) Triangle(Shaded(p00, n00, m), Shaded(p11, n11, m), Shaded(p01, n01, m), out);
    }
  if (firstRing > 0) {
    // Close the cut with a flat floor.
    float lat = -PiF / 2 + PiF * firstRing / rings;
    Vec3 floorCentre = centre + V(0, std::sin(lat) * radii.y, 0);
    for (int i = 0; i < segments; i++) {
      Vec3 n0, n1;
      // The curved normals from point are not used here; Tri gives the floor its own downward one.
      Vec3 p0 = point(i, firstRing, n0), p1 = point(i + 1, firstRing, n1);
      Tri(floorCentre, p0, p1, m, V(0, -1, 0));
    }
  }
}

// Moving does not turn a surface, so the baked shading stays valid. The other mesh must not be
// this one, as pushing into the vector being walked would invalidate the loop.
void Mesh::Append(const Mesh& other, Vec3 offset) {
  for (MeshVertex v : other.vertices) {
    v.position = v.position + offset;
    vertices.push_back(v);
  }
}

// Writes 32 bytes a vertex: normal, texture coordinates, position, as eight 32-bit floats.
// Shifting the bits out makes the order little-endian on any machine.
std::vector<uint8_t> Mesh::Bytes() const {
  std::vector<uint8_t> out;
  out.reserve(vertices.size() * 32);
  auto put = [&](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int k = 0; k < 4; k++) out.push_back(static_cast<uint8_t>(bits >> (8 * k)));
  };
  // Vertices carry u and v in texels; here they become fractions, so 128 in an atlas of 256 is
  // 0.5. atlasSize must be the edge of the atlas the materials came from.
  const float inv = 1.0f / atlasSize;
  for (const MeshVertex& v : vertices) {
    put(v.normal.x);
    put(v.normal.y);
    put(v.normal.z);
    put(v.u * inv);
    put(v.v * inv);
    put(v.position.x);
    put(v.position.y);
    put(v.position.z);
  }
  return out;
}

// An empty mesh leaves lo at 1e9 and hi at -1e9, so lo > hi marks the lack of any vertex.
void Mesh::Bounds(Vec3& lo, Vec3& hi) const {
  lo = V(1e9f, 1e9f, 1e9f);
  hi = V(-1e9f, -1e9f, -1e9f);
  for (const MeshVertex& v : vertices) {
    lo = V(std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z));
    hi = V(std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z));
  }
}

// ---------------------------------------------------------------------------
// Rasteriser

Picture3::Picture3(int w, int h, Colour background)
    : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3), depth(static_cast<size_t>(w) * h, 1e30f) {
  // Pixels are stored row by row, unlike the atlas, and every depth starts far beyond any scene so
  // that the first surface drawn wins.
  for (size_t i = 0; i < static_cast<size_t>(w) * h; i++) {
    rgb[i * 3] = background.r;
    rgb[i * 3 + 1] = background.g;
    rgb[i * 3 + 2] = background.b;
  }
}

std::vector<uint8_t> Picture3::Bytes() const {
  std::vector<uint8_t> out(rgb.size());
  for (size_t i = 0; i < rgb.size(); i++) out[i] = static_cast<uint8_t>(std::lround(Clamp01(rgb[i]) * 255.0f));
  return out;
}

// Shrinks the picture to edge by edge texels by averaging blocks, and turns it to the atlas's
// column order. A 512-pixel square with edge 128 averages 4 by 4 pixels. Neither picture side may
// be smaller than edge, or the blocks would be empty; pixels left over by the division are not
// read.
std::vector<uint8_t> Picture3::ColumnBytes(int edge) const {
  std::vector<uint8_t> out(static_cast<size_t>(edge) * edge * 3);
  const int fx = width / edge, fy = height / edge;
  for (int x = 0; x < edge; x++)
    for (int y = 0; y < edge; y++)
      for (int k = 0; k < 3; k++) {
        float sum = 0;
        for (int dy = 0; dy < fy; dy++)
          for (int dx = 0; dx < fx; dx++) sum += rgb[((static_cast<size_t>(y) * fy + dy) * width + x * fx + dx) * 3 + k];
        out[(static_cast<size_t>(x) * edge + y) * 3 + k] =
            static_cast<uint8_t>(std::lround(Clamp01(sum / (fx * fy)) * 255.0f));
      }
  return out;
}

namespace {

// A positive angle turns +z towards +x: (0, 0, 1) at 90 degrees becomes (1, 0, 0).
Vec3 RotY(Vec3 p, float deg) {
  float a = deg * PiF / 180, c = std::cos(a), s = std::sin(a);
  return V(p.x * c + p.z * s, p.y, -p.x * s + p.z * c);
}
// A positive angle turns +y towards +z: (0, 1, 0) at 90 degrees becomes (0, 0, 1).
Vec3 RotX(Vec3 p, float deg) {
  float a = deg * PiF / 180, c = std::cos(a), s = std::sin(a);
  return V(p.x, p.y * c - p.z * s, p.y * s + p.z * c);
}

// Texel centres lie at halves, hence the shift: u = 3.5 reads column 3 alone, while u = 4.0 mixes
// columns 3 and 4 equally.
Colour SampleBilinear(const Atlas& atlas, float u, float v) {
  float fu = u - 0.5f, fv = v - 0.5f;
  int u0 = static_cast<int>(std::floor(fu)), v0 = static_cast<int>(std::floor(fv));
  float au = fu - u0, av = fv - v0;
  Colour a = Mix(atlas.Get(u0, v0), atlas.Get(u0, v0 + 1), av);
  Colour b = Mix(atlas.Get(u0 + 1, v0), atlas.Get(u0 + 1, v0 + 1), av);
  return Mix(a, b, au);
}

}  // namespace

// Projects each triangle, fills the pixels inside it and keeps the nearest surface. Depth stays in
// pic, so several meshes can be drawn one after another and hide each other correctly. No light is
// computed, as the atlas colours already hold it, and alpha is ignored.
void DrawMesh(Picture3& pic, const Camera& cam, const Mesh& mesh, const Atlas& atlas, const Placement& pl,
              bool cull) {
  Vec3 fwd = Normalize(cam.target - cam.eye);
  // The view must not point straight up or down, where this cross product vanishes and leaves no
  // right direction.
  Vec3 right = Normalize(Cross(fwd, V(0, 1, 0)));
  Vec3 up = Cross(right, fwd);
  // fovDegrees is the full vertical angle; dividing by 360 halves it and turns it into radians. 60
  // degrees gives 1 / tan(30) = 1.73.
  const float f = 1.0f / std::tan(cam.fovDegrees * PiF / 360.0f);
  const float aspect = static_cast<float>(pic.width) / pic.height;
  struct Projected {
    float x, y, w, u, v; // screen position, 1/depth, texture coordinates divided by depth
    bool ok;
  };
  auto project = [&](const MeshVertex& mv) {
    // The order matters: pitch and steer turn the part about its own origin, the offset then puts
    // it in place, and the yaw swings that offset round as well. parentOffset comes last and is
    // not turned.
    Vec3 p = mv.position * pl.scale;
    p = RotX(p, pl.pitchDegrees);
    p = RotY(p, pl.steerDegrees);
    p = p + pl.offset;
    p = RotY(p, pl.parentYaw + pl.yawDegrees);
    p = p + pl.parentOffset;
    Vec3 d = p - cam.eye;
    float cx = Dot(d, right), cy = Dot(d, up), cz = Dot(d, fwd);
    Projected r{};
    // Points behind or almost at the eye cannot be divided by depth. A triangle with even one such
    // corner is left out whole, not clipped.
    r.ok = cz > 0.01f;
    if (!r.ok) return r;
    float sx, sy;
    if (cam.orthoHalf > 0) {
      sx = cx / (cam.orthoHalf * aspect);
      sy = cy / cam.orthoHalf;
    } else {
      sx = cx * f / (aspect * cz);
      sy = cy * f / cz;
    }
    r.x = (sx * 0.5f + 0.5f) * pic.width;
    // Screen rows count downwards, so sy = 1 maps to row 0 and -1 to the full height.
    r.y = (0.5f - sy * 0.5f) * pic.height;
    r.w = 1.0f / cz;
    r.u = mv.u * r.w;
    r.v = mv.v * r.w;
    return r;
  };
  for (size_t t = 0; t + 2 < mesh.vertices.size(); t += 3) {
    Projected p[3] = {project(mesh.vertices[t]), project(mesh.vertices[t + 1]), project(mesh.vertices[t + 2])};
    if (!p[0].ok || !p[1].ok || !p[2].ok) continue;
    // Screen y grows downwards, so a counter-clockwise front face has a negative area here.
    float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (cull && area >= 0) continue;
    // With culling off, edge-on triangles still reach this point, and the weights below divide by
    // area.
    if (std::fabs(area) < 1e-9f) continue;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    int x1 = std::min(pic.width - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    int y1 = std::min(pic.height - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) {
        float px = x + 0.5f, py = y + 0.5f;
        // Weights are taken at the pixel centre and sum to 1. Dividing by the signed area makes
        // them positive inside for either winding, so back faces work too when cull is false.
        float w0 = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) / area;
        float w1 = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) / area;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        // 1/depth is what changes evenly across the screen, not depth. Halfway between depths 1
        // and 3, w is 0.667 and the depth 1.5; a u going from 0 to 1 is then 0.25 there, not 0.5.
        float w = w0 * p[0].w + w1 * p[1].w + w2 * p[2].w;
        float depth = 1.0f / w;
        size_t at = static_cast<size_t>(y) * pic.width + x;
        // At equal depth the surface drawn first stays, so the order of calls decides between
        // coincident faces.
        if (depth >= pic.depth[at]) continue;
        pic.depth[at] = depth;
        float u = (w0 * p[0].u + w1 * p[1].u + w2 * p[2].u) * depth;
        float v = (w0 * p[0].v + w1 * p[1].v + w2 * p[2].v) * depth;
        Colour c = SampleBilinear(atlas, u, v);
        pic.rgb[at * 3] = c.r;
        pic.rgb[at * 3 + 1] = c.g;
        pic.rgb[at * 3 + 2] = c.b;
      }
  }
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write; its result counts
  // because buffered data may fail to reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

// A tube with an outer wall, an inner wall facing the axis and a flat rim on top. inner should be
// less than outer, since the walls' facing directions are fixed by that.
void Mesh::Ring(Vec3 base, float outer, float inner, float height, int segments, const Material& wall,
                const Material& top, const Material& hole) {
  for (int i = 0; i < segments; i++) {
    float a0 = 2 * PiF * i / segments, a1 = 2 * PiF * (i + 1) / segments;
    Vec3 d0 = V(std::cos(a0), 0, std::sin(a0)), d1 = V(std::cos(a1), 0, std::sin(a1));
    Vec3 up = V(0, height, 0);
    Vec3 o0 = base + d0 * outer, o1 = base + d1 * outer, i0 = base + d0 * inner, i1 = base + d1 * inner;
    Vec3 mid = Normalize(d0 + d1);
    Triangle(Shaded(o0, d0, wall), Shaded(o1, d1, wall), Shaded(o1 + up, d1, wall), mid);
    Triangle(Shaded(o0, d0, wall), Shaded(o1 + up, d1, wall), Shaded(o0 + up, d0, wall), mid);
    Triangle(Shaded(i0, d0 * -1, hole), Shaded(i1, d1 * -1, hole), Shaded(i1 + up, d1 * -1, hole), mid * -1);
    Triangle(Shaded(i0, d0 * -1, hole), Shaded(i1 + up, d1 * -1, hole), Shaded(i0 + up, d0 * -1, hole), mid * -1);
    Quad(o0 + up, o1 + up, i1 + up, i0 + up, top, V(0, 1, 0)); // the floor side always rests on something
  }
}

// A square bar from a to b; t is half its thickness, so t = 0.1 gives a bar 0.2 wide. The two ends
// must differ, or there is no direction to build on.
void Mesh::Strut(Vec3 a, Vec3 b, float t, const Material& m) {
  Vec3 d = Normalize(b - a);
  // Near the vertical the cross product with the y axis shrinks towards zero, so the x axis serves
  // as the side direction instead.
  Vec3 side = std::fabs(d.y) < 0.9f ? Normalize(Cross(d, V(0, 1, 0))) : V(1, 0, 0);
  Vec3 up = Cross(side, d);
  Vec3 corner[4] = {side * t + up * t, side * -t + up * t, side * -t + up * -t, side * t + up * -t};
  for (int k = 0; k < 4; k++) {
    Vec3 c0 = corner[k], c1 = corner[(k + 1) % 4];
    // Neighbouring corners add up to a vector through the middle of their side, which points
    // outwards: the first pair gives up * 2t.
    Quad(a + c0, b + c0, b + c1, a + c1, m, c0 + c1);
  }
  Quad(a + corner[0], a + corner[1], a + corner[2], a + corner[3], m, d * -1);
  Quad(b + corner[0], b + corner[1], b + corner[2], b + corner[3], m, d);
}

// The same map turns positions and normals, so it must be a pure rotation about the origin: a
// shift would spoil the normals, and a mirror would leave the winding inside out.
void Mesh::Rotate(Vec3 (*map)(Vec3)) {
  for (MeshVertex& v : vertices) {
    v.position = map(v.position);
    v.normal = map(v.normal);
    // The light stays fixed while the surface turns, so strips are sampled afresh: a face turned
    // from up to sideways along x drops from 0.83 to 0.58. Decal vertices keep their picture
    // coordinates.
    if (v.ramp) v = Shaded(v.position, v.normal, v.material);
  }
}

// Skins a row of six-cornered cross-sections and closes both ends. Stations must be listed with
// growing z, as the first end faces -z and the last +z, and there must be at least one. The
// callback is asked for a material by segment, strip and user.
void Mesh::Loft(const std::vector<Station>& st, const Material& (*material)(int, int, const void*), const void* user,
                const Material& endMaterial, Vec3 shift) {
  auto section = [&](const Station& s, Vec3* p) {
    // Corners go bottom left, bottom right, then up over the cut shoulders. With halfWidth 1, top
    // 2 and chamfer 0.2 the right shoulder runs from (1, 1.8) to (0.8, 2). Strip e joins corner e
    // to the next: 0 is the bottom, 3 the top, 2 and 4 the shoulders.
    float w = s.halfWidth, c = s.chamfer;
    p[0] = V(-w, s.bottom, s.z);
    p[1] = V(w, s.bottom, s.z);
    p[2] = V(w, s.top - c, s.z);
    p[3] = V(w - c, s.top, s.z);
    p[4] = V(-(w - c), s.top, s.z);
    p[5] = V(-w, s.top - c, s.z);
    for (int k = 0; k < 6; k++) p[k] = p[k] + shift;
  };
  for (size_t i = 0; i + 1 < st.size(); i++) {
    Vec3 a[6], b[6];
    section(st[i], a);
    section(st[i + 1], b);
    Vec3 axis = V(0, (st[i].bottom + st[i].top + st[i + 1].bottom + st[i + 1].top) * 0.25f,
                  (st[i].z + st[i + 1].z) * 0.5f) + shift;
    for (int e = 0; e < 6; e++) {
      int f = (e + 1) % 6;
      Vec3 mid = (a[e] + a[f] + b[e] + b[f]) * 0.25f;
      // The direction from the segment's middle line to the strip's centre tells which side is
      // outside; z is dropped so that only the sideways and vertical parts decide.
      Vec3 out = mid - axis;
      out.z = 0;
      // Strips of the bottom and top face straight down and up whatever the taper.
      if (e == 0) out = V(0, -1, 0);
      if (e == 3) out = V(0, 1, 0);
      Quad(a[e], a[f], b[f], b[e], material(static_cast<int>(i), e, user), out);
    }
  }
  for (int end = 0; end < 2; end++) {
    const Station& s = end == 0 ? st.front() : st.back();
    Vec3 p[6];
    section(s, p);
    Vec3 centre = V(0, (s.bottom + s.top) * 0.5f, s.z) + shift;
    Vec3 out = V(0, 0, end == 0 ? -1.0f : 1.0f);
    // A fan round the centre covers the end, which works because the centre sees all six corners.
    for (int k = 0; k < 6; k++) Tri(centre, p[k], p[(k + 1) % 6], endMaterial, out);
  }
}

// The offset is added before scaling: x = 3 with offset 1 and scale 2 becomes 8. Normals and
// shading stay as they are, which holds for a positive, uniform scale.
void Mesh::Transform(Vec3 offset, float scale) {
  for (MeshVertex& v : vertices) v.position = (v.position + offset) * scale;
}

// Repeatable noise without state: the same a, b and seed give the same value. Unsigned arithmetic
// makes the overflow wrap in a defined way, also for negative inputs.
float Hash01(int a, int b, int seed) {
  uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps 24 bits, which a float holds exactly, and divides by the largest such value, so both 0
  // and 1 can occur. Callers using it as an index factor must allow for 1.
  return (h & 0xFFFFFF) / 16777215.0f;
}
