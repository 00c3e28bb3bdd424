// loaded_catalogue.cpp - see loaded_catalogue.h. GAME_FOLDER is the build's
// game folder.
#include "tests/support/loaded_catalogue.h"

#include <unistd.h>

#include "assets/assets.h"

bool LoadGameCatalogue() {
  static bool loaded = false;
  if (loaded) return true;
  if (chdir(GAME_FOLDER) != 0) return false;
  LoadAssetCatalogue();
  loaded = true;
  return true;
}
