// track_import.cpp - --import FILE [--force]: a shared track (its one ".map"
// file, and its author lap "<file>.author" when one travels with it) copied
// into the player's maps folder, where the track list finds it. Needs no
// display.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "game/career/career.h"
#include "platform/platform.h"
#include "track/track.h"

namespace {

// Largest file taken for a track: a track is MapFileBytes; a longer file's
// rest is never read by the game, but a far longer one is no track.
constexpr size_t MaxImportBytes = 4 * MapFileBytes;

bool EndsWithMapName(const std::string& name) {
  if (name.size() < 5) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".map";
}

// Copies from into to, all or nothing; "" or what went wrong.
std::string CopyFile(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  int error = ReadWholeFile(from.c_str(), MaxImportBytes, bytes);
  if (error == EFBIG) return from + " is too long for a track";
  if (error != 0) return "cannot read " + from + ": " + std::strerror(error);
  error = ReplaceFile(to.c_str(), bytes.data(), bytes.size());
  if (error != 0) return "cannot write " + to + ": " + std::strerror(error);
  return "";
}

}  // namespace

void RunImport(const std::string& file, bool force) {
  std::string name = std::filesystem::path(file).filename().string();
  if (!EndsWithMapName(name)) {
    std::fprintf(stderr, "dashlings: %s is not a track (a track's file ends in .map)\n", file.c_str());
    ExitProgram(1);
  }
  std::error_code error;
  std::filesystem::create_directories(PlayerPath("maps"), error);
  std::string target = PlayerPath("maps/" + name);
  if (!force && std::filesystem::exists(target, error)) {
    std::fprintf(stderr, "dashlings: %s is there already; --force replaces it\n", target.c_str());
    ExitProgram(1);
  }
  std::string problem = CopyFile(file, target);
  if (problem.empty() && std::filesystem::exists(file + ".author", error))
    problem = CopyFile(file + ".author", target + ".author");
  if (!problem.empty()) {
    std::fprintf(stderr, "dashlings: the track was not imported: %s\n", problem.c_str());
    ExitProgram(1);
  }
  std::printf("dashlings: %s imported as %s\n", file.c_str(), target.c_str());
  std::fflush(stdout);
  ExitProgram(0);
}
