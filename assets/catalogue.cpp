// catalogue.cpp - the asset catalogue: every picture, model and the font the
// game uses, loaded once at start-up into fixed tables of engine handles.
// Depends on the engine's loaders (engine/engine.h) only. A file that cannot be
// opened leaves 0 in its entry and start-up carries on; every entry that the
// loading below does not fill stays 0.
#include <string>

#include "engine/engine.h"
#include "assets/assets.h"

// Filled once by LoadAssetCatalogue at start-up, read-only afterwards.
AssetCatalogueTables AssetCatalogue;

namespace {

std::string Numbered(const char* prefix, int number, const char* suffix) {
  return prefix + std::to_string(number) + suffix;
}

}  // namespace

// Called once by start-up, after the sound effects and before the menu
// backdrop is built. The order of the loads is fixed.
void LoadAssetCatalogue() {
  AssetCatalogue = AssetCatalogueTables{};

  // Ground tiles, in the order of their numbers.
  for (int k = 1; k <= TileLast; k++) AssetCatalogue.TileTextures[k] = LoadTexture(TileTable[k].file, 128, 1, 2);

  // Trackside objects, their textures, their editor pictures, the surface pictures.
  for (int k = 1; k <= ObjectLast; k++) AssetCatalogue.ObjectMeshes[k] = LoadMeshList(ObjectTable[k].mesh, 1.7f);
  for (int k = 1; k <= ObjectLast; k++) AssetCatalogue.ObjectTextures[k] = LoadTexture(ObjectTable[k].texture, 256, 1, 2);
  for (int k = 1; k <= ObjectLast; k++) AssetCatalogue.ObjectIcons[k] = LoadTexture(ObjectTable[k].icon, 128, 1, 1);
  for (int k = 1; k <= 11; k++)
    AssetCatalogue.SurfaceIcons[k] = LoadTextureAlpha(Numbered("editor/coltype", k, ".zkt").c_str(), 128, 1, 1);

  // Cars: each body mesh, wheel mesh and body texture, in that order. A wheel
  // file two cars share is read once for each, which own a block each.
  for (int m = 0; m < CarModelCount; m++) {
    CarAssetRecord& car = AssetCatalogue.CarAssets[m];
    car.bodyMesh = LoadMeshData(CarTable[m].bodyMesh);
    car.wheelMesh = LoadMeshData(CarTable[m].wheelMesh);
    car.bodyTexture = LoadTexture(CarTable[m].bodyTexture, 256, 1, 2);
  }
  for (int m = 0; m < CarModelCount; m++)
    AssetCatalogue.CarAssets[m].wheelTexture = AssetCatalogue.CarAssets[CarTable[m].wheelTextureCar].bodyTexture;
  AssetCatalogue.ShadowTexture = LoadTextureAlpha("datcar/shadow.zkt", 128, 1, 2);

  // Sky and menu pictures.
  AssetCatalogue.SkyTexture = LoadTexture("dattex/daysky.zkt", 1024, 1, 1);
  AssetCatalogue.LogoTexture = LoadTextureAlpha("datgui/logo.zkt", 512, 1, 1);
  AssetCatalogue.BackdropTexture = LoadTexture("datgui/backscroll.zkt", 512, 1, 1);
  AssetCatalogue.CursorTexture = LoadTextureAlpha("datgui/cursor.zkt", 64, 1, 1);
  AssetCatalogue.MenuTexture = LoadTextureAlpha("datgui/mainmenu.zkt", 512, 1, 1);

  // Font 1, cut from the font picture carried in the program.
  CreateBitmapFont(1, FontPicture, 0, 1);
}
