// transforms_test.cpp - transforms, degree trigonometry, fog and primitives
// against a real GL context: matrices read back, fog and culling seen in
// pixels, and the cube, cylinder and quads seen through GL feedback.
#include <cmath>

#include "platform/numbers.h"
#include "tests/engine/feedback.h"
#include "tests/engine/gl_window.h"

namespace {

using Transforms = GlWindow;

void ExpectModelview(const float (&want)[16], float tolerance = 1e-6f) {
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  for (int i = 0; i < 16; i++) EXPECT_NEAR(m[i], want[i], tolerance) << "element " << i;
}

const float Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST(DegreeTrigonometry, SinglePrecisionConstantAndSymmetry) {
  float c90 = CosDeg(90);
  EXPECT_LT(std::fabs(c90), 1e-7f);
  EXPECT_NE(c90, 0.0f) << "pi / 180 is rounded to single precision";
  EXPECT_EQ(SinDeg(90), 1.0f);
  EXPECT_EQ(CosDeg(0), 1.0f);
  EXPECT_EQ(SinDeg(0), 0.0f);
  EXPECT_EQ(CosDeg(-45), CosDeg(45));
  EXPECT_EQ(SinDeg(-45), -SinDeg(45));
  const struct {
    float degrees;
    double cosine, sine;
  } table[] = {{30, 0.8660254, 0.5}, {60, 0.5, 0.8660254}, {180, -1, 0}, {270, 0, -1}, {-120, -0.5, -0.8660254},
               {720, 1, 0}, {1.8f, 0.99950656, 0.03141076}};
  for (const auto& row : table) {
    EXPECT_NEAR(CosDeg(row.degrees), row.cosine, 2e-7) << row.degrees;
    EXPECT_NEAR(SinDeg(row.degrees), row.sine, 2e-7) << row.degrees;
  }
}

TEST_F(Transforms, MatrixOperationsActOnTheModelview) {
  Begin3D(800, 600, 100, 45);
  ResetMatrix();
  ExpectModelview(Identity);
  RotateY(30);
  RotateY(-30);
  ExpectModelview(Identity);
  // Counter-clockwise seen from the positive end of the axis: Z turns +x to +y,
  // X turns +y to +z, Y turns +z to +x.
  const struct {
    void (*rotate)(float);
    int from, to;
  } turns[] = {{RotateZ, 0, 1}, {RotateX, 1, 2}, {RotateY, 2, 0}};
  for (const auto& turn : turns) {
    ResetMatrix();
    turn.rotate(90);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_NEAR(m[turn.from * 4 + turn.to], 1, 1e-6);
  }
  ResetMatrix();
  Translate(1, 2, 3);
  PushMatrix();
  RotateX(45);
  Translate(7, 8, 9);
  PopMatrix();
  const float translated[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  ExpectModelview(translated);
  EXPECT_EQ(GetInt(GL_MODELVIEW_STACK_DEPTH), 1);
}

TEST_F(Transforms, FogStateAndColour) {
  SetFogColor(0.25f, 0.5f, 0.75f, 1);
  GLfloat colour[4];
  glGetFloatv(GL_FOG_COLOR, colour);
  EXPECT_EQ(colour[0], 0.25f);
  EXPECT_EQ(colour[2], 0.75f);
  glFogf(GL_FOG_DENSITY, 0.5f);
  EnableFog(45, 55);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  EXPECT_EQ(GetInt(GL_FOG_MODE), GL_LINEAR);
  GLfloat start = 0, end = 0, density = 0;
  glGetFloatv(GL_FOG_START, &start);
  glGetFloatv(GL_FOG_END, &end);
  glGetFloatv(GL_FOG_DENSITY, &density);
  EXPECT_EQ(start, 45.0f);
  EXPECT_EQ(end, 55.0f);
  EXPECT_EQ(density, 0.5f) << "density is not touched";
  glGetFloatv(GL_FOG_COLOR, colour);
  EXPECT_EQ(colour[1], 0.5f) << "the colour is not touched";
  DisableFog();
  EXPECT_FALSE(glIsEnabled(GL_FOG));
}

// A white square of side 2 centred at (x, 0, -distance).
void Square(float x, float distance) {
  glColor4f(1, 1, 1, 1);
  BeginQuads();
  Vertex(x - 1, -1, -distance);
  Vertex(x + 1, -1, -distance);
  Vertex(x + 1, 1, -distance);
  Vertex(x - 1, 1, -distance);
  EndPrimitive();
}

TEST_F(Transforms, FogPaintsFarGeometryInTheFogColour) {
  Begin3D(800, 600, 100, 45);
  ResetMatrix();
  SetFogColor(1, 0, 0, 1);
  EnableFog(45, 55);
  Square(-4, 40); // nearer than the start: untouched
  Square(0, 50);  // half way: half fog
  Square(6, 62);  // beyond the end: all fog
  DisableFog();
  auto screen = Screen();
  // Screen x of a point: 400 + 400 * x / (distance * tan(22.5) * 4 / 3).
  auto column = [](float x, float d) { return int(400 + 400 * x / (d * std::tan(22.5 * Pi / 180) * 4 / 3)); };
  EXPECT_EQ(At(screen, column(-4, 40), 300), (Rgb{255, 255, 255}));
  Rgb half = At(screen, column(0, 50), 300);
  EXPECT_EQ(half.r, 255);
  EXPECT_NEAR(half.g, 128, 8);
  EXPECT_EQ(At(screen, column(6, 62), 300), (Rgb{255, 0, 0}));
}

// Feedback splits each quad into the triangles (1, 2, 4) and (2, 3, 4); this
// puts the four corners back in the order they were sent.
std::vector<std::vector<SentVertex>> Quads(const std::vector<std::vector<SentVertex>>& triangles) {
  std::vector<std::vector<SentVertex>> quads;
  for (size_t i = 0; i + 1 < triangles.size(); i += 2)
    quads.push_back({triangles[i][0], triangles[i][1], triangles[i + 1][1], triangles[i][2]});
  return quads;
}

TEST_F(Transforms, CubeSendsItsFacesAndCornersInOrder) {
  FeedbackFrame();
  auto quads = Quads(Feedback([] { DrawCube(10, 20, 30, 2); }));
  // Signs of the corner offsets and (s, t), face by face: front, back, top,
  // bottom, right, left.
  const int corners[6][4][5] = {
      {{-1, -1, 1, 0, 0}, {1, -1, 1, 1, 0}, {1, 1, 1, 1, 1}, {-1, 1, 1, 0, 1}},
      {{-1, -1, -1, 1, 0}, {-1, 1, -1, 1, 1}, {1, 1, -1, 0, 1}, {1, -1, -1, 0, 0}},
      {{-1, 1, -1, 0, 1}, {-1, 1, 1, 0, 0}, {1, 1, 1, 1, 0}, {1, 1, -1, 1, 1}},
      {{-1, -1, -1, 1, 1}, {1, -1, -1, 0, 1}, {1, -1, 1, 0, 0}, {-1, -1, 1, 1, 0}},
      {{1, -1, -1, 1, 0}, {1, 1, -1, 1, 1}, {1, 1, 1, 0, 1}, {1, -1, 1, 0, 0}},
      {{-1, -1, -1, 0, 0}, {-1, -1, 1, 1, 0}, {-1, 1, 1, 1, 1}, {-1, 1, -1, 0, 1}},
  };
  ASSERT_EQ(quads.size(), 6u);
  for (int f = 0; f < 6; f++)
    for (int k = 0; k < 4; k++) {
      const SentVertex& v = quads[f][k];
      const int* c = corners[f][k];
      EXPECT_NEAR(v.x, 10 + 2 * c[0], 1e-3) << "face " << f << " corner " << k;
      EXPECT_NEAR(v.y, 20 + 2 * c[1], 1e-3) << "face " << f << " corner " << k;
      EXPECT_NEAR(v.z, 30 + 2 * c[2], 1e-3) << "face " << f << " corner " << k;
      EXPECT_EQ(v.s, c[3]) << "face " << f << " corner " << k;
      EXPECT_EQ(v.t, c[4]) << "face " << f << " corner " << k;
    }
  GLfloat normal[3];
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  EXPECT_EQ(normal[0], -1.0f) << "the left face's normal comes last";
}

// The cube seen from outside, turned so that three faces face the camera.
void DrawTurnedCube(int texture) {
  ResetMatrix();
  Translate(0, 0, -10);
  RotateY(30);
  RotateX(20);
  BindTexture(texture);
  DrawCube(0, 0, 0, 2);
  BindTexture(0);
  glDisable(GL_TEXTURE_2D);
}

TEST_F(Transforms, CulledTexturedCubeShowsOnlyItsFrontFaces) {
  std::vector<uint8_t> grey(4 * 4 * 3, 64);
  int texture = LoadTexture(WriteTempFile("grey.zkt", grey).c_str(), 4, 1, 1);
  Begin3D(800, 600, 100, 45);
  // Each face adds its colour, with the depth test off: the sum at the middle
  // counts the faces drawn there (one towards the camera, one away).
  for (bool culling : {false, true}) {
    ClearScreen();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    if (culling) EnableCulling();
    DrawTurnedCube(texture);
    DisableCulling();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    int layers = (Pixel(400, 300).r + 32) / 64;
    EXPECT_EQ(layers, culling ? 1 : 2) << "culling " << culling;
  }
  // The face that stays is the near one: its depth is that of the nearest face
  // drawn without culling, and culling the front instead leaves a farther one.
  auto depthAtMiddle = [&](GLenum cull) {
    ClearScreen();
    if (cull) {
      glCullFace(cull);
      EnableCulling();
    }
    DrawTurnedCube(texture);
    DisableCulling();
    glCullFace(GL_BACK);
    GLfloat depth = 0;
    glReadPixels(400, 300, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
  };
  float nearest = depthAtMiddle(0);
  EXPECT_LT(nearest, 1.0f);
  EXPECT_EQ(depthAtMiddle(GL_BACK), nearest);
  EXPECT_GT(depthAtMiddle(GL_FRONT), nearest + 1e-4f);
}

TEST_F(Transforms, CylinderRoundsItsCountsAndStandsOnZ) {
  FeedbackFrame();
  RotateX(-90); // the axis points up, so every side faces the viewer's plane
  // 3.5 slices round to 4, 2.5 stacks to 2 (halves to even): 8 quads.
  auto quads = Quads(Feedback([] { DrawCylinder(60, 60, 60, 3.5f, 2.5f); }));
  EXPECT_EQ(quads.size(), 8u);
  bool top = false;
  for (const auto& q : quads)
    for (const SentVertex& v : q) {
      EXPECT_NEAR(std::hypot(v.x, v.z), 60, 1e-2);
      EXPECT_GE(v.y, -1e-3);
      EXPECT_LE(v.y, 60 + 1e-3);
      EXPECT_GE(v.s, 0);
      EXPECT_LE(v.s, 1);
      EXPECT_NEAR(v.t, v.y / 60, 1e-5) << "t runs along the axis";
      top = top || std::fabs(v.y - 60) < 1e-3;
    }
  EXPECT_TRUE(top);
  // The race's sky: 12 sides of 12 rings.
  auto sky = Quads(Feedback([] { DrawCylinder(60, 60, 60, 12, 12); }));
  EXPECT_EQ(sky.size(), 144u);
  // Counts that are not numbers draw nothing.
  EXPECT_TRUE(Feedback([] { DrawCylinder(1, 1, 1, NAN, 2); }).empty());
}

TEST_F(Transforms, QuadsAreSentCornerByCorner) {
  FeedbackFrame();
  auto quads = Quads(Feedback([] {
    BeginQuads();
    TexCoord(0, 0); Vertex(0, 0, 0);
    TexCoord(1, 0); Vertex(4, 0, 0);
    TexCoord(1, 1); Vertex(4, 4, 1);
    TexCoord(0, 1); Vertex(0, 4, 1);
    EndPrimitive();
  }));
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NEAR(quads[0][2].x, 4, 1e-3);
  EXPECT_NEAR(quads[0][2].z, 1, 1e-3);
  EXPECT_EQ(quads[0][2].s, 1);
  EXPECT_EQ(quads[0][3].t, 1);
  EXPECT_EQ(quads[0][3].s, 0);
}

}  // namespace
