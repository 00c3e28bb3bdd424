// The generated pictures and files as the game loads them: every catalogued
// file present with the size its loader expects, the tile kit's edges meeting
// without seams in every rotation, the menu panel's plates under the buttons'
// hit boxes, the sky and the backdrop repeating seamlessly, and the surface
// pictures translucent and distinct.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/game_files.h"
#include "tools/texgen/kit.h"

namespace {

using paint::Color;
using paint::Image;

struct CataloguedFile {
  std::string name;
  size_t size; // 0: a mesh, any whole number of triangles
};

// Every file the catalogue loads, with the size its loader reads.
std::vector<CataloguedFile> CataloguedFiles() {
  std::vector<CataloguedFile> f;
  for (int k = 0; k <= 20; k++) f.push_back({"dattex/asphaltstrasse" + std::to_string(k) + ".zkt", 128 * 128 * 3});
  for (int k = 1; k <= 17; k++) f.push_back({"maps/sand" + std::to_string(k) + ".zkt", 128 * 128 * 3});
  for (int k = 1; k <= 4; k++) {
    f.push_back({"datobj/mapobj" + std::to_string(k) + ".zkm", 0});
    f.push_back({"datobj/mapobjtex" + std::to_string(k) + ".zkt", 256 * 256 * 3});
    f.push_back({"editor/mapobj" + std::to_string(k) + ".zkt", 128 * 128 * 3});
  }
  for (int k = 1; k <= 11; k++) f.push_back({"editor/coltype" + std::to_string(k) + ".zkt", 128 * 128 * 4});
  for (const char* car : {"hearse", "racer", "oldtimer"}) {
    f.push_back({std::string("datcar/") + car + ".zkm", 0});
    f.push_back({std::string("datcar/") + car + ".zkt", 256 * 256 * 3});
  }
  f.push_back({"datcar/hearserad.zkm", 0});
  f.push_back({"datcar/racerrad.zkm", 0});
  f.push_back({"datcar/shadow.zkt", 128 * 128 * 4});
  f.push_back({"dattex/daysky.zkt", 1024 * 1024 * 3});
  f.push_back({"datgui/logo.zkt", 512 * 512 * 4});
  f.push_back({"datgui/backscroll.zkt", 512 * 512 * 3});
  f.push_back({"datgui/cursor.zkt", 64 * 64 * 4});
  f.push_back({"datgui/mainmenu.zkt", 512 * 512 * 4});
  f.push_back({"maps/test.Map", 104040});
  return f;
}

TEST(GameFiles, EveryCataloguedFileHasTheSizeItsLoaderReads) {
  for (const CataloguedFile& f : CataloguedFiles()) {
    bool exists = false;
    std::vector<uint8_t> bytes = ReadGameFile(f.name, &exists);
    ASSERT_TRUE(exists) << f.name << " is missing";
    if (f.size) {
      EXPECT_EQ(bytes.size(), f.size) << f.name;
    } else {
      EXPECT_GT(bytes.size(), 0u) << f.name;
      EXPECT_EQ(bytes.size() % 96, 0u) << f.name << " is not a whole number of triangles";
    }
  }
}

TEST(GameFiles, TheSoundEffectsArePresent) {
  for (const char* name : {"datsfx/quitsch.wav", "datsfx/004.wav", "datsfx/002.wav", "datsfx/motor.wav", "datsfx/lap.wav",
                           "datsfx/best.wav"}) {
    bool exists = false;
    std::vector<uint8_t> bytes = ReadGameFile(name, &exists);
    EXPECT_TRUE(exists) << name;
    EXPECT_GT(bytes.size(), 44u) << name;
  }
}

// ---- the tile kit ----------------------------------------------------------------

class TileKit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tiles.assign(39, Image());
    for (int k = 1; k <= 38; k++) tiles[k] = ReadTile(k);
  }
  // The pixel of tile k turned counter-clockwise by r quarter turns, at (x, y)
  // of the turned picture.
  static Color Turned(int k, int r, int x, int y) {
    for (int i = 0; i < r; i++) {
      int nx = 127 - y, ny = x; // undo one counter-clockwise quarter turn
      x = nx;
      y = ny;
    }
    return tiles[k].at(x, y);
  }
  static float Diff(const Color& a, const Color& b) {
    return (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b)) / 3;
  }
  static std::vector<Image> tiles;
};
std::vector<Image> TileKit::tiles;

TEST_F(TileKit, EveryTileIsPresent) {
  for (int k = 1; k <= TileLast; k++) EXPECT_EQ(tiles[k].w, 128) << TileTable[k].file;
}

// Turning is what the views do: tileRotation 1 shows the tile's east edge at
// the north. The kerb of the straight (north at rotation 0) then faces west.
TEST_F(TileKit, TurningMovesEdgesCounterClockwise) {
  ASSERT_EQ(tiles[TileKerb].w, 128);
  auto red = [](const Color& c) { return c.r > 150 && c.g < 90; };
  int westRed = 0, northRed = 0;
  for (int i = 0; i < 128; i++) westRed += red(Turned(TileKerb, 1, 4, i));
  for (int i = 24; i < 128; i++) northRed += red(Turned(TileKerb, 1, i, 4));
  EXPECT_GT(westRed, 40);
  EXPECT_EQ(northRed, 0);
  EXPECT_EQ(KitEdge(TileKerb, 1, West), "K");
}

// For every pair of tiles, turned every way, whose edge profiles say they fit
// side by side, the two columns of pixels that meet differ no more than two
// neighbouring columns inside a tile do, or than a tile's own last and first
// columns do where its pattern repeats (a chequer's squares meet at the edge).
TEST_F(TileKit, FittingEdgesMeetWithoutASeam) {
  int pairs = 0;
  auto gap = [](int a, int ra, int xa, int b, int rb, int xb) {
    float d = 0;
    for (int y = 0; y < 128; y++) d += Diff(Turned(a, ra, xa, y), Turned(b, rb, xb, y));
    return d;
  };
  for (int a = 1; a <= 38; a++)
    for (int ra = 0; ra < 4; ra++)
      for (int b = 1; b <= 38; b++)
        for (int rb = 0; rb < 4; rb++) {
          std::string ea = KitEdge(a, ra, East), eb = KitEdge(b, rb, West);
          std::string rev(eb.rbegin(), eb.rend());
          if (ea != rev || ea == "X") continue;
          float across = gap(a, ra, 127, b, rb, 0);
          float inside = (gap(a, ra, 126, a, ra, 127) + gap(b, rb, 0, b, rb, 1)) / 2;
          float repeat = std::min(gap(a, ra, 127, a, ra, 0), gap(b, rb, 127, b, rb, 0));
          pairs++;
          EXPECT_LT(across, std::max(inside * 1.6f, repeat * 1.3f) + 128 * 4.0f)
              << "tile " << a << " turned " << ra << " against tile " << b << " turned " << rb << " (" << ea << ")";
        }
  EXPECT_GT(pairs, 1000);
}

// A kerb or edge line along an edge faces sand: the sand tile's colours.
TEST_F(TileKit, RoadEdgesFaceSand) {
  for (int k : {TileKerb, TileLine, TileKerbCurve, TileWideCurveCorner}) {
    for (int side = 0; side < 4; side++) {
      std::string e = KitEdge(k, 0, side);
      if (e != "S") continue;
      // The strip along a sand edge looks like the sand tile's strip there
      // (a curving kerb touches the edge where it meets the next straight).
      float diff = 0;
      for (int i = 16; i < 112; i++) {
        int x = side == East ? 127 : (side == West ? 0 : i), y = side == South ? 127 : (side == North ? 0 : i);
        diff += Diff(tiles[k].at(x, y), tiles[TileSand].at(x, y));
      }
      EXPECT_LT(diff / 96, 3.0f) << "tile " << k << " side " << side;
    }
  }
}

// ---- menu pictures, sky, backdrop, surface pictures ---------------------------------

// The menu draws the panel 500 x 500 at (150, 330): texel = (pixel - corner) * 512 / 500.
Color PanelAt(const Image& panel, float sx, float sy) {
  int tx = static_cast<int>((sx - 150) * 512 / 500), ty = static_cast<int>((sy - 330) * 512 / 500);
  return panel.at(tx, ty);
}

TEST(MenuPictures, PlatesLieUnderTheButtonsHitBoxes) {
  Image panel = ReadSprite("datgui/mainmenu.zkt", 512, true);
  ASSERT_EQ(panel.w, 512);
  for (int top : {340, 400, 457, 514}) {
    // Opaque plate all across the hit box (inset by the rounded corners).
    for (int x = 160; x <= 440; x += 10)
      for (int y = top + 6; y <= top + 34; y += 4) ASSERT_GT(PanelAt(panel, x, y).a, 0.9f) << x << "," << y;
    // Bright label pixels inside the hit box, right of the marker's lamp.
    int ink = 0;
    for (int x = 220; x < 440; x++)
      for (int y = top + 5; y < top + 35; y++) {
        Color c = PanelAt(panel, x, y);
        ink += c.r > 200 && c.g > 200 && c.b > 200;
      }
    EXPECT_GT(ink, 300) << "button at " << top;
    // Nothing solid right of the plates, where only the highlight bar goes.
    for (int x = 470; x < 650; x += 10) EXPECT_LT(PanelAt(panel, x, top + 20).a, 0.7f) << x;
  }
  // The gaps between the plates are not plate.
  for (int y : {390, 448, 506}) EXPECT_LT(PanelAt(panel, 300, y).a, 0.7f) << y;
}

TEST(MenuPictures, LogoShowsAboveThePanelAndCursorIsRound) {
  Image logo = ReadSprite("datgui/logo.zkt", 512, true);
  ASSERT_EQ(logo.w, 512);
  int visible = 0, hidden = 0;
  for (int y = 0; y < 512; y++)
    for (int x = 0; x < 512; x++) {
      float screenY = -50 + y * 500.0f / 512;
      if (logo.at(x, y).a > 0.5f) (screenY >= 0 && screenY < 320 ? visible : hidden)++;
    }
  EXPECT_GT(visible, 20000);
  EXPECT_EQ(hidden, 0);
  Image cursor = ReadSprite("datgui/cursor.zkt", 64, true);
  ASSERT_EQ(cursor.w, 64);
  EXPECT_GT(cursor.at(32, 32).a, 0.99f);
  EXPECT_LT(cursor.at(1, 1).a, 0.1f);
  EXPECT_NEAR(cursor.at(20, 32).a, cursor.at(44, 32).a, 0.05f); // symmetric left and right
}

float ColumnGap(const Image& img, int a, int b) {
  float d = 0;
  for (int y = 0; y < img.h; y++) {
    const Color &p = img.at(a, y), &q = img.at(b, y);
    d += (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b)) / 3;
  }
  return d / img.h;
}

TEST(SkyAndBackdrop, RepeatWithoutASeam) {
  // The sky's texels run round the cylinder along each file row.
  std::vector<uint8_t> sky = ReadGameFile("dattex/daysky.zkt");
  ASSERT_EQ(sky.size(), 1024u * 1024 * 3);
  Image unrolled(1024, 1024);
  for (int r = 0; r < 1024; r++)
    for (int c = 0; c < 1024; c++) {
      const uint8_t* p = &sky[(size_t(r) * 1024 + c) * 3];
      unrolled.at(c, r) = {float(p[0]), float(p[1]), float(p[2]), 1};
    }
  EXPECT_LT(ColumnGap(unrolled, 1023, 0), 2 * ColumnGap(unrolled, 511, 512) + 1);
  // Its foot carries the chase camera's fog colour (195, 207, 208).
  const uint8_t* foot = &sky[(size_t(100) * 1024 + 300) * 3];
  EXPECT_NEAR(foot[0], 195, 4);
  EXPECT_NEAR(foot[1], 207, 4);
  EXPECT_NEAR(foot[2], 208, 4);

  Image back = ReadSprite("datgui/backscroll.zkt", 512, false);
  ASSERT_EQ(back.w, 512);
  EXPECT_LT(ColumnGap(back, 511, 0), 2 * ColumnGap(back, 255, 256) + 1);
  Image turned(512, 512);
  for (int y = 0; y < 512; y++)
    for (int x = 0; x < 512; x++) turned.at(x, y) = back.at(y, x);
  EXPECT_LT(ColumnGap(turned, 511, 0), 2 * ColumnGap(turned, 255, 256) + 1);
}

TEST(SurfacePictures, AreTranslucentAndDistinct) {
  std::vector<std::vector<uint8_t>> seen;
  for (int k = 1; k <= 11; k++) {
    std::vector<uint8_t> bytes = ReadGameFile("editor/coltype" + std::to_string(k) + ".zkt");
    ASSERT_EQ(bytes.size(), 128u * 128 * 4) << k;
    int clear = 0, solid = 0, dropped = 0;
    for (size_t i = 3; i < bytes.size(); i += 4) {
      clear += bytes[i] < 128;
      solid += bytes[i] > 200;
      dropped += bytes[i] <= 13; // the editor's alpha test drops these
    }
    EXPECT_GT(clear, 128 * 128 / 3) << "type " << k << ": the tile below must show through";
    EXPECT_GT(solid, 500) << "type " << k << ": its symbol must stand out";
    EXPECT_EQ(dropped, 0) << "type " << k;
    for (const auto& other : seen) EXPECT_NE(other, bytes) << "type " << k;
    seen.push_back(bytes);
  }
}

}  // namespace
