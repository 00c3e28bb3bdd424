// The asset catalogue against recording loaders: every load in its fixed
// order with its exact arguments, every handle in the entry it belongs to,
// every other entry 0, and all entries 0 when no file can be opened.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "assets/assets.h"

namespace {

// Each call is flattened to one string, so a mismatch in path, size or flag shows up as two
// readable lines in the failure message.
struct Call {
  std::string what; // loader and arguments as text
  bool operator==(const Call&) const = default;
};
std::vector<Call> Calls;
bool FilesMissing = false;
// Loads that give a handle count up from here, so a handle is 100 plus the load's position in the
// order: the first tile gets 100, the menu picture, 76th, gets 175.
int NextHandle = 100;
// Blocks stay allocated for the whole run, so no two mesh loads can return the same address.
std::vector<const void*> Blocks;
const void* FontImage = nullptr;

// A failed load returns 0 and leaves the counter alone.
int Handle() { return FilesMissing ? 0 : NextHandle++; }

}  // namespace

// Recording stand-ins for the engine's loaders.
int LoadTexture(const char* path, int size, int clamp, int filter) {
  Calls.push_back({"LoadTexture " + std::string(path) + " " + std::to_string(size) + " " + std::to_string(clamp) + " " + std::to_string(filter)});
  return Handle();
}
int LoadTextureAlpha(const char* path, int size, int clamp, int filter) {
  Calls.push_back({"LoadTextureAlpha " + std::string(path) + " " + std::to_string(size) + " " + std::to_string(clamp) + " " + std::to_string(filter)});
  return Handle();
}
int LoadMeshList(const char* path, float scale) {
  // std::to_string writes a float with six decimals, so 1.7f becomes "1.700000"; ExpectedCalls
  // formats its scale the same way.
  Calls.push_back({"LoadMeshList " + std::string(path) + " " + std::to_string(scale)});
  return Handle();
}
const void* LoadMeshData(const char* path) {
  Calls.push_back({"LoadMeshData " + std::string(path)});
  if (FilesMissing) return nullptr;
  // Mesh data comes back as a pointer, not a number, so the block stores its number from the
  // shared counter and the test reads it back through the pointer.
  Blocks.push_back(new int(NextHandle++));
  return Blocks.back();
}
void CreateBitmapFont(int font, const void* image, int scanMode, int filter) {
  // The image address has no fixed text, so it is kept apart in FontImage and compared as a
  // pointer.
  Calls.push_back({"CreateBitmapFont " + std::to_string(font) + " " + std::to_string(scanMode) + " " + std::to_string(filter)});
  FontImage = image;
}

namespace {

// The full script of 77 calls: 38 tiles, 12 object files, 11 surface icons, 9 car files, 6
// pictures and the font. Moving a line here also shifts the handle numbers the second test
// expects.
std::vector<Call> ExpectedCalls() {
  std::vector<Call> e;
  auto add = [&](const std::string& s) { e.push_back({s}); };
  for (int k = 0; k <= 20; k++) add("LoadTexture dattex/asphaltstrasse" + std::to_string(k) + ".zkt 128 1 2");
  for (int k = 1; k <= 17; k++) add("LoadTexture maps/sand" + std::to_string(k) + ".zkt 128 1 2");
  for (int k = 1; k <= 4; k++) add("LoadMeshList datobj/mapobj" + std::to_string(k) + ".zkm " + std::to_string(1.7f));
  for (int k = 1; k <= 4; k++) add("LoadTexture datobj/mapobjtex" + std::to_string(k) + ".zkt 256 1 2");
  for (int k = 1; k <= 4; k++) add("LoadTexture editor/mapobj" + std::to_string(k) + ".zkt 128 1 1");
  for (int k = 1; k <= 11; k++) add("LoadTextureAlpha editor/coltype" + std::to_string(k) + ".zkt 128 1 1");
  for (const char* car : {"racer", "hearse", "oldtimer"}) {
    std::string c = car;
    add("LoadMeshData datcar/" + c + ".zkm");
    // Hearse and oldtimer both name the hearse wheel, so that file is loaded twice.
    add("LoadMeshData datcar/" + std::string(c == "racer" ? "racerrad" : "hearserad") + ".zkm");
    add("LoadTexture datcar/" + c + ".zkt 256 1 2");
  }
  add("LoadTextureAlpha datcar/shadow.zkt 128 1 2");
  add("LoadTexture dattex/daysky.zkt 1024 1 1");
  add("LoadTextureAlpha datgui/logo.zkt 512 1 1");
  add("LoadTexture datgui/backscroll.zkt 512 1 1");
  add("LoadTextureAlpha datgui/cursor.zkt 64 1 1");
  add("LoadTextureAlpha datgui/mainmenu.zkt 512 1 1");
  add("CreateBitmapFont 1 0 1");
  return e;
}

class Catalogue : public ::testing::Test {
 protected:
  // The recorder's globals outlive a test and are reset here. Loading is left to each test, so one
  // can set FilesMissing first.
  void SetUp() override {
    Calls.clear();
    NextHandle = 100;
    FontImage = nullptr;
    FilesMissing = false;
  }
};

TEST_F(Catalogue, LoadsEverythingInOrderWithTheLoadersArguments) {
  LoadAssetCatalogue();
  std::vector<Call> expected = ExpectedCalls();
  // Fatal on purpose: the loop below indexes expected by the length of Calls.
  ASSERT_EQ(Calls.size(), expected.size());
  for (size_t i = 0; i < Calls.size(); i++) EXPECT_EQ(Calls[i].what, expected[i].what) << "load " << i;
  EXPECT_EQ(FontImage, static_cast<const void*>(FontPicture));
}

TEST_F(Catalogue, HandlesLandInTheirEntriesAndTheRestIsZero) {
  LoadAssetCatalogue();
  const AssetCatalogueTables& a = AssetCatalogue;
  // Handles were given out from 100 in load order.
  EXPECT_EQ(a.TileTextures[0], 0);
  for (int k = 1; k <= 38; k++) EXPECT_EQ(a.TileTextures[k], 99 + k) << k;
  for (int k = 39; k < TileTextureCount; k++) EXPECT_EQ(a.TileTextures[k], 0) << k;
  for (int k = 1; k <= 4; k++) {
    // Tiles used 100..137, so mesh 1 is 138. All four meshes load before the textures, and those
    // before the icons, hence steps of 4 between the tables.
    EXPECT_EQ(a.ObjectMeshes[k], 137 + k);
    EXPECT_EQ(a.ObjectTextures[k], 141 + k);
    EXPECT_EQ(a.ObjectIcons[k], 145 + k);
  }
  // The OR is 0 only when all three handles are 0.
  for (int k : {0, 5, 20}) EXPECT_EQ(a.ObjectMeshes[k] | a.ObjectTextures[k] | a.ObjectIcons[k], 0) << k;
  EXPECT_EQ(a.SurfaceIcons[0], 0);
  for (int k = 1; k <= 11; k++) EXPECT_EQ(a.SurfaceIcons[k], 149 + k);
  // Racer 161..163, hearse 164..166, oldtimer 167..169 (mesh, wheel, texture).
  auto block = [](const void* p) { return p ? *static_cast<const int*>(p) : 0; };
  EXPECT_EQ(block(a.CarAssets[Racer].bodyMesh), 161);
  EXPECT_EQ(block(a.CarAssets[Racer].wheelMesh), 162);
  EXPECT_EQ(a.CarAssets[Racer].bodyTexture, 163);
  EXPECT_EQ(block(a.CarAssets[Hearse].bodyMesh), 164);
  EXPECT_EQ(block(a.CarAssets[Hearse].wheelMesh), 165);
  EXPECT_EQ(a.CarAssets[Hearse].bodyTexture, 166);
  EXPECT_EQ(block(a.CarAssets[Oldtimer].bodyMesh), 167);
  EXPECT_EQ(block(a.CarAssets[Oldtimer].wheelMesh), 168); // its own block of the hearse wheel
  EXPECT_NE(a.CarAssets[Oldtimer].wheelMesh, a.CarAssets[Hearse].wheelMesh);
  EXPECT_EQ(a.CarAssets[Oldtimer].bodyTexture, 169);
  EXPECT_EQ(a.ShadowTexture, 170);
  EXPECT_EQ(a.SkyTexture, 171);
  EXPECT_EQ(a.LogoTexture, 172);
  EXPECT_EQ(a.BackdropTexture, 173);
  EXPECT_EQ(a.CursorTexture, 174);
  EXPECT_EQ(a.MenuTexture, 175);
}

TEST_F(Catalogue, MissingFilesLeaveEveryEntryZero) {
  FilesMissing = true;
  LoadAssetCatalogue();
  AssetCatalogueTables zero{};
  // Comparing the whole struct also covers members added later. Handles left by an earlier test in
  // the same process would fail here, so the load has to overwrite them.
  EXPECT_EQ(std::memcmp(&AssetCatalogue, &zero, sizeof zero), 0);
  EXPECT_EQ(Calls.size(), ExpectedCalls().size()); // every load is still tried
  EXPECT_EQ(Calls.back().what, "CreateBitmapFont 1 0 1");
}

}  // namespace
