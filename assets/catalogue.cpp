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

// Loads one car's body mesh, wheel mesh and body texture, in that order.
void LoadCar(CarModel model, const char* body, const char* wheel, const char* texture) {
  CarAssetRecord& car = AssetCatalogue.CarAssets[model];
  car.bodyMesh = LoadMeshData(body);
  car.wheelMesh = LoadMeshData(wheel);
  car.bodyTexture = LoadTexture(texture, 256, 1, 2);
}

}  // namespace

// Called once by start-up, after the sound effects and before the menu
// backdrop is built. The order of the loads is fixed.
void LoadAssetCatalogue() {
  AssetCatalogue = AssetCatalogueTables{};

  // Ground tiles: the asphalt series (files 0..20), then the sand series (1..17).
  for (int k = 1; k <= 21; k++)
    AssetCatalogue.TileTextures[k] = LoadTexture(Numbered("dattex/asphaltstrasse", k - 1, ".zkt").c_str(), 128, 1, 2);
  for (int k = 22; k <= 38; k++)
    AssetCatalogue.TileTextures[k] = LoadTexture(Numbered("maps/sand", k - 21, ".zkt").c_str(), 128, 1, 2);

  // Trackside objects, their textures, their editor pictures, the surface pictures.
  for (int k = 1; k <= 4; k++)
    AssetCatalogue.ObjectMeshes[k] = LoadMeshList(Numbered("datobj/mapobj", k, ".zkm").c_str(), 1.7f);
  for (int k = 1; k <= 4; k++)
    AssetCatalogue.ObjectTextures[k] = LoadTexture(Numbered("datobj/mapobjtex", k, ".zkt").c_str(), 256, 1, 2);
  for (int k = 1; k <= 4; k++)
    AssetCatalogue.ObjectIcons[k] = LoadTexture(Numbered("editor/mapobj", k, ".zkt").c_str(), 128, 1, 1);
  for (int k = 1; k <= 11; k++)
    AssetCatalogue.SurfaceIcons[k] = LoadTextureAlpha(Numbered("editor/coltype", k, ".zkt").c_str(), 128, 1, 1);

  // Cars: racer, hearse, oldtimer. The hearse wheel file is read a second time
  // for the oldtimer, which owns a block of its own. The car drawing gives the
  // oldtimer's wheels the hearse's texture.
  LoadCar(Racer, "datcar/racer.zkm", "datcar/racerrad.zkm", "datcar/racer.zkt");
  LoadCar(Hearse, "datcar/hearse.zkm", "datcar/hearserad.zkm", "datcar/hearse.zkt");
  LoadCar(Oldtimer, "datcar/oldtimer.zkm", "datcar/hearserad.zkm", "datcar/oldtimer.zkt");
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
