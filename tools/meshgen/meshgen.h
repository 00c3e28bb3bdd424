// meshgen.h - the shared pieces of the mesh generator: vectors, triangle
// meshes in the game's ".zkm" vertex layout, texture atlases with baked
// shading, and a small software rasteriser for the editor icons and previews.
//
// The game draws every mesh without lighting, so the shading is baked into
// the textures: each material is a strip of the atlas that runs from dark to
// light, and a vertex picks its place on the strip from its normal. Painted
// details (windows, rims, grilles) are flat pictures lit for the one direction
// their face looks in.
//
// Texture coordinates: a vertex's u is the file row of the texel (the fourth
// float of a vertex, the horizontal picture coordinate) and v the position in
// that row (the fifth float). An atlas texel (u, v) sits at byte (u * size + v) * 3.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/numbers.h"

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
inline Vec3 V(float x, float y, float z) { return Vec3{x, y, z}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return V(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vec3 operator-(Vec3 a, Vec3 b) { return V(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vec3 operator*(Vec3 a, float k) { return V(a.x * k, a.y * k, a.z * k); }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x); }
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalize(Vec3 a) {
  float l = Length(a);
  return l > 0 ? a * (1.0f / l) : V(0, 1, 0);
}

struct Colour {
  float r = 0, g = 0, b = 0;
};
inline Colour C(float r, float g, float b) { return Colour{r, g, b}; }
inline Colour Mix(Colour a, Colour b, float k) {
  return C(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k);
}
inline Colour Scale(Colour a, float k) { return C(a.r * k, a.g * k, a.b * k); }

// The baked light: brightness 0..1 of a surface facing along n. Symmetric in
// x, so the left and right sides of a car look alike and a painted side panel
// fits both.
float Brightness(Vec3 n);

// ---------------------------------------------------------------------------
// Atlas: a square RGB(A) picture that materials and painted details share.

// Texels that nothing paints keep this grey (128, 128, 128 in the file).
constexpr float AtlasFiller = 128.0f / 255.0f;

struct Atlas {
  int size = 256;
  std::vector<float> rgba; // size * size * 4, indexed by (u * size + v)
  int nextRamp = 0;        // next free strip for AddRamp (0..MaxRamps - 1)

  explicit Atlas(int edge);
  void Put(int u, int v, Colour c, float alpha = 1.0f);
  Colour Get(int u, int v) const;
  void Fill(int u0, int v0, int u1, int v1, Colour c); // u0 <= u < u1, v0 <= v < v1
  std::vector<uint8_t> Bytes(bool alpha) const;       // the file contents
};

// A material: either a shading strip (u centre fixed, v from brightness) or
// a painted region addressed by its own texel rectangle.
struct Material {
  float u = 0;          // strip centre (texels)
  float v0 = 0, v1 = 0; // strip ends for brightness 0 and 1 (texels)
  bool flat = false;    // true: one brightness for every normal
  float flatLevel = 0;
};

// Shading strips: RampWidth rows of the atlas wide and RampLength texels
// long, eight to a column of u = 0..63, sixteen in all. Small curved parts
// far away are made of tiny triangles whose corners sit at different places
// on their strip, which makes OpenGL pick small mipmap levels there; short,
// wide strips keep those levels free of their neighbours' colours (the
// filtering between the texels of a strip keeps the shading smooth). The
// margins hold the end colours.
constexpr int RampWidth = 32;
constexpr int RampLength = 32;
constexpr int RampsPerColumn = 8;
constexpr int RampMargin = 5;
constexpr int MaxRamps = 16;

// A strip from the colour at darkness to the colour in full light; gloss adds
// a white highlight near the light end (paint, chrome).
Material AddRamp(Atlas& atlas, Colour dark, Colour light, float gloss = 0.0f);
// A strip lit at one level whatever the normal (things that turn under the
// light, like a spinning tyre tread).
Material AddFlat(Atlas& atlas, Colour c);

// ---------------------------------------------------------------------------
// Meshes

struct MeshVertex {
  Vec3 normal;
  float u = 0, v = 0; // texel coordinates in the atlas (divided by its size on output)
  Vec3 position;
  bool ramp = false;  // shaded from a strip: re-shaded when the mesh is turned
  Material material;
};

// A painted picture in the atlas: texels u0..u1 (horizontal), v0..v1 (vertical).
struct Decal {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct Mesh {
  std::vector<MeshVertex> vertices; // three per triangle
  int atlasSize = 256;

  // One triangle; the winding is turned so that its front faces along 'outward'.
  void Triangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, Vec3 outward);
  // A flat-shaded triangle or quad (corners in order around the face) with a material.
  void Tri(Vec3 a, Vec3 b, Vec3 c, const Material& m, Vec3 outward);
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Material& m, Vec3 outward);
  // A flat quad showing a painted picture: a..d map to the decal's corners
  // (u0,v0), (u1,v0), (u1,v1), (u0,v1) in that order.
  void DecalQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Decal& decal, Vec3 outward);
  // An axis-aligned box; sides[6] = -x, +x, -y, +y, -z, +z (nullptr leaves it out).
  void Box(Vec3 lo, Vec3 hi, const Material& m);
  void Box(Vec3 lo, Vec3 hi, const Material* sides[6]);
  // A side profile (points (z, y), in order round the outline) extruded across
  // x from x0 to x1. edgeMaterial[i] paints the strip from point i to i + 1;
  // the two flat ends use capMaterial, or capDecal (mapped from the profile's
  // z, y bounds box onto the decal) when given.
  void Prism(const std::vector<std::pair<float, float>>& profile, float x0, float x1,
             const std::vector<Material>& edgeMaterial, const Material& capMaterial,
             const Decal* capDecal = nullptr, bool capLow = true, bool capHigh = true);
  // A frustum (cone or cylinder) standing on the y axis at 'base': radius r0 at
  // y = base.y, r1 at y = base.y + height, smooth sides, optional flat ends.
  void Frustum(Vec3 base, float r0, float r1, float height, int segments, const Material& m,
               bool bottomCap, bool topCap, const Material* capMaterial = nullptr);
  // A cylinder along the x axis (wheels, tyres lying on their side). The tread
  // uses 'tread' (a decal wrapped round the circumference when treadDecal is
  // given); both sides show 'side' (a disc decal) or the material sideMaterial.
  void CylinderX(Vec3 centre, float radius, float halfWidth, int segments, const Material& tread,
                 const Decal* treadDecal, const Decal* side, const Material* sideMaterial);
  // A sphere (helmet, tree crown), cut below latitude cutBelow (-1 = whole).
  void Sphere(Vec3 centre, Vec3 radii, int segments, int rings, const Material& m, float cutBelow = -1.0f);
  // An upright ring (a tyre lying flat, a hole through it): outer and inner
  // walls and top; no underside, as it always rests on something.
  void Ring(Vec3 base, float outer, float inner, float height, int segments, const Material& wall,
            const Material& top, const Material& hole);
  // A tube of square cross-section from a to b (struts, arms, posts).
  void Strut(Vec3 a, Vec3 b, float halfThickness, const Material& m);
  // A body of cross-sections along z: each station is a box section with its
  // top corners cut off (points -x bottom, +x bottom, +x side top, +x top,
  // -x top, -x side top). material(segment, edge) paints each strip (edge 0
  // bottom, 1 right side, 2 right shoulder, 3 top, 4 left shoulder, 5 left
  // side); the two ends are closed with endMaterial.
  struct Station {
    float z, halfWidth, bottom, top, chamfer;
  };
  void Loft(const std::vector<Station>& stations, const Material& (*material)(int segment, int edge, const void* user),
            const void* user, const Material& endMaterial, Vec3 shift = Vec3{});
  // Positions p become (p + offset) * scale (model units from a layout in other units).
  void Transform(Vec3 offset, float scale);
  // Every position and normal through a rotation (or other linear map).
  void Rotate(Vec3 (*map)(Vec3));
  // Append another mesh moved by offset.
  void Append(const Mesh& other, Vec3 offset = Vec3{});
  // The file bytes: eight little-endian floats per vertex.
  std::vector<uint8_t> Bytes() const;
  // Smallest and largest corner of the positions.
  void Bounds(Vec3& lo, Vec3& hi) const;
};

// A vertex with the material's shading for its normal.
MeshVertex Shaded(Vec3 p, Vec3 n, const Material& m);

// ---------------------------------------------------------------------------
// Software rasteriser: draws meshes textured from an atlas without lighting
// (as the game shows them) into an RGB picture, with a depth buffer and
// back faces culled the way the game culls them.

struct Picture3 {
  int width = 0, height = 0;
  std::vector<float> rgb;   // row 0 at the top
  std::vector<float> depth;
  Picture3(int w, int h, Colour background);
  std::vector<uint8_t> Bytes() const;                   // RGB rows, top first
  std::vector<uint8_t> ColumnBytes(int edge) const;     // sprite file layout, downscaled to edge
};

struct Camera {
  Vec3 eye, target;
  float fovDegrees = 40.0f;
  float orthoHalf = 0.0f; // > 0: orthographic with this half height
};

// model: position transform applied before the camera (scale, yaw, offset).
struct Placement {
  float scale = 1.0f;
  float yawDegrees = 0.0f;   // about y
  float pitchDegrees = 0.0f; // about x, applied first (wheel spin)
  float steerDegrees = 0.0f; // about y, applied after pitch (front wheels)
  Vec3 offset;               // after the rotations, in the parent's frame
  Vec3 parentOffset;         // then the parent's placement: yaw about y, then this
  float parentYaw = 0.0f;
};

void DrawMesh(Picture3& picture, const Camera& camera, const Mesh& mesh, const Atlas& atlas,
              const Placement& placement, bool cullBackFaces = true);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Paints a decal texel by texel: f(x, y) gets the picture position 0..1
// (x to the right, y downwards) and returns the colour.
template <class F>
void Paint(Atlas& atlas, const Decal& d, F f) {
  for (int u = static_cast<int>(d.u0); u < static_cast<int>(d.u1); u++)
    for (int v = static_cast<int>(d.v0); v < static_cast<int>(d.v1); v++)
      atlas.Put(u, v, f((u + 0.5f - d.u0) / (d.u1 - d.u0), (v + 0.5f - d.v0) / (d.v1 - d.v0)));
}

// A repeatable pseudo-random value in 0..1 for integer coordinates.
float Hash01(int a, int b, int seed);

// The finished art of one model: its atlas and meshes.
struct CarArt {
  Atlas atlas{256};
  Mesh body;
  Mesh wheel; // empty for the oldtimer, which borrows the hearse wheel
};
struct ObjectArt {
  Atlas atlas{256};
  Mesh mesh;
};

// Layout of the cars in the game: the body's height above the ground, its mesh
// scale, and the wheels' scale and positions (front-left, front-right,
// rear-left, rear-right) in the body's frame.
struct CarLayout {
  float bodyHeight, bodyScale, wheelScale;
  Vec3 wheels[4];
};
extern const CarLayout CarLayouts[3]; // hearse, racer, oldtimer
// Radius and half width of the two wheel meshes, in mesh units.
constexpr float HearseWheelRadius = 0.6f, HearseWheelHalfWidth = 0.19f;
constexpr float RacerWheelRadius = 0.2667f, RacerWheelHalfWidth = 0.135f;

CarArt MakeHearse();
CarArt MakeRacer();
CarArt MakeOldtimer();
ObjectArt MakeObject(int number); // 1..4
// The editor's picture of an object: 128 x 128 RGB, stored column by column.
std::vector<uint8_t> MakeObjectIcon(const ObjectArt& art);
// The car's soft shadow: 128 x 128 RGBA.
std::vector<uint8_t> MakeShadow();
