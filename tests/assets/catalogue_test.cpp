// The asset catalogue against recording loaders: every file it names is a
// file of the game folder of the size its loader reads, every handle a loader
// gives lands in one entry, every entry the views and the editor draw with is
// filled with the picture or model of its number, every other entry is 0, and
// all entries are 0 when no file can be opened. The real catalogue in a real
// GL context is catalogue_gl_test.cpp.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <memory>
#include <vector>

#include "assets/assets.h"
#include "engine/engine.h"

namespace {

enum Loader { Texture, TextureAlpha, MeshList, MeshData };

struct Load {
  Loader loader;
  std::string path;
  int size; // textures only
};

std::vector<Load> Loads;
std::map<uintptr_t, size_t> HandleLoads; // handle -> index in Loads
bool FilesMissing = false;
uintptr_t NextHandle = 1;
std::vector<std::unique_ptr<int>> Blocks;
const void* FontImage = nullptr;
int FontNumber = 0;

// Handles are unique, with gaps between them, as a GL implementation may give them.
uintptr_t Give(Loader loader, const char* path, int size) {
  Loads.push_back({loader, path, size});
  if (FilesMissing) return 0;
  NextHandle += 1 + NextHandle % 7;
  HandleLoads[NextHandle] = Loads.size() - 1;
  return NextHandle;
}

}  // namespace

// Recording stand-ins for the engine's loaders.
int LoadTexture(const char* path, int size, int, int) { return static_cast<int>(Give(Texture, path, size)); }
int LoadTextureAlpha(const char* path, int size, int, int) {
  return static_cast<int>(Give(TextureAlpha, path, size));
}
int LoadMeshList(const char* path, float) { return static_cast<int>(Give(MeshList, path, 0)); }
const void* LoadMeshData(const char* path) {
  uintptr_t handle = Give(MeshData, path, 0);
  if (!handle) return nullptr;
  // A block of its own per load; its content names the handle.
  Blocks.push_back(std::make_unique<int>(static_cast<int>(handle)));
  return Blocks.back().get();
}
void CreateBitmapFont(int font, const void* image, int, int) {
  FontNumber = font;
  FontImage = image;
}

namespace {

// The numbers the track file and the editor use for each table.
constexpr int TilesUsed = TileLast, ObjectsUsed = ObjectLast, SurfacesUsed = 11;

class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    Loads.clear();
    HandleLoads.clear();
    FilesMissing = false;
    FontImage = nullptr;
    FontNumber = 0;
    LoadAssetCatalogue();
  }
  // The file an entry was loaded from, "" for 0 or a handle no loader gave.
  static std::string FileOf(uintptr_t handle) {
    auto at = HandleLoads.find(handle);
    return at == HandleLoads.end() ? "" : Loads[at->second].path;
  }
  static uintptr_t BlockHandle(const void* block) { return block ? *static_cast<const int*>(block) : 0; }

  // Every handle in the tables, with where it sits.
  static std::vector<std::pair<std::string, uintptr_t>> Entries() {
    const AssetCatalogueTables& a = AssetCatalogue;
    std::vector<std::pair<std::string, uintptr_t>> e;
    auto add = [&](const std::string& where, int k, uintptr_t h) { e.push_back({where + " " + std::to_string(k), h}); };
    for (int k = 0; k < TileTextureCount; k++) add("tile", k, a.TileTextures[k]);
    for (int k = 0; k < ObjectCount; k++) {
      add("object mesh", k, a.ObjectMeshes[k]);
      add("object texture", k, a.ObjectTextures[k]);
      add("object icon", k, a.ObjectIcons[k]);
    }
    for (int k = 0; k < SurfaceIconCount; k++) add("surface icon", k, a.SurfaceIcons[k]);
    for (int m = 0; m < CarModelCount; m++) {
      add("car body", m, BlockHandle(a.CarAssets[m].bodyMesh));
      add("car wheel", m, BlockHandle(a.CarAssets[m].wheelMesh));
      add("car texture", m, a.CarAssets[m].bodyTexture);
    }
    for (int t : {a.ShadowTexture, a.SkyTexture, a.LogoTexture, a.BackdropTexture, a.CursorTexture, a.MenuTexture})
      add("picture", 0, t);
    return e;
  }
};

TEST_F(Catalogue, EveryFileNamedIsAGameFileOfTheSizeItsLoaderReads) {
  ASSERT_FALSE(Loads.empty());
  for (const Load& load : Loads) {
    struct stat s;
    const std::string path = std::string(GAME_FOLDER) + "/" + load.path;
    ASSERT_EQ(stat(path.c_str(), &s), 0) << load.path << " is not in the game folder";
    EXPECT_TRUE(S_ISREG(s.st_mode)) << load.path;
    const bool picture = load.path.ends_with(".zkt"), model = load.path.ends_with(".zkm");
    if (load.loader == Texture || load.loader == TextureAlpha) {
      ASSERT_TRUE(picture) << load.path << " loaded as a texture";
      // The size given to the loader is the picture's: rows of RGB or RGBA texels.
      const off_t texel = load.loader == Texture ? 3 : 4;
      EXPECT_EQ(s.st_size, static_cast<off_t>(load.size) * load.size * texel) << load.path;
    } else {
      ASSERT_TRUE(model) << load.path << " loaded as a mesh";
      EXPECT_GT(s.st_size, 0) << load.path;
    }
  }
  EXPECT_EQ(FontNumber, 1);
  EXPECT_EQ(FontImage, static_cast<const void*>(FontPicture)) << "font 1 is cut from the picture in the program";
}

TEST_F(Catalogue, EveryHandleLandsInOneEntryAndEveryOtherEntryIsZero) {
  std::map<uintptr_t, std::string> holder;
  for (const auto& [where, handle] : Entries()) {
    if (handle == 0) continue;
    EXPECT_TRUE(HandleLoads.count(handle)) << where << " holds a handle no loader gave";
    EXPECT_TRUE(holder.emplace(handle, where).second) << where << " shares its handle with " << holder[handle];
  }
  for (const auto& [handle, load] : HandleLoads)
    EXPECT_TRUE(holder.count(handle)) << Loads[load].path << " was loaded and lost";

  // Entry 0 ("nothing") and the numbers no track uses stay empty.
  const AssetCatalogueTables& a = AssetCatalogue;
  EXPECT_EQ(a.TileTextures[0], 0);
  for (int k = TilesUsed + 1; k < TileTextureCount; k++) EXPECT_EQ(a.TileTextures[k], 0) << k;
  for (int k = 0; k < ObjectCount; k++) {
    if (k >= 1 && k <= ObjectsUsed) continue;
    EXPECT_EQ(a.ObjectMeshes[k] | a.ObjectTextures[k] | a.ObjectIcons[k], 0) << k;
  }
  EXPECT_EQ(a.SurfaceIcons[0], 0);
}

TEST_F(Catalogue, EachNumberDrawsThePictureOrModelOfThatNumber) {
  const AssetCatalogueTables& a = AssetCatalogue;
  // Each row of the content tables fills the entries of its number.
  for (int k = 1; k <= TilesUsed; k++) EXPECT_EQ(FileOf(a.TileTextures[k]), TileTable[k].file) << "tile " << k;
  for (int k = 1; k <= ObjectsUsed; k++) {
    EXPECT_EQ(FileOf(a.ObjectMeshes[k]), ObjectTable[k].mesh) << k;
    EXPECT_EQ(FileOf(a.ObjectTextures[k]), ObjectTable[k].texture) << k;
    EXPECT_EQ(FileOf(a.ObjectIcons[k]), ObjectTable[k].icon) << k;
    EXPECT_EQ(Loads[HandleLoads[a.ObjectMeshes[k]]].loader, MeshList) << "objects are drawn from display lists";
  }
  for (int k = 1; k <= SurfacesUsed; k++)
    EXPECT_EQ(FileOf(a.SurfaceIcons[k]), "editor/coltype" + std::to_string(k) + ".zkt") << k;
  // Each car shows its own body and picture; its wheels wear the body texture
  // of the car its row names (the oldtimer rolls on the hearse's wheels).
  for (int m = 0; m < CarModelCount; m++) {
    const CarRow& row = CarTable[m];
    const CarAssetRecord& r = a.CarAssets[m];
    EXPECT_EQ(FileOf(BlockHandle(r.bodyMesh)), row.bodyMesh) << row.name;
    EXPECT_EQ(FileOf(BlockHandle(r.wheelMesh)), row.wheelMesh) << row.name;
    EXPECT_EQ(FileOf(r.bodyTexture), row.bodyTexture) << row.name;
    EXPECT_EQ(r.wheelTexture, a.CarAssets[row.wheelTextureCar].bodyTexture) << row.name;
  }
  const struct { int handle; const char* file; } pictures[] = {
      {a.ShadowTexture, "datcar/shadow.zkt"},    {a.SkyTexture, "dattex/daysky.zkt"},
      {a.LogoTexture, "datgui/logo.zkt"},         {a.BackdropTexture, "datgui/backscroll.zkt"},
      {a.CursorTexture, "datgui/cursor.zkt"},     {a.MenuTexture, "datgui/mainmenu.zkt"}};
  for (const auto& p : pictures) EXPECT_EQ(FileOf(p.handle), p.file);
}

TEST_F(Catalogue, MissingFilesLeaveEveryEntryZeroAndLoadingCarriesOn) {
  const size_t everyLoad = Loads.size();
  Loads.clear();
  FilesMissing = true;
  FontImage = nullptr;
  LoadAssetCatalogue();
  AssetCatalogueTables zero{};
  EXPECT_EQ(std::memcmp(&AssetCatalogue, &zero, sizeof zero), 0);
  EXPECT_EQ(Loads.size(), everyLoad) << "every file is still tried";
  EXPECT_EQ(FontImage, static_cast<const void*>(FontPicture)) << "the font needs no file";
}

}  // namespace
