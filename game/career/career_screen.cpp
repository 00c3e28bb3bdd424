// career_screen.cpp - the career's list: its twelve tracks by tier with
// their medals and best times, a tier locked until enough medals of the one
// before are won, and the progress file read (or set aside) on the way in.
// Game thread.
#include <cstdio>
#include <string>

#include "game/career/career.h"
#include "game/career/progress.h"
#include "game/race/hud.h"
#include "platform/platform.h"
#include "track/track.h"

namespace {

// Reads the progress; a damaged file is set aside, never overwritten, and
// the notice says so ("" when all is well).
std::string LoadCareerProgress(CareerProgress& progress) {
  std::string path = PlayerPath(ProgressFile);
  std::string problem = ReadProgressFile(path.c_str(), progress);
  if (problem.empty() || problem == "missing") return "";
  progress = CareerProgress{};
  std::string aside = path + ".damaged";
  std::rename(path.c_str(), aside.c_str());
  std::fprintf(stderr, "dashlings: the career's progress file %s is damaged (%s); kept as %s, the career starts afresh\n",
               path.c_str(), problem.c_str(), aside.c_str());
  // In the font's capitals, within the screen's width.
  return "DAMAGED PROGRESS SET ASIDE - CAREER STARTS AFRESH";
}

}  // namespace

void RunCareer() {
  CareerProgress progress;
  std::string notice = LoadCareerProgress(progress);
  std::vector<TrackRow> rows = CareerTrackRows(progress);
  int race = ChooseTrack("CAREER", rows, notice);
  if (race < 0) return;
  std::vector<TrackEntry> tracks;
  for (const TrackRow& r : rows) tracks.push_back(r.track);
  RaceTracksFrom(tracks, static_cast<size_t>(race), &progress);
}
