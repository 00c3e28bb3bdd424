// command_line.cpp - the game's options: one table that both checks the
// command line and prints the usage, --help and --version. Runs before the
// platform starts, so it needs no display and no sound.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/game.h"
#include "game/race/race.h"

#ifndef DASHLINGS_VERSION
#define DASHLINGS_VERSION "unknown"
#endif

namespace {

// Every option the game accepts, in the order the usage lists them.
struct GameOption {
  const char* name;
  const char* value; // the value it takes ("FILE"), nullptr for none
  const char* help;
};

constexpr GameOption GameOptions[] = {
    {"--windowed", nullptr, "play in a window (answers \"Fullscreen?\" with No)"},
    {"--fullscreen", nullptr, "play in the full screen (answers \"Fullscreen?\" with Yes)"},
    {"--demo", nullptr, "play a scripted session: menu, two laps, every camera and car,"},
    {nullptr, nullptr, "on a copy of the standard track (with --shots: its screenshots)"},
    {"--bench", nullptr, "render the race in each camera and print frames per second"},
    {"--opponents", "N", "race N computer drivers (0 to 11; 0, the default: a time trial)"},
    {"--level", "LEVEL", "the computer drivers' level: easy, medium (the default) or hard"},
    {"--laps", "N", "laps of a race with opponents (1 to 9, by default 3)"},
    {"--no-contact", nullptr, "cars pass through each other"},
    {"--players", "N", "players at the one screen: 1, or 2 for a split screen (with no"},
    {nullptr, nullptr, "--track, the race starts at once on the standard track)"},
    {"--race-check", nullptr, "race the computer drivers of every level on every track"},
    {nullptr, nullptr, "(no display) and print their laps against the author times"},
    {"--pictures", nullptr, "draw the fixed picture set into the screenshot folder"},
    {"--replay", "FILE", "drive a saved lap (.lap) again with every camera"},
    {"--track", "FILE", "race the track FILE (.map) at once, as PRACTICE does"},
    {"--import", "FILE", "copy the track FILE (.map) into your maps folder, and exit;"},
    {nullptr, nullptr, "a track of that name there is replaced only with --force"},
    {"--force", nullptr, "with --import: replace a track of the same name"},
    {"--career-check", nullptr, "replay every career track's author lap and print its times"},
    {"--script", "FILE", "drive the game from a script of timed keys and clicks"},
    {"--shots", "DIR", "folder for the screenshots of --demo, --pictures and scripts"},
    {"--frame-log", "FILE", "write a line per presented frame: its number, the end of its swap,"},
    {nullptr, nullptr, "the time of its game steps, its drawing and its swap (ms)"},
    {"--help", nullptr, "show this help and exit"},
    {"--version", nullptr, "show the version and exit"},
};

const GameOption* FindOption(const char* name) {
  for (const GameOption& o : GameOptions)
    if (o.name && std::strcmp(o.name, name) == 0) return &o;
  return nullptr;
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "Usage: dashlings [OPTION]... [info]\n"
                    "A small 3D arcade car game with a track editor.\n\n");
  for (const GameOption& o : GameOptions) {
    char left[32] = "";
    if (o.name) std::snprintf(left, sizeof left, "%s%s%s", o.name, o.value ? " " : "", o.value ? o.value : "");
    std::fprintf(out, "  %-18s %s\n", left, o.help);
  }
  std::fprintf(out, "  %-18s %s\n", "info", "show the engine's credit box first");
  std::fprintf(out,
               "\nWithout --windowed or --fullscreen the game asks \"Fullscreen?\" at the start.\n"
               "Run from its own folder, the game keeps your tracks, records, replays and\n"
               "screenshots beside it; installed, in $XDG_DATA_HOME/dashlings (by default\n"
               "~/.local/share/dashlings). A relative --replay FILE is taken from there.\n"
               "The options screen (O in the menu) keeps its settings in\n"
               "$XDG_CONFIG_HOME/dashlings/settings.ini (by default ~/.config/dashlings);\n"
               "--windowed, --fullscreen and --no-contact win over them for one run.\n");
}

// Says what is wrong ("unknown option --x", "--shots needs a DIR"), then how
// the game is started, and ends the program as a wrong command line does.
[[noreturn]] void RefuseCommandLine(const char* option, const char* value);

// A whole number from first to last, or -1.
int WholeNumber(const char* text, int first, int last) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < first || n > last) return -1;
  return static_cast<int>(n);
}

// The race's options, read into the rules of the next race; a value out of
// range is refused as a missing one is.
void ReadRaceOption(const char* option, const char* value) {
  if (std::strcmp(option, "--opponents") == 0) {
    NextFieldRules.opponents = WholeNumber(value, 0, MaxOpponents);
    if (NextFieldRules.opponents < 0) RefuseCommandLine(option, "N from 0 to 11");
  } else if (std::strcmp(option, "--laps") == 0) {
    NextFieldRules.laps = WholeNumber(value, 1, MaxRaceLaps);
    if (NextFieldRules.laps < 0) RefuseCommandLine(option, "N from 1 to 9");
  } else if (std::strcmp(option, "--level") == 0) {
    NextFieldRules.level = FindDriverLevel(value);
    if (NextFieldRules.level < 0) RefuseCommandLine(option, "LEVEL: easy, medium or hard");
  } else if (std::strcmp(option, "--players") == 0) {
    NextFieldRules.players = WholeNumber(value, 1, 2);
    if (NextFieldRules.players < 0) RefuseCommandLine(option, "N: 1 or 2");
  } else if (std::strcmp(option, "--no-contact") == 0) {
    NextFieldRules.contact = false;
  }
}

// The options that set the rules of the races to come.
bool IsRaceOption(const char* a) {
  return std::strcmp(a, "--opponents") == 0 || std::strcmp(a, "--level") == 0 || std::strcmp(a, "--laps") == 0 ||
         std::strcmp(a, "--no-contact") == 0 || std::strcmp(a, "--players") == 0;
}

[[noreturn]] void RefuseCommandLine(const char* option, const char* value) {
  if (value) std::fprintf(stderr, "dashlings: %s needs a %s\n", option, value);
  else std::fprintf(stderr, "dashlings: unknown option %s\n", option);
  PrintUsage(stderr);
  std::exit(2);
}

}  // namespace

std::vector<const char*> OptionsTakingValues() {
  std::vector<const char*> names;
  for (const GameOption& o : GameOptions)
    if (o.name && o.value) names.push_back(o.name);
  return names;
}

int CheckCommandLine(int argc, char** argv) {
  int screen = -1;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (a[0] != '-' || a[1] == '\0') continue; // a parameter ("info", a replay's file)
    if (std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0) {
      PrintUsage(stdout);
      std::exit(0);
    }
    if (std::strcmp(a, "--version") == 0) {
      std::printf("dashlings %s\n", DASHLINGS_VERSION);
      std::exit(0);
    }
    const GameOption* option = FindOption(a);
    if (!option) RefuseCommandLine(a, nullptr);
    if (option->value) {
      // An option's value is the next argument, unless that is an option
      // itself: "--script --help" lacks its file.
      if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) RefuseCommandLine(a, option->value);
      i++;
    }
    if (IsRaceOption(a)) ReadRaceOption(a, option->value ? argv[i] : nullptr);
    if (std::strcmp(a, "--windowed") == 0) screen = 0;
    if (std::strcmp(a, "--fullscreen") == 0) screen = 1;
  }
  return screen;
}
