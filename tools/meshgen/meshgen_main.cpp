// meshgen_main.cpp - writes every car, wheel and object file of the game:
//   meshgen GAME_FOLDER
// into GAME_FOLDER/datcar, datobj and editor. The same bytes on every run.
#include <cstdio>
#include <string>

#include "tools/meshgen/meshgen.h"

// Builds all the art in memory and writes it file by file below the folder given as the only
// argument. Exit codes are 0 when every write succeeded, 1 when at least one failed and 2 for
// wrong usage.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: meshgen GAME_FOLDER\n");
    return 2;
  }
  const std::string game = argv[1];
  bool ok = true;
  // A failed write is reported and clears ok, which nothing sets again, so the remaining files are
  // still attempted.
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!WriteFile(game + "/" + name, bytes)) {
      std::fprintf(stderr, "meshgen: cannot write %s/%s\n", game.c_str(), name.c_str());
      ok = false;
    }
  };
  CarArt hearse = MakeHearse(), racer = MakeRacer(), oldtimer = MakeOldtimer();
  write("datcar/hearse.zkm", hearse.body.Bytes());
  write("datcar/hearserad.zkm", hearse.wheel.Bytes());
  write("datcar/hearse.zkt", hearse.atlas.Bytes(false));
  write("datcar/racer.zkm", racer.body.Bytes());
  write("datcar/racerrad.zkm", racer.wheel.Bytes());
  write("datcar/racer.zkt", racer.atlas.Bytes(false));
  // No wheel file follows, because MakeOldtimer leaves its wheel mesh unfilled.
  write("datcar/oldtimer.zkm", oldtimer.body.Bytes());
  write("datcar/oldtimer.zkt", oldtimer.atlas.Bytes(false));
  write("datcar/shadow.zkt", MakeShadow());
  // MakeObject has no case for 4: cones come from its default, so a higher limit would just write
  // more cones.
  for (int k = 1; k <= 4; k++) {
    ObjectArt art = MakeObject(k);
    const std::string n = std::to_string(k);
    write("datobj/mapobj" + n + ".zkm", art.mesh.Bytes());
    write("datobj/mapobjtex" + n + ".zkt", art.atlas.Bytes(false));
    write("editor/mapobj" + n + ".zkt", MakeObjectIcon(art));
  }
  return ok ? 0 : 1;
}
