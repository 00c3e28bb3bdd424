// meshes_test.cpp - the generated cars, wheels and trackside objects as the
// game loads them: file sizes, triangles facing outwards, objects standing in
// their cell, round wheels, and every triangle textured from a painted part of
// its picture. How the race puts bodies and wheels together is checked on the
// car as drawn (car_drawing_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/tools/content_files.h"

namespace {

// Checks the generated meshes and textures by measuring them instead of comparing them with stored
// copies. Meshes come through ReadMesh as a flat list in which three vertices in a row form a
// triangle, and the small vector helpers and BoundsOf work on those positions. Textures are read
// as raw bytes and indexed by row and position. A file that cannot be read arrives empty, so the
// tests assert size or content before they index or measure.
struct Vec {
  float x, y, z;
};
Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec CrossOf(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float DotOf(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The box starts inside out, so the first vertex sets both corners. For an empty mesh it stays
// that way, which is why callers assert a non-empty mesh first.
struct Box {
  Vec lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};
Box BoundsOf(const std::vector<FileVertex>& mesh) {
  Box b;
  for (const FileVertex& v : mesh) {
    b.lo = {std::min(b.lo.x, v.x), std::min(b.lo.y, v.y), std::min(b.lo.z, v.z)};
    b.hi = {std::max(b.hi.x, v.x), std::max(b.hi.y, v.y), std::max(b.hi.z, v.z)};
  }
  return b;
}

const char* const MeshFiles[] = {"datcar/hearse.zkm", "datcar/hearserad.zkm", "datcar/racer.zkm",
                                 "datcar/racerrad.zkm", "datcar/oldtimer.zkm", "datobj/mapobj1.zkm",
                                 "datobj/mapobj2.zkm", "datobj/mapobj3.zkm", "datobj/mapobj4.zkm"};

}  // namespace

TEST(ContentFiles, EveryFileHasTheSizeItsLoaderReads) {
  const struct {
    const char* name;
    // The value 0 is described for meshes, but their sizes are checked in a loop of their own over
    // MeshFiles.
    size_t bytes; // 0: a mesh, any whole number of triangles
  } files[] = {
      {"datcar/hearse.zkt", 256 * 256 * 3},   {"datcar/racer.zkt", 256 * 256 * 3},
      {"datcar/oldtimer.zkt", 256 * 256 * 3}, {"datcar/shadow.zkt", 128 * 128 * 4},
      {"datobj/mapobjtex1.zkt", 256 * 256 * 3}, {"datobj/mapobjtex2.zkt", 256 * 256 * 3},
      {"datobj/mapobjtex3.zkt", 256 * 256 * 3}, {"datobj/mapobjtex4.zkt", 256 * 256 * 3},
      {"editor/mapobj1.zkt", 128 * 128 * 3},  {"editor/mapobj2.zkt", 128 * 128 * 3},
      {"editor/mapobj3.zkt", 128 * 128 * 3},  {"editor/mapobj4.zkt", 128 * 128 * 3},
  };
  // A missing file reads as 0 bytes, so it fails here under its own name.
  for (const auto& f : files) EXPECT_EQ(ReadGameFile(f.name).size(), f.bytes) << f.name;
  for (const char* name : MeshFiles) {
    size_t n = ReadGameFile(name).size();
    EXPECT_GT(n, 0u) << name;
    // 96 bytes are three vertices of eight 4-byte floats. ReadMesh silently drops a remainder, so
    // a truncated file would show up only here.
    EXPECT_EQ(n % 96, 0u) << name;
  }
}

TEST(ContentMeshes, TrianglesFaceOutwardsWithUnitNormalsAndCoordinatesInThePicture) {
  for (const char* name : MeshFiles) {
    std::vector<FileVertex> mesh = ReadMesh(name);
    ASSERT_FALSE(mesh.empty()) << name;
    int wrongWay = 0, badNormal = 0, outside = 0;
    for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
      Vec p[3], n = {0, 0, 0};
      for (int k = 0; k < 3; k++) {
        const FileVertex& v = mesh[i + k];
        p[k] = {v.x, v.y, v.z};
        // The three normals are summed without dividing, because only the sign of the later dot
        // product counts.
        n = {n.x + v.nx, n.y + v.ny, n.z + v.nz};
        float len = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
        // The tests are written as negated conditions so that a NaN, for which any comparison is
        // false, is counted as a fault.
        if (!(std::fabs(len - 1) < 0.01f)) badNormal++;
        if (!(v.t >= 0 && v.t <= 1 && v.s >= 0 && v.s <= 1)) outside++;
      }
      // Counter-clockwise seen from the side the normals point to: culling keeps it.
      if (!(DotOf(CrossOf(Sub(p[1], p[0]), Sub(p[2], p[0])), n) > 0)) wrongWay++;
    }
    EXPECT_EQ(wrongWay, 0) << name;
    EXPECT_EQ(badNormal, 0) << name;
    EXPECT_EQ(outside, 0) << name;
  }
}

TEST(ContentMeshes, ObjectsStandOnTheGroundInsideTheirCellHoweverTheyAreTurned) {
  // In file units these limits mean a reach of at most 2.0 / 1.7, about 1.18, and a height above
  // 0.5 / 1.7, about 0.29.
  const float loadScale = 1.7f, halfCell = 2.0f;
  for (int k = 1; k <= 4; k++) {
    const std::string name = "datobj/mapobj" + std::to_string(k) + ".zkm";
    std::vector<FileVertex> mesh = ReadMesh(name);
    ASSERT_FALSE(mesh.empty()) << name;
    Box b = BoundsOf(mesh);
    EXPECT_NEAR(b.lo.y, 0.0f, 0.005f) << name;
    EXPECT_GT(b.hi.y * loadScale, 0.5f) << name << " is too flat to see";
    float reach = 0;
    // Reach is the distance from the vertical axis, which turning the object does not change. The
    // box would not do: a corner at x 0.9, z 0.9 looks 0.9 wide but reaches 1.27, or 2.16 after
    // scaling, and would leave the cell when turned.
    for (const FileVertex& v : mesh) reach = std::max(reach, std::sqrt(v.x * v.x + v.z * v.z));
    EXPECT_LE(reach * loadScale, halfCell) << name;
    EXPECT_GT(reach * loadScale, 0.6f) << name << " is lost in its cell";
  }
}

TEST(ContentMeshes, WheelsAreRoundAboutTheirAxle) {
  for (const char* name : {"datcar/hearserad.zkm", "datcar/racerrad.zkm"}) {
    std::vector<FileVertex> wheel = ReadMesh(name);
    ASSERT_FALSE(wheel.empty()) << name;
    Box b = BoundsOf(wheel);
    // The axle runs along x, so the wheel's circle lies in y and z and its top gives the radius.
    float radius = b.hi.y;
    EXPECT_NEAR(b.lo.y, -radius, 0.01f * radius) << name;
    EXPECT_NEAR(b.lo.z, -radius, 0.01f * radius) << name;
    EXPECT_NEAR(b.hi.z, radius, 0.01f * radius) << name;
    EXPECT_NEAR(b.lo.x, -b.hi.x, 0.001f) << name;
    EXPECT_LT(b.hi.x, radius) << name << ": wider than high";
    for (const FileVertex& v : wheel) {
      // The box alone would also accept a square wheel. Its corner at y = z = radius lies 1.41
      // radii from the axle and fails here.
      ASSERT_LE(std::sqrt(v.y * v.y + v.z * v.z), radius * 1.001f) << name;
    }
  }
}

TEST(ContentTextures, EveryTriangleIsTexturedFromAPaintedPartOfItsPicture) {
  // Unpainted texels keep the generator's grey 128, 128, 128; the wheels are
  // drawn with the picture the race has bound for them (the oldtimer borrows
  // the hearse's).
  // Bodies and objects are shaded in many tones; a wheel shows a few rings.
  const struct {
    const char* mesh;
    const char* texture;
    // The least number of different colours that must be met at the triangles' centres.
    size_t tones;
  } pairs[] = {{"datcar/hearse.zkm", "datcar/hearse.zkt", 8},         {"datcar/hearserad.zkm", "datcar/hearse.zkt", 2},
               {"datcar/racer.zkm", "datcar/racer.zkt", 8},           {"datcar/racerrad.zkm", "datcar/racer.zkt", 2},
               {"datcar/oldtimer.zkm", "datcar/oldtimer.zkt", 8},     {"datobj/mapobj1.zkm", "datobj/mapobjtex1.zkt", 8},
               {"datobj/mapobj2.zkm", "datobj/mapobjtex2.zkt", 8},    {"datobj/mapobj3.zkm", "datobj/mapobjtex3.zkt", 8},
               {"datobj/mapobj4.zkm", "datobj/mapobjtex4.zkt", 8}};
  for (const auto& p : pairs) {
    std::vector<FileVertex> mesh = ReadMesh(p.mesh);
    std::vector<uint8_t> picture = ReadGameFile(p.texture);
    // This also keeps the texel lookups below inside the buffer.
    ASSERT_EQ(picture.size(), 256u * 256 * 3) << p.texture;
    int unpainted = 0;
    std::set<int> colours;
    for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
      // The texture is sampled at the triangle's centre, since its corners may lie right on the
      // border of a painted part.
      float t = (mesh[i].t + mesh[i + 1].t + mesh[i + 2].t) / 3, s = (mesh[i].s + mesh[i + 1].s + mesh[i + 2].s) / 3;
      // The coordinate t picks the row and s the position in it. A value of exactly 1 would give
      // 256, hence the limit of 255. For t 0.5 and s 0.25 the texel is row 128, position 64, at
      // byte (128 * 256 + 64) * 3 = 98496.
      int row = std::min(255, static_cast<int>(t * 256)), position = std::min(255, static_cast<int>(s * 256));
      const uint8_t* texel = &picture[(static_cast<size_t>(row) * 256 + position) * 3];
      if (texel[0] == 128 && texel[1] == 128 && texel[2] == 128) unpainted++;
      colours.insert(texel[0] << 16 | texel[1] << 8 | texel[2]);
    }
    EXPECT_EQ(unpainted, 0) << p.mesh << " on " << p.texture;
    EXPECT_GE(colours.size(), p.tones) << p.mesh << " is shaded in too few tones";
  }
}

TEST(ContentTextures, ShadowIsBlackSoftAndClearAtItsBorder) {
  std::vector<uint8_t> shadow = ReadGameFile("datcar/shadow.zkt");
  ASSERT_EQ(shadow.size(), 128u * 128 * 4);
  auto alpha = [&](int row, int position) { return shadow[(static_cast<size_t>(row) * 128 + position) * 4 + 3]; };
  int darkest = 0;
  for (int r = 0; r < 128; r++)
    for (int c = 0; c < 128; c++) {
      const uint8_t* p = &shadow[(static_cast<size_t>(r) * 128 + c) * 4];
      // The bytes are unsigned, so a sum of 0 means all three are 0.
      ASSERT_EQ(p[0] + p[1] + p[2], 0);
      darkest = std::max<int>(darkest, p[3]);
      if (r == 0 || c == 0 || r == 127 || c == 127) {
        ASSERT_EQ(p[3], 0) << r << "," << c;
      }
    }
  EXPECT_GT(alpha(64, 64), 100);
  EXPECT_LT(darkest, 230) << "a shadow lets the ground show through";
  // Longer along the car (positions in a row run along z) than across it.
  int across = 0, along = 0;
  // Both counts run through the centre: across changes the row, along changes the position in a
  // row.
  for (int i = 0; i < 128; i++) {
    across += alpha(i, 64) > 50;
    along += alpha(64, i) > 50;
  }
  EXPECT_GT(along, across);
}

TEST(ContentTextures, ObjectIconsShowFourDifferentPictures) {
  std::vector<std::vector<uint8_t>> icons;
  for (int k = 1; k <= 4; k++) {
    icons.push_back(ReadGameFile("editor/mapobj" + std::to_string(k) + ".zkt"));
    // Equal sizes also let the comparison below walk two icons with one index.
    ASSERT_EQ(icons.back().size(), 128u * 128 * 3);
    std::set<int> colours;
    for (size_t i = 0; i < icons.back().size(); i += 3)
      colours.insert(icons.back()[i] << 16 | icons.back()[i + 1] << 8 | icons.back()[i + 2]);
    EXPECT_GT(colours.size(), 200u) << "icon " << k;
  }
  for (int a = 0; a < 4; a++)
    for (int b = a + 1; b < 4; b++) {
      size_t differing = 0;
      // Counts colour bytes, not pixels, that differ by more than 24. Each of the six pairs needs
      // over 49152 / 20 = 2457 of them, so slight noise does not pass for a different picture.
      for (size_t i = 0; i < icons[a].size(); i++) differing += std::abs(icons[a][i] - icons[b][i]) > 24;
      EXPECT_GT(differing, icons[a].size() / 20) << "icons " << a + 1 << " and " << b + 1;
    }
}
