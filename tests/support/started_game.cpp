// started_game.cpp - see started_game.h. GAME_FOLDER and GENERATED_TRACK are
// the build's game folder and its standard track.
#include "tests/support/started_game.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/game.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

// The process id can come round again, so a folder left by an earlier run is deleted first; the
// copy of the track would fail on an existing test.Map.
void EnterScratchGameFolder(const char* stem) {
  fs::path dir = fs::temp_directory_path() / (std::string(stem) + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "maps");
  for (const auto& entry : fs::directory_iterator(GAME_FOLDER)) {
    std::string name = entry.path().filename().string();
    // Links would send writes into the real game folder, so maps and replays are left out.
    if (entry.is_directory() && name != "maps" && name != "replays") fs::create_directory_symlink(entry.path(), dir / name);
  }
  fs::copy_file(GENERATED_TRACK, dir / "maps" / "test.Map");
  fs::current_path(dir);
}

void StartTestGame(const char* program) {
  // Static, because argv points into its buffer beyond this call.
  static std::string name;
  name = program;
  static char* argv[] = {name.data(), nullptr};
  InitPlatform(1, argv);
  LoadInputScript("answer no\nfocus on\n");
  // Comes before StartServices, which loads from the current folder.
  EnterScratchGameFolder(("dash_" + name).c_str());
  StartServices();
}
