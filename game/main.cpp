// main.cpp - the program entry: brings up the platform, moves to the game
// folder so that the data folders are found from any working directory, and
// hands over to the start-up sequence (or the demo, the benchmark or a replay).
#include "game/game.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  InitPlatform(argc, argv);
  EnterGameFolder();
  SetCloseHandler(ProgramEnd);
  if (HasFlag("--bench")) RunBenchmark();
  if (HasFlag("--pictures")) RunPictureSet();
  if (HasFlag("--demo")) PrepareDemo();
  if (HasFlag("--replay")) RunReplay(FirstParameter());
  StartUp();
}
