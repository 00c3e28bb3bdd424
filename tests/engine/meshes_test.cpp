// meshes_test.cpp - mesh files as display lists and as raw blocks, against a
// real GL context: the vertex layout (t before s), the scale, file order,
// triangle counts from the length, the list transform and bad files.
#include <cmath>
#include <cstring>

#include "platform/numbers.h"
#include "tests/engine/feedback.h"
#include "tests/engine/gl_window.h"

namespace {

using Vertex8 = std::vector<float>; // normal x y z, t, s, position x y z

// The bytes of a mesh file: floats little-endian, whatever the host.
std::vector<uint8_t> MeshFile(const std::vector<Vertex8>& vertices) {
  std::vector<uint8_t> bytes;
  for (const Vertex8& v : vertices)
    for (float f : v) {
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      for (int k = 0; k < 4; k++) bytes.push_back(static_cast<uint8_t>(bits >> (8 * k)));
    }
  return bytes;
}

// Mesh blocks live for the whole run, as the game's catalogue keeps them; the
// list keeps them reachable, so the leak checker does not count them.
const void* LoadKeptMeshData(const char* path) {
  static auto* kept = new std::vector<const void*>;
  const void* block = LoadMeshData(path);
  if (block) kept->push_back(block);
  return block;
}

const std::vector<Vertex8> Triangle = {
    {0, 1, 0, 0.25f, 0.75f, 1, 2, 3}, {0, 1, 0, 0, 0, 10, 2, 3}, {0, 0, 1, 0.5f, 1, 1, 12, -3}};

class Meshes : public GlWindow {
 protected:
  void SetUp() override {
    GlWindow::SetUp();
    FeedbackFrame();
  }
};

void ExpectVertex(const SentVertex& v, float x, float y, float z, float s, float t) {
  EXPECT_NEAR(v.x, x, 1e-3);
  EXPECT_NEAR(v.y, y, 1e-3);
  EXPECT_NEAR(v.z, z, 1e-3);
  EXPECT_FLOAT_EQ(v.s, s);
  EXPECT_FLOAT_EQ(v.t, t);
}

TEST_F(Meshes, BothFormsSendTheVertexLayoutScaled) {
  std::string path = WriteTempFile("tri.zkm", MeshFile(Triangle));
  int list = LoadMeshList(path.c_str(), 2.0f);
  const void* block = LoadKeptMeshData(path.c_str());
  ASSERT_GT(list, 0);
  ASSERT_NE(block, nullptr);
  const std::function<void()> forms[] = {[&] { DrawList(list, 0, 0, 0, 0, 0, 0); },
                                         [&] { DrawMeshData(block, 2.0f); }};
  for (const auto& draw : forms) {
    glNormal3f(0.5f, 0.5f, 0.5f);
    auto polygons = Feedback(draw);
    ASSERT_EQ(polygons.size(), 1u);
    ASSERT_EQ(polygons[0].size(), 3u);
    // (0, 1, 0, 0.25, 0.75, 1, 2, 3) at scale 2: s 0.75, t 0.25, (2, 4, 6).
    ExpectVertex(polygons[0][0], 2, 4, 6, 0.75f, 0.25f);
    ExpectVertex(polygons[0][1], 20, 4, 6, 0, 0);
    ExpectVertex(polygons[0][2], 2, 24, -6, 1, 0.5f);
    // Normals go out as stored: the last one sent is the current normal.
    GLfloat normal[3];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(normal[0], 0.0f);
    EXPECT_EQ(normal[1], 0.0f);
    EXPECT_EQ(normal[2], 1.0f);
  }
  // The same block at another scale, without reloading.
  auto small = Feedback([&] { DrawMeshData(block, 0.5f); });
  ASSERT_EQ(small.size(), 1u);
  ExpectVertex(small[0][0], 0.5f, 1, 1.5f, 0.75f, 0.25f);
}

TEST_F(Meshes, NormalsAreNeitherScaledNorNormalised) {
  std::vector<Vertex8> v = Triangle;
  for (auto& vertex : v) vertex[0] = 3, vertex[1] = 0, vertex[2] = 4;
  const void* block = LoadKeptMeshData(WriteTempFile("normals.zkm", MeshFile(v)).c_str());
  Feedback([&] { DrawMeshData(block, 10.0f); });
  GLfloat normal[3];
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  EXPECT_EQ(normal[0], 3.0f);
  EXPECT_EQ(normal[2], 4.0f);
}

// The triangle count is floor(length / 96); the block keeps the file's bytes.
class MeshLengths : public Meshes, public ::testing::WithParamInterface<int> {};

TEST_P(MeshLengths, WholeTrianglesOnly) {
  const int length = GetParam();
  std::vector<Vertex8> six;
  for (int k = 0; k < 6; k++) six.push_back({0, 0, 1, 0, 0, float(k), float(k * k), float(-k)});
  std::vector<uint8_t> file = MeshFile(six);
  file.resize(static_cast<size_t>(length), 0x5a);
  std::string path = WriteTempFile("len" + std::to_string(length) + ".zkm", file);
  int list = LoadMeshList(path.c_str(), 1.0f);
  const uint8_t* block = static_cast<const uint8_t*>(LoadKeptMeshData(path.c_str()));
  ASSERT_GT(list, 0) << "a file that opens always gives a list";
  ASSERT_NE(block, nullptr);
  int32_t stored;
  std::memcpy(&stored, block, 4);
  EXPECT_EQ(stored, length);
  EXPECT_EQ(std::memcmp(block + 4, file.data(), file.size()), 0);
  const size_t triangles = static_cast<size_t>(length) / 96;
  auto fromList = Feedback([&] { DrawList(list, 0, 0, 0, 0, 0, 0); });
  auto fromBlock = Feedback([&] { DrawMeshData(block, 1.0f); });
  EXPECT_EQ(fromList.size(), triangles);
  EXPECT_EQ(fromBlock.size(), triangles);
  // Triangles and their vertices in file order.
  for (size_t t = 0; t < fromBlock.size(); t++)
    for (size_t k = 0; k < 3; k++) {
      float i = static_cast<float>(t * 3 + k);
      EXPECT_NEAR(fromBlock[t][k].x, i, 1e-3);
      EXPECT_NEAR(fromList[t][k].y, i * i, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MeshLengths, ::testing::Values(0, 4, 95, 96, 100, 191, 192));

TEST_F(Meshes, MissingFileGivesZeroAndDrawsNothing) {
  GLuint before = glGenLists(1);
  EXPECT_EQ(LoadMeshList("/nonexistent/datobj/mapobj1.zkm", 1.7f), 0);
  EXPECT_EQ(LoadMeshList(::testing::TempDir().c_str(), 1.7f), 0) << "a folder is not a mesh file";
  EXPECT_EQ(LoadMeshData("/nonexistent/datcar/racer.zkm"), nullptr);
  EXPECT_EQ(LoadMeshData(::testing::TempDir().c_str()), nullptr);
  EXPECT_EQ(glGenLists(1), before + 1) << "no list name was used";
  auto drawn = Feedback([] {
    DrawList(0, 0, 0, 0, 0, 0, 0);
    DrawMeshData(nullptr, 1.0f);
  });
  EXPECT_TRUE(drawn.empty());
}

// Column-major 4 x 4 helpers for the expected list transform.
struct Mat {
  double m[16];
};
Mat Mul(const Mat& a, const Mat& b) {
  Mat r{};
  for (int c = 0; c < 4; c++)
    for (int row = 0; row < 4; row++)
      for (int k = 0; k < 4; k++) r.m[c * 4 + row] += a.m[k * 4 + row] * b.m[c * 4 + k];
  return r;
}
Mat Rotation(double degrees, int axis) {
  double a = degrees * Pi / 180, c = std::cos(a), s = std::sin(a);
  Mat r{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  int i = (axis + 1) % 3, j = (axis + 2) % 3;
  r.m[i * 4 + i] = c;
  r.m[j * 4 + j] = c;
  r.m[i * 4 + j] = s;
  r.m[j * 4 + i] = -s;
  return r;
}

TEST_F(Meshes, DrawListTurnsZThenYThenXThenMovesAndKeepsTheMatrix) {
  std::vector<Vertex8> v = {{0, 1, 0, 0, 0, 1, 0, 0}, {0, 1, 0, 0, 0, 0, 2, 0}, {0, 1, 0, 0, 0, 0, 0, 3}};
  int list = LoadMeshList(WriteTempFile("axes.zkm", MeshFile(v)).c_str(), 1.0f);
  glTranslatef(10, 20, 30);
  GLfloat before[16], after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  // Turned 90 degrees about y, model origin at (4, 0, 8): +x becomes -z.
  auto turned = Feedback([&] { DrawList(list, 4, 0, 8, 0, 90, 0); });
  ASSERT_EQ(turned.size(), 1u);
  ExpectVertex(turned[0][0], 14, 20, 37, 0, 0);
  ExpectVertex(turned[0][2], 17, 20, 38, 0, 0);
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);

  glLoadIdentity();
  Mat m = Mul(Rotation(30, 0), Mul(Rotation(45, 1), Rotation(60, 2)));
  auto all = Feedback([&] { DrawList(list, 1, 2, 3, 30, 45, 60); });
  ASSERT_EQ(all.size(), 1u);
  const double points[3][3] = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
  for (int k = 0; k < 3; k++) {
    double want[3];
    for (int row = 0; row < 3; row++)
      want[row] = m.m[row] * points[k][0] + m.m[4 + row] * points[k][1] + m.m[8 + row] * points[k][2];
    ExpectVertex(all[0][k], float(want[0] + 1), float(want[1] + 2), float(want[2] + 3), 0, 0);
  }
}

}  // namespace
