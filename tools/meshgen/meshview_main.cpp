// meshview_main.cpp - a look at the generated cars and objects without the
// game: renders each car assembled as the race draws it (body at its height,
// four wheels at their places) and each object on its cell, from several
// angles, textured and unlit like the game, into PNG sheets:
//   meshview OUTPUT_FOLDER
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "tools/meshgen/meshgen.h"

namespace {

// A ground square of one cell (4 x 4 world units), drawn as a flat grey quad.
void DrawGround(Picture3& pic, const Camera& cam, float half) {
  Atlas grey(4);
  for (int u = 0; u < 4; u++)
    for (int v = 0; v < 4; v++) grey.Put(u, v, (u + v) % 2 ? C(0.42f, 0.44f, 0.40f) : C(0.36f, 0.38f, 0.35f));
  Mesh g;
  g.atlasSize = 4;
  MeshVertex a, b, c, d;
  a.position = V(-half, 0, -half);
  b.position = V(half, 0, -half);
  c.position = V(half, 0, half);
  d.position = V(-half, 0, half);
  a.u = 0; a.v = 0; b.u = 4; b.v = 0; c.u = 4; c.v = 4; d.u = 0; d.v = 4;
  g.Triangle(a, b, c, V(0, 1, 0));
  g.Triangle(a, c, d, V(0, 1, 0));
  DrawMesh(pic, cam, g, grey, Placement{});
}

void DrawCarAt(Picture3& pic, const Camera& cam, const CarArt& art, const Mesh& wheel, const Atlas& wheelAtlas,
               const CarLayout& L, float yaw) {
  Placement body;
  body.scale = L.bodyScale;
  body.parentYaw = yaw;
  body.parentOffset = V(0, L.bodyHeight, 0);
  DrawMesh(pic, cam, art.body, art.atlas, body);
  for (int w = 0; w < 4; w++) {
    Placement p = body;
    p.scale = L.wheelScale;
    p.offset = L.wheels[w];
    p.pitchDegrees = -30.0f * w;
    p.steerDegrees = w < 2 ? 12.0f : 0.0f;
    DrawMesh(pic, cam, wheel, wheelAtlas, p);
  }
}

void Save(const Picture3& pic, const std::string& path) {
  std::vector<uint8_t> rgb = pic.Bytes();
  if (!WritePng(path.c_str(), pic.width, pic.height, rgb.data())) std::fprintf(stderr, "meshview: cannot write %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: meshview OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string out = argv[1];
  CarArt cars[3] = {MakeHearse(), MakeRacer(), MakeOldtimer()};
  const char* names[3] = {"hearse", "racer", "oldtimer"};
  struct View {
    Vec3 eye;
    float fov;
  };
  // Side, front three-quarter, rear three-quarter, race overhead, chase.
  const View views[] = {{V(14, 1.2f, 0), 24}, {V(-7, 4, -8), 30}, {V(7, 5, 8), 30}, {V(0, 35, 2.5f), 20}, {V(0, 7, 13), 30}};
  for (int c = 0; c < 3; c++) {
    const Mesh& wheel = c == 1 ? cars[1].wheel : cars[0].wheel;
    const Atlas& wheelAtlas = c == 1 ? cars[1].atlas : cars[0].atlas;
    int i = 0;
    for (const View& v : views) {
      Picture3 pic(480, 360, C(0.55f, 0.65f, 0.75f));
      Camera cam;
      cam.eye = v.eye;
      cam.target = V(0, 0.8f, -0.3f);
      cam.fovDegrees = v.fov;
      if (i == 3) cam.target = V(0, 0, 0.01f);
      DrawGround(pic, cam, 4);
      DrawCarAt(pic, cam, cars[c], wheel, wheelAtlas, CarLayouts[c], 0);
      Save(pic, out + "/" + names[c] + "_" + std::to_string(i) + ".png");
      i++;
    }
  }
  for (int k = 1; k <= 4; k++) {
    ObjectArt art = MakeObject(k);
    const View objectViews[] = {{V(0, 2.5f, 9), 34}, {V(6, 5, 6), 34}, {V(0, 14, 0.01f), 34}};
    int i = 0;
    for (const View& v : objectViews) {
      Picture3 pic(400, 400, C(0.55f, 0.65f, 0.75f));
      Camera cam;
      cam.eye = v.eye;
      cam.target = V(0, 1.0f, 0);
      cam.fovDegrees = v.fov;
      if (i == 2) cam.target = V(0, 0, 0);
      DrawGround(pic, cam, 2);
      Placement p;
      p.scale = 1.7f;
      DrawMesh(pic, cam, art.mesh, art.atlas, p);
      Save(pic, out + "/object" + std::to_string(k) + "_" + std::to_string(i) + ".png");
      i++;
    }
  }
  return 0;
}
