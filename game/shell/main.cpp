// main.cpp - the program entry: checks the command line, brings up the
// platform, finds the game's folders (the data from any working directory,
// the player's files in their own folder) and hands over to the start-up
// sequence (or the demo, the benchmark or a replay).
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "game/career/career.h"
#include "game/game.h"
#include "game/options/options.h"
#include "game/race/race.h"
#include "game/career/race_check.h"
#include "platform/platform.h"
#include "track/track.h"

int main(int argc, char** argv) {
  int screen = CheckCommandLine(argc, argv);
  if (screen >= 0) PresetScreenMode(screen == 1);
  InitPlatform(argc, argv, OptionsTakingValues());
  // --track's and --import's files are named from where the game was started.
  std::string track, import = OptionValue("--import");
  std::error_code error;
  if (HasFlag("--track")) track = std::filesystem::absolute(OptionValue("--track"), error).string();
  if (HasFlag("--import")) import = std::filesystem::absolute(import, error).string();
  EnterGameFolder();
  if (HasFlag("--race-check")) ExitProgram(RunRaceCheck());
  // The demo plays on a copy of its own and leaves the player's files alone.
  if (HasFlag("--demo")) PrepareDemo();
  // The installed game's player starts with their own copy of the standard track.
  SeedPlayerFile(StandardTrack);
  // Two players race at once, on the standard track unless --track names another.
  if (track.empty() && NextFieldRules.players > 1) track = PlayerPath(StandardTrack);
  SetCloseHandler(ProgramEnd);
  if (HasFlag("--bench")) RunBenchmark();
  if (HasFlag("--pictures")) RunPictureSet();
  if (HasFlag("--career-check")) RunCareerCheck();
  if (HasFlag("--import")) RunImport(import, HasFlag("--force"));
  // The player's settings, for the games a player plays: the demo plays as
  // the game comes, as the benchmark and the picture set (above) do.
  if (!HasFlag("--demo")) LoadSettings();
  std::string replay = OptionValue("--replay");
  if (HasFlag("--replay")) {
    RunReplay(replay.c_str());
    EnterMainMenu(); // the replay's services are started already
  }
  StartUp(track);
}
