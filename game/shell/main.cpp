// main.cpp - the program entry: checks the command line, brings up the
// platform, finds the game's folders (the data from any working directory,
// the player's files in their own folder) and hands over to the start-up
// sequence (or the demo, the benchmark or a replay).
#include "engine/engine.h"
#include "game/game.h"
#include "game/race/race.h"
#include "platform/platform.h"
#include "track/track.h"

int main(int argc, char** argv) {
  int screen = CheckCommandLine(argc, argv);
  if (screen >= 0) PresetScreenMode(screen == 1);
  InitPlatform(argc, argv);
  EnterGameFolder();
  // The installed game's player starts with their own copy of the standard track.
  SeedPlayerFile(StandardTrack);
  SetCloseHandler(ProgramEnd);
  if (HasFlag("--bench")) RunBenchmark();
  if (HasFlag("--pictures")) RunPictureSet();
  if (HasFlag("--demo")) PrepareDemo();
  if (HasFlag("--replay")) RunReplay(FirstParameter());
  StartUp();
}
