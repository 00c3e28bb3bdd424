// What the track views and the editor frame put on the screen, read back from
// a real Mesa context in the game's 800 x 600 window (under the virtual
// display): windows and skipped border cells, tile 0 and out-of-table values,
// tile and object rotation, the chase cone, the surface overlay and the 2D
// layer of the editor, and the GL state the views leave behind.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/engine.h"
#include "assets/assets.h"
#include "platform/platform.h"
#include "track/track.h"
#include "views/view_cells.h"
#include "views/views.h"

namespace {

constexpr int W = 800;
constexpr int H = 600;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

const Rgb Black{0, 0, 0};
const Rgb White{255, 255, 255};
const Rgb Red{255, 0, 0};
const Rgb Green{0, 255, 0};
const Rgb Blue{0, 0, 255};
const Rgb Yellow{255, 255, 0};

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "dash_views_" + std::to_string(getpid()) + "_" + name;
}

// A texture file of size x size pixels, each row from `rowColours` (one colour
// per row, cycling), optionally with alpha.
int MakeTexture(const std::string& name, int size, const std::vector<Rgb>& rowColours, bool alpha = false) {
  std::vector<uint8_t> bytes;
  for (int row = 0; row < size; row++) {
    const Rgb& c = rowColours[row % rowColours.size()];
    for (int col = 0; col < size; col++) {
      bytes.push_back(uint8_t(c.r));
      bytes.push_back(uint8_t(c.g));
      bytes.push_back(uint8_t(c.b));
      if (alpha) bytes.push_back(255);
    }
  }
  std::string path = TempPath(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  int texture = alpha ? LoadTextureAlpha(path.c_str(), size, 1, 0) : LoadTexture(path.c_str(), size, 1, 0);
  std::remove(path.c_str());
  return texture;
}

void PutFloat(std::vector<uint8_t>& out, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  for (int i = 0; i < 4; i++) out.push_back(uint8_t(bits >> (8 * i)));
}

// A flat square mesh `height` units above the ground covering x0..x1, z0..z1
// of its own frame, facing up (counter-clockwise seen from above).
int MakeSquareMesh(const std::string& name, float x0, float x1, float z0, float z1, float height = 1.0f) {
  const float corners[6][2] = {{x0, z0}, {x0, z1}, {x1, z1}, {x0, z0}, {x1, z1}, {x1, z0}};
  std::vector<uint8_t> bytes;
  for (const auto& c : corners) {
    for (float v : {0.0f, 1.0f, 0.0f, 0.5f, 0.5f, c[0], height, c[1]}) PutFloat(bytes, v);
  }
  std::string path = TempPath(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  int list = LoadMeshList(path.c_str(), 1.0f);
  std::remove(path.c_str());
  return list;
}

// The view of race camera number camera around the cell (cx, cy); a chase
// view looks along heading h (whole degrees), reaching R cells.
CameraView At(int camera, int cx, int cy, int h = 91, int R = 12) {
  CameraPlace place = {};
  place.cellX = cx;
  place.cellY = cy;
  CameraView view = MakeCameraView(camera, place);
  if (view.reach > 0) {
    view.heading = h;
    view.reach = R;
  }
  return view;
}

class ViewsOnScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static char program[] = "views_gl_tests";
    static char* argv[] = {program, nullptr};
    InitPlatform(1, argv);
    LoadInputScript("answer no\n");
    InitEngine();
    OpenScreen(W, H, 32, "Dashlings views test");
    CreateBitmapFont(1, FontPicture, 0, 0);
  }

  void SetUp() override {
    ASSERT_TRUE(GameWindowExists());
    InitTrackMap();
    AssetCatalogue = {};
    AssetCatalogue.TileTextures[1] = MakeTexture("red.zkt", 4, {Red});
    AssetCatalogue.TileTextures[2] = MakeTexture("green.zkt", 4, {Green});
    // Rows are t: the first half of t is red, the second blue. t runs along
    // +x of the tile before it is turned, so an unturned tile is red on its
    // -x half.
    AssetCatalogue.TileTextures[3] = MakeTexture("halves.zkt", 2, {Red, Blue});
    AssetCatalogue.TileTextures[50] = MakeTexture("yellow.zkt", 4, {Yellow});
    AssetCatalogue.ObjectTextures[1] = MakeTexture("blue.zkt", 4, {Blue});
    AssetCatalogue.ObjectMeshes[1] = MakeSquareMesh("square.zkm", -1, 1, -1, 1);
    AssetCatalogue.ObjectTextures[2] = AssetCatalogue.ObjectTextures[1];
    AssetCatalogue.ObjectMeshes[2] = MakeSquareMesh("offset.zkm", 0.5f, 1.5f, -0.5f, 0.5f);
    AssetCatalogue.ObjectTextures[20] = AssetCatalogue.ObjectTextures[1];
    AssetCatalogue.ObjectMeshes[20] = AssetCatalogue.ObjectMeshes[1];
    AssetCatalogue.SurfaceIcons[11] = MakeTexture("icon11.zkt", 4, {Green}, true);
    AssetCatalogue.SurfaceIcons[1] = MakeTexture("icon1.zkt", 4, {Blue}, true);
    AssetCatalogue.ObjectIcons[1] = MakeTexture("objecticon.zkt", 4, {Blue});
    SetClearColor(0, 0, 0, 0);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }

  void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }

  static void FillTiles(int tile) {
    for (int x = 0; x < MapSize; x++)
      for (int y = 0; y < MapSize; y++) TrackMap(x, y, FieldTile) = tile;
  }

  // Looks straight down on the reference cell from `height` units up, with
  // culling on (so a tile drawn with the wrong winding would vanish). World
  // +x points right on the screen and +z down.
  void TopDownCamera(float height) {
    Begin3D(W, H, 300.0f, 45.0f);
    EnableCulling();
    ClearScreen();
    ResetMatrix();
    RotateX(90.0f);
    Translate(0.0f, -height, 0.0f);
    Remember();
  }

  // Keeps the current matrices so that world points can be found on the
  // screen after the picture is drawn.
  void Remember() {
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
  }

  void ReadBack() {
    glFinish();
    screen.resize(W * H * 3);
    ReadScreenPixels(W, H, screen.data());
  }

  Rgb PixelAt(int x, int y) const {
    const uint8_t* p = &screen[(size_t(y) * W + x) * 3];
    return {p[0], p[1], p[2]};
  }

  // The colour on the screen at world point (x, y, z) of the reference frame.
  Rgb AtWorld(float x, float y, float z) const {
    double sx, sy, sz;
    gluProject(x, y, z, modelview, projection, viewport, &sx, &sy, &sz);
    int px = int(sx + 0.5), py = H - 1 - int(sy + 0.5);
    if (px < 0 || px >= W || py < 0 || py >= H) return {-1, -1, -1};
    return PixelAt(px, py);
  }

  // The colour at the centre of the cell at offset (dx, dy), or at a point
  // (fx, fz) units away from that centre.
  Rgb AtCell(int dx, int dy, float fx = 0, float fz = 0) const { return AtWorld(4.0f * dx + fx, 0, 4.0f * dy + fz); }

  GLdouble modelview[16], projection[16];
  GLint viewport[4];
  std::vector<uint8_t> screen;
};

TEST_F(ViewsOnScreen, OverheadTilesDrawTheirWindowAndSkipTheOuterRing) {
  FillTiles(1);
  TopDownCamera(80.0f);
  DrawViewTiles(At(0, 1, 25)); // dx -1 is column x = 0: never drawn
  ReadBack();
  struct Probe {
    int dx, dy;
    Rgb colour;
  };
  const Probe probes[] = {{0, 0, Red},   {5, 0, Red},    {5, 4, Red},   {0, -4, Red},  {-1, 0, Black},
                          {6, 0, Black}, {0, 5, Black},  {0, -5, Black}, {-1, -4, Black}, {3, 3, Red}};
  for (const Probe& p : probes) EXPECT_EQ(AtCell(p.dx, p.dy), p.colour) << "cell " << p.dx << "," << p.dy;
}

TEST_F(ViewsOnScreen, TileValuesOutsideTheTableDrawPlainQuads) {
  FillTiles(1);
  TrackMap(24, 25, FieldTile) = 0;
  TrackMap(26, 25, FieldTile) = 51;
  TrackMap(27, 25, FieldTile) = -7;
  TrackMap(28, 25, FieldTile) = 2000000000;
  TrackMap(25, 26, FieldTile) = 50;
  TrackMap(25, 24, FieldTile) = 2;
  TopDownCamera(80.0f);
  DrawViewTiles(At(0, 25, 25));
  ReadBack();
  EXPECT_EQ(AtCell(0, 0), Red);
  EXPECT_EQ(AtCell(-1, 0), White); // tile 0: untextured, in the current colour
  EXPECT_EQ(AtCell(1, 0), White);
  EXPECT_EQ(AtCell(2, 0), White);
  EXPECT_EQ(AtCell(3, 0), White);
  EXPECT_EQ(AtCell(0, 1), Yellow); // the last entry of the table still counts
  EXPECT_EQ(AtCell(0, -1), Green);
}

TEST_F(ViewsOnScreen, TileRotationTurnsByQuarterTurns) {
  FillTiles(3);
  // Cells along dx = -4..4 at dy = 0 with rotations 0, 1, 2, 3, 4, -1, 5, 6, 7.
  const int rotations[] = {0, 1, 2, 3, 4, -1, 5, 6, 7};
  for (int i = 0; i < 9; i++) TrackMap(21 + i, 25, FieldTileRotation) = rotations[i];
  TopDownCamera(80.0f);
  DrawViewTiles(At(0, 25, 25));
  ReadBack();
  // Where the red half of each tile lies, as an offset of 1 unit from its centre.
  // Turning by 90 degrees about the vertical axis takes local -x to world +z.
  struct Side {
    float fx, fz;
  };
  const Side redSide[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
  for (int i = 0; i < 9; i++) {
    int turns = ((rotations[i] % 4) + 4) % 4;
    int dx = i - 4;
    SCOPED_TRACE(::testing::Message() << "rotation " << rotations[i]);
    EXPECT_EQ(AtCell(dx, 0, redSide[turns].fx, redSide[turns].fz), Red);
    EXPECT_EQ(AtCell(dx, 0, -redSide[turns].fx, -redSide[turns].fz), Blue);
  }
}

TEST_F(ViewsOnScreen, ObjectsDrawOnlyForEntriesOfTheTables) {
  FillTiles(1);
  TrackMap(25, 25, FieldObject) = 1;
  TrackMap(26, 25, FieldObject) = 0;
  TrackMap(27, 25, FieldObject) = 21;
  TrackMap(28, 25, FieldObject) = -1;
  TrackMap(29, 25, FieldObject) = 20;
  TrackMap(24, 25, FieldObject) = 1;   // dx -1: drawn
  TrackMap(25, 30, FieldObject) = 1;   // dy 5: outside the window
  TopDownCamera(80.0f);
  DrawViewTiles(At(0, 25, 25));
  DrawViewObjects(At(0, 25, 25));
  ReadBack();
  EXPECT_EQ(AtCell(0, 0), Blue);
  EXPECT_EQ(AtCell(-1, 0), Blue);
  EXPECT_EQ(AtCell(1, 0), Red);
  EXPECT_EQ(AtCell(2, 0), Red);
  EXPECT_EQ(AtCell(3, 0), Red);
  EXPECT_EQ(AtCell(4, 0), Blue);
  EXPECT_EQ(AtCell(0, 5), Black);
  EXPECT_EQ(AtCell(0, 0, 1.6f, 1.6f), Red); // the object covers 2 x 2 units only
}

TEST_F(ViewsOnScreen, ObjectRotationTurnsByWholeDegrees) {
  FillTiles(1);
  const int rotations[] = {0, 90, 360, -90, 450};
  // Where the offset square's centre lands: 1 unit along local +x, turned.
  struct Place {
    float fx, fz;
  };
  const Place places[] = {{1, 0}, {0, -1}, {1, 0}, {0, 1}, {0, -1}};
  for (int i = 0; i < 5; i++) {
    TrackMap(21 + 2 * i, 25, FieldObject) = 2;
    TrackMap(21 + 2 * i, 25, FieldObjectRotation) = rotations[i];
  }
  TopDownCamera(80.0f);
  DrawViewTiles(At(0, 25, 25));
  DrawViewObjects(At(0, 25, 25));
  ReadBack();
  for (int i = 0; i < 5; i++) {
    SCOPED_TRACE(::testing::Message() << "rotation " << rotations[i]);
    int dx = -4 + 2 * i;
    EXPECT_EQ(AtCell(dx, 0, places[i].fx, places[i].fz), Blue);
    EXPECT_EQ(AtCell(dx, 0, -places[i].fx, -places[i].fz), Red);
  }
}

TEST_F(ViewsOnScreen, EveryViewLeavesTheMatrixAsItFoundItWithNoTextureBound) {
  FillTiles(1);
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) TrackMap(x, y, FieldObject) = 1;
  TopDownCamera(80.0f);
  std::vector<void (*)(int, int)> views = {DrawEditorTiles, DrawEditorObjects};
  GLint depth = 0, after = 0, bound = -1;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  GLdouble before[16], now[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, before);
  for (auto view : views) {
    BindTexture(AssetCatalogue.TileTextures[2]);
    view(25, 25);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetDoublev(GL_MODELVIEW_MATRIX, now);
    EXPECT_EQ(after, depth);
    EXPECT_EQ(bound, 0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(std::memcmp(before, now, sizeof now), 0);
  }
  for (int camera = 0; camera < RaceCameraCount; camera++)
    for (auto draw : {DrawViewTiles, DrawViewObjects, DrawViewTilesBeneath}) {
      SCOPED_TRACE(RaceCameras[camera].name);
      BindTexture(AssetCatalogue.TileTextures[2]);
      draw(At(camera, 25, 25));
      glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
      glGetDoublev(GL_MODELVIEW_MATRIX, now);
      EXPECT_EQ(after, depth);
      EXPECT_EQ(bound, 0);
      EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
      EXPECT_EQ(std::memcmp(before, now, sizeof now), 0);
    }
}

// The race draws the objects first and the ground after them (last-first,
// under "less or equal"); the picture must be the one that the ground drawn
// first gives. Objects lying in the ground's own plane tie with it at every
// pixel, and neighbouring tiles tie along their seams: the ground still wins
// where it did, pixel for pixel.
TEST_F(ViewsOnScreen, GroundDrawnBeneathGivesThePictureOfGroundDrawnFirst) {
  AssetCatalogue.ObjectMeshes[3] = MakeSquareMesh("flat.zkm", -1.5f, 1.5f, -1.5f, 1.5f, 0.0f);
  AssetCatalogue.ObjectTextures[3] = AssetCatalogue.ObjectTextures[1];
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) {
      TrackMap(x, y, FieldTile) = 1 + (x * 7 + y * 3) % 3;
      TrackMap(x, y, FieldTileRotation) = (x + 2 * y) % 4;
      int object = (x + y) % 4 == 0 ? 3 : ((x * y) % 5 == 0 ? 1 : 0);
      TrackMap(x, y, FieldObject) = object;
      TrackMap(x, y, FieldObjectRotation) = 90 * ((x + y) % 4);
    }
  for (int camera = 0; camera < RaceCameraCount; camera++) {
    SCOPED_TRACE(RaceCameras[camera].name);
    const CameraView view = At(camera, 25, 25);
    TopDownCamera(60.0f);
    RotateX(-30.0f); // a slanted look, so that depths vary across the picture
    DrawViewTiles(view);
    DrawViewObjects(view);
    ReadBack();
    std::vector<uint8_t> first = screen;
    TopDownCamera(60.0f);
    RotateX(-30.0f);
    DrawViewObjects(view);
    DrawViewTilesBeneath(view);
    ReadBack();
    EXPECT_TRUE(first == screen);
    EXPECT_NE(std::count(first.begin(), first.end(), 255), 0); // something was drawn
  }
}

TEST_F(ViewsOnScreen, ChaseTilesDrawOnlyTheCone) {
  FillTiles(1);
  TopDownCamera(80.0f);
  DrawViewTiles(At(3, 25, 25, 0, 12)); // the cone opens towards -x
  ReadBack();
  for (int dy = -6; dy <= 6; dy++) {
    for (int dx = -10; dx <= 10; dx++) {
      std::vector<ViewCell> cells(MaxViewCells);
      cells.resize(ListChaseCells(25, 25, 0, 12, ChaseTilesConeBack, cells.data()));
      bool listed = false;
      for (const ViewCell& c : cells) listed |= c.dx == dx && c.dy == dy;
      EXPECT_EQ(AtCell(dx, dy), listed ? Red : Black) << "cell " << dx << "," << dy;
    }
  }
  EXPECT_EQ(AtCell(-10, 6), Red);  // wide in front
  EXPECT_EQ(AtCell(10, 6), Black); // narrow behind
  EXPECT_EQ(AtCell(10, 0), Red);
}

// The editor's camera, as the editor frame sets it, for finding cells on the
// screen after the frame (which ends in the 2D projection).
void EditorCamera() {
  Begin3D(W, H, 300.0f, 45.0f);
  ResetMatrix();
  RotateX(60.0f);
  Translate(0.0f, -35.0f, -20.0f);
}

TEST_F(ViewsOnScreen, EditorPictureShowsGridOverlayCursorAndPreviews) {
  FillTiles(1);
  TrackMap(25, 25, FieldSurface) = 11;
  TrackMap(26, 25, FieldSurface) = 12; // no picture for it: no overlay
  TrackMap(24, 25, FieldSurface) = 1;
  TrackMap(23, 25, FieldSurface) = -4;
  TrackMap(25, 28, FieldSurface) = 11; // dy 3: the overlay's window ends at dy 2
  TrackMap(25, 27, FieldSurface) = 11; // dy 2
  TrackMap(27, 26, FieldObject) = 1;
  TrackMap(27, 26, FieldSurface) = 11; // the object stands on top of the overlay
  TrackMap(22, 25, FieldTileRotation) = 1;
  TrackMap(22, 25, FieldSurface) = 11;
  EditorViewState view = {25, 25, 2, 1, 1, "", 0, "", "", "", "", 0};
  EditorCamera();
  Remember();
  DrawEditorPicture(view);
  ReadBack();
  EXPECT_EQ(AtCell(0, 0, 0.5f, 1.3f), Green);
  EXPECT_EQ(AtCell(1, 0), Red);
  EXPECT_EQ(AtCell(-1, 0), Blue);
  EXPECT_EQ(AtCell(-2, 0), Red);
  EXPECT_EQ(AtCell(0, 3), Red);
  EXPECT_EQ(AtCell(0, 2), Green);
  EXPECT_EQ(AtWorld(8, 1, 4), Blue);
  EXPECT_EQ(AtCell(-3, 0), Green);
  EXPECT_EQ(AtCell(0, -6), Black); // beyond the tiles' window
  EXPECT_EQ(AtCell(-5, -5), Red);
  if (const char* shots = std::getenv("DASH_VIEWS_SHOTS")) WritePng((std::string(shots) + "/editor.png").c_str(), W, H, screen.data());
  // The cursor cube's top edges, 3 units above the ground.
  EXPECT_EQ(AtWorld(0, 3, -2), White);
  EXPECT_EQ(AtWorld(2, 3, 0), White);

  // The 2D layer: frames, previews and the readout.
  EXPECT_EQ(PixelAt(W - 139, 31), White);  // tile frame border
  EXPECT_EQ(PixelAt(W - 100, 70), Green);  // selected tile 2
  EXPECT_EQ(PixelAt(W - 139, 251), White); // mesh frame border
  EXPECT_EQ(PixelAt(W - 100, 290), Blue);  // icon of object 1
  int lit = 0;
  for (int y = 10; y < 45; y++)
    for (int x = 31; x < 111; x++) lit += PixelAt(x, y) == White;
  EXPECT_GT(lit, 100) << "the ROT readout";

  // With the overlay switched off the tiles show through; the cursor cell's
  // red is marked amber.
  view.showColmap = 0;
  DrawEditorPicture(view);
  ReadBack();
  Rgb marked = AtCell(0, 0, 0.5f, 1.3f);
  EXPECT_GT(marked.r, 200);
  EXPECT_GT(marked.g, 40);
  EXPECT_LT(marked.b, 40);
  EXPECT_EQ(AtCell(-1, 0), Red);

  // Over a white cell the cube's lines keep a dark outline.
  // Tile 0 draws untextured, that is white.
  FillTiles(0);
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) TrackMap(x, y, FieldObject) = 0;
  DrawEditorPicture(view);
  ReadBack();
  // Across the cube's top front edge (3 units up, towards the viewer), over
  // white ground (the marked cursor cell on one side): dark, white, dark.
  double sx, sy, sz;
  gluProject(0.0, 3.0, 2.0, modelview, projection, viewport, &sx, &sy, &sz);
  int px = int(sx + 0.5), py = H - 1 - int(sy + 0.5);
  std::string across;
  for (int y = py - 8; y <= py + 8; y++) {
    Rgb c = PixelAt(px, y);
    char k = c == White ? 'w' : (c.r < 60 && c.g < 60 && c.b < 80 ? 'd' : 'g');
    if (across.empty() || across.back() != k) across += k;
  }
  EXPECT_EQ(across.substr(1, 3), "dwd") << across << ": the cursor is lost on white ground";
  EXPECT_EQ(across.size(), 5u) << across;
}

TEST_F(ViewsOnScreen, EditorAtTheFirstCornerAndSelectionsOutsideTheTables) {
  FillTiles(1);
  const EditorViewState view = {0, 0, 99, -3, 0, "", 0, "", "", "", "", 0};
  EditorCamera();
  Remember();
  DrawEditorPicture(view);
  ReadBack();
  EXPECT_EQ(AtCell(0, 0, 0.5f, 1.3f), Black); // the cursor cell (0, 0) is not drawn
  EXPECT_EQ(AtCell(1, 1), Red);
  EXPECT_EQ(AtCell(5, 1), Red);
  EXPECT_EQ(AtCell(5, 2), Red);
  EXPECT_EQ(AtCell(-1, 1), Black);
  EXPECT_EQ(AtCell(1, -1), Black);
  EXPECT_EQ(AtWorld(2, 3, 0), White); // the cube still marks it
  EXPECT_EQ(PixelAt(W - 100, 70), White);  // no texture: a plain preview
  EXPECT_EQ(PixelAt(W - 100, 290), White);
}

// The arrow's fill, as the editor draws it: yellow, a dark rim round it.
bool ArrowYellow(const Rgb& c) { return c.r > 230 && c.g > 190 && c.b < 60; }

// The start arrow lies on the start cell wherever the cursor is (within the
// tiles' window), over the surface overlay too, and points the start
// direction: its head is wide ahead of its centre, the shaft behind it
// narrow. Off the window no arrow is drawn.
TEST_F(ViewsOnScreen, EditorStartArrowLiesOnTheStartCellPointingTheStartDirection) {
  FillTiles(1);
  TrackMap(StartCellX, StartCellY, FieldSurface) = 11;
  const float ux = -std::cos(StartHeading), uz = -std::sin(StartHeading);
  const float length = 4.0f * 0.85f;
  struct Case {
    int cursorX, cursorY, showColmap;
  } cases[] = {{StartCellX, StartCellY, 0}, {StartCellX + 3, StartCellY + 2, 1}, {StartCellX - 4, StartCellY - 3, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "cursor " << k.cursorX << "," << k.cursorY << " colmap " << k.showColmap);
    EditorViewState view = {k.cursorX, k.cursorY, 1, 1, k.showColmap, "", 0, "", "", "", "", 0};
    EditorCamera();
    Remember();
    DrawEditorPicture(view);
    ReadBack();
    const float mx = 4.0f * (StartCellX - k.cursorX), mz = 4.0f * (StartCellY - k.cursorY);
    // A point a along the arrow and b across it (fractions of its length).
    auto at = [&](float a, float b) {
      return AtWorld(mx + length * (a * ux - b * uz), 0.42f, mz + length * (a * uz + b * ux));
    };
    EXPECT_TRUE(ArrowYellow(at(0.0f, 0.0f))) << at(0.0f, 0.0f);
    EXPECT_TRUE(ArrowYellow(at(0.35f, 0.0f))) << "the tip";
    EXPECT_TRUE(ArrowYellow(at(-0.4f, 0.0f))) << "the tail";
    // On the cursor cell the cube's lines cross the head; elsewhere its shape.
    if (k.cursorX != StartCellX || k.cursorY != StartCellY) {
      EXPECT_TRUE(ArrowYellow(at(0.1f, 0.22f))) << "the head is wide ahead";
      EXPECT_TRUE(ArrowYellow(at(0.1f, -0.22f))) << "the head is wide ahead";
      EXPECT_FALSE(ArrowYellow(at(-0.3f, 0.22f))) << "the shaft is narrow behind";
      EXPECT_FALSE(ArrowYellow(at(-0.3f, -0.22f))) << "the shaft is narrow behind";
    }
    EXPECT_FALSE(ArrowYellow(at(0.62f, 0.0f))) << "nothing beyond the tip";
    Rgb rim = at(-0.5f - 0.06f, 0.0f);
    EXPECT_LT(rim.r + rim.g + rim.b, 120) << "the dark rim behind the tail: " << rim;
  }
  // The start cell outside the window: no yellow anywhere in the 3D part.
  EditorViewState far = {40, 40, 1, 1, 0, "", 0, "", "", "", "", 0};
  DrawEditorPicture(far);
  ReadBack();
  int yellow = 0;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W - 150; x++) yellow += ArrowYellow(PixelAt(x, y));
  EXPECT_EQ(yellow, 0);
}

// The overview shows every cell of the grid as a square of its colour, the
// start arrow over the start cell and a white frame round the cursor, in
// place of the 3D view; the 2D layer is drawn as before.
TEST_F(ViewsOnScreen, EditorOverviewShowsTheWholeGridTheStartArrowAndTheCursor) {
  FillTiles(1); // asphalt: grey
  TrackMap(0, 0, FieldTile) = 0;   // grass, on the outer ring too
  TrackMap(50, 50, FieldSurface) = 4; // ice
  TrackMap(30, 20, FieldSurface) = 2; // barrier
  EditorViewState view = {40, 8, 2, 1, 0, "", 0, "", "", "", "", 1};
  DrawEditorPicture(view);
  ReadBack();
  auto cell = [&](int x, int y, int fx = 4, int fy = 4) {
    return PixelAt(OverviewLeft + x * OverviewCellPixels + fx, OverviewTop + y * OverviewCellPixels + fy);
  };
  EXPECT_EQ(cell(0, 0), (Rgb{40, 110, 40}));
  EXPECT_EQ(cell(25, 45), (Rgb{120, 120, 120}));
  EXPECT_EQ(cell(50, 50), (Rgb{200, 230, 255}));
  EXPECT_EQ(cell(30, 20), (Rgb{200, 50, 40}));
  EXPECT_EQ(cell(40, 8), (Rgb{120, 120, 120})) << "the cursor's frame leaves its cell to be seen";
  EXPECT_EQ(cell(40, 8, -2, 4), White) << "the cursor's frame";
  EXPECT_EQ(cell(40, 8, -4, 4), (Rgb{26, 26, 26})) << "its dark outline";
  // The arrow, a good two cells long, centred on the start cell and pointing east.
  EXPECT_TRUE(ArrowYellow(cell(StartCellX, StartCellY))) << cell(StartCellX, StartCellY);
  EXPECT_TRUE(ArrowYellow(cell(StartCellX + 1, StartCellY, 0, 4))) << "the head, east of it";
  EXPECT_FALSE(ArrowYellow(cell(StartCellX + 2, StartCellY, 4, 4))) << "nothing beyond the tip";
  EXPECT_EQ(PixelAt(W - 100, 70), Green); // the tile preview as ever
  // The pixels of a cell give that cell back; the frame and beyond, none.
  int x = -1, y = -1;
  EXPECT_TRUE(PickOverviewCell(OverviewLeft + 7 * OverviewCellPixels + 8, OverviewTop + 50 * OverviewCellPixels, &x, &y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 50);
  EXPECT_FALSE(PickOverviewCell(OverviewLeft - 1, OverviewTop + 5, &x, &y));
  EXPECT_FALSE(PickOverviewCell(OverviewLeft + 51 * OverviewCellPixels, OverviewTop + 5, &x, &y));
  EXPECT_FALSE(PickOverviewCell(OverviewLeft + 5, OverviewTop + 51 * OverviewCellPixels, &x, &y));
}

} // namespace
