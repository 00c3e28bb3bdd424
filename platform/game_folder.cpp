// game_folder.cpp - entering the game's folders at start-up: the layout is
// found (player_files.cpp), the player told in a box when their files cannot
// be kept, and the data folder made the working directory.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/services.h"

void EnterGameFolder() {
  std::string trouble;
  std::string folder = FindGameFolders(trouble);
  if (!trouble.empty()) {
    std::fprintf(stderr, "dashlings: %s\n", trouble.c_str());
    ShowMessage("Dashlings", trouble.c_str());
  }
  if (folder.empty()) return;
  std::error_code error;
  std::filesystem::current_path(Utf8Path(folder), error);
  if (error) std::fprintf(stderr, "dashlings: cannot enter the game folder %s\n", folder.c_str());
}
