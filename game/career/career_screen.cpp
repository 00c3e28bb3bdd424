// career_screen.cpp - the career's list: its twelve tracks by tier with
// their medals and best times, a tier locked until enough medals of the one
// before are won, and the progress file read (or set aside) on the way in.
// Game thread.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/career/career.h"
#include "game/career/progress.h"
#include "game/race/hud.h"
#include "platform/platform.h"
#include "track/track.h"

namespace {

// Reads the progress; a damaged file is set aside under a name of its own
// (never over an earlier one), and the notice says so ("" when all is well).
// `keep` is false when the file could not be set aside: no progress is then
// written over it.
std::string LoadCareerProgress(CareerProgress& progress, bool& keep) {
  keep = true;
  std::string path = PlayerPath(ProgressFile);
  std::string problem = ReadProgressFile(path.c_str(), progress);
  if (problem.empty() || problem == "missing") return "";
  progress = CareerProgress{};
  std::string aside = path + ".damaged";
  std::error_code error;
  for (int n = 2; std::filesystem::symlink_status(Utf8Path(aside), error).type() != std::filesystem::file_type::not_found; n++)
    aside = path + ".damaged-" + std::to_string(n);
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    std::fprintf(stderr, "dashlings: the career's progress file %s is damaged (%s) and cannot be set aside as %s: %s; "
                 "no medal is kept until it is moved\n",
                 path.c_str(), problem.c_str(), aside.c_str(), std::strerror(errno));
    keep = false;
    return "DAMAGED PROGRESS CANNOT BE SET ASIDE - MEDALS NOT KEPT";
  }
  std::fprintf(stderr, "dashlings: the career's progress file %s is damaged (%s); kept as %s, the career starts afresh\n",
               path.c_str(), problem.c_str(), aside.c_str());
  // In the font's capitals, within the screen's width.
  return "DAMAGED PROGRESS SET ASIDE - CAREER STARTS AFRESH";
}

}  // namespace

void RunCareer() {
  CareerProgress progress;
  bool keep;
  std::string notice = LoadCareerProgress(progress, keep);
  // A track that cannot be raced brings the list back with the reason.
  for (;;) {
    std::vector<TrackRow> rows = CareerTrackRows(progress);
    FieldRules rules;
    bool asRace = false;
    int race = ChooseTrackAndRules("CAREER", rows, notice, rules, asRace);
    if (race < 0) return;
    std::vector<TrackEntry> tracks;
    for (const TrackRow& r : rows) tracks.push_back(r.track);
    notice = RaceTracksFrom(tracks, static_cast<size_t>(race), keep ? &progress : nullptr, asRace ? &rules : nullptr);
    if (notice.empty()) return;
  }
}
