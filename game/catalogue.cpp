// catalogue.cpp - the asset catalogue (placeholder: every entry 0).
#include "game/game.h"

AssetCatalogueTables AssetCatalogue;

void LoadAssetCatalogue() {}
