// career_check.cpp - --career-check: every career track's author lap driven
// again from its shipped replay, with a line per track. Needs no display.
#include <cstdio>
#include <filesystem>

#include "game/career/career.h"
#include "game/career/career_tracks.h"
#include "game/race/hud.h"
#include "platform/platform.h"
#include "track/track.h"

namespace {

std::string TimeText(int steps) {
  char text[32];
  FormatLapTime(steps, text, sizeof text);
  return text;
}

// "" when the track's author lap replays to its author time, else why not.
std::string CheckCareerTrack(int track, int& authorSteps) {
  authorSteps = 0;
  std::string map = CareerMapPath(track);
  std::error_code error;
  // LoadTrackMap would make an empty file where there is none.
  if (!std::filesystem::is_regular_file(map, error)) return "no track file " + map;
  LoadTrackMap(map.c_str());
  LapRecord lap;
  std::string problem = ReadTrackRecord(CareerAuthorPath(track).c_str(), TrackContentHash(), lap);
  if (!problem.empty()) return CareerAuthorPath(track) + ": " + problem;
  authorSteps = static_cast<int>(lap.inputs.size());
  return ReplayAuthorLap(lap, CareerTracks[track].laps);
}

}  // namespace

void RunCareerCheck() {
  InitTrackMap();
  int failures = 0;
  for (int i = 0; i < CareerTrackCount; i++) {
    int author = 0;
    std::string problem = CheckCareerTrack(i, author);
    MedalTimes m = MedalTimesFor(author);
    std::printf("%-14s laps %d  author %s  gold %s  silver %s  bronze %s  author lap: %s\n", CareerTracks[i].name,
                CareerTracks[i].laps, TimeText(m.author).c_str(), TimeText(m.gold).c_str(),
                TimeText(m.silver).c_str(), TimeText(m.bronze).c_str(),
                problem.empty() ? "same" : ("DIFFERENT (" + problem + ")").c_str());
    if (!problem.empty()) failures++;
  }
  std::fflush(stdout);
  ExitProgram(failures ? 1 : 0);
}
