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

TrackEntry CareerEntry(int i) {
  TrackEntry e = {};
  e.path = CareerMapPath(i);
  e.name = CareerTracks[i].name;
  e.laps = CareerTracks[i].laps;
  e.careerTrack = i;
  e.recordPath = PlayerPath(CareerMapPath(i) + ".best");
  return e;
}

}  // namespace

std::vector<TrackRow> CareerTrackRows(const CareerProgress& progress) {
  std::vector<TrackRow> rows;
  for (int i = 0; i < CareerTrackCount; i++) {
    TrackEntry e = CareerEntry(i);
    LoadTrackMap(e.path.c_str());
    LapRecord author;
    if (ReadTrackRecord(CareerAuthorPath(i).c_str(), TrackContentHash(), author).empty())
      e.medals = MedalTimesFor(static_cast<int>(author.inputs.size()));
    TrackRow row = RowOfLoadedTrack(e);
    int tier = i / TracksPerTier;
    row.medal = progress.medals[i];
    row.locked = !TierOpen(progress, tier);
    char note[96];
    if (row.locked) {
      std::snprintf(note, sizeof note, "TIER %d - LOCKED - %d MORE MEDALS IN TIER %d", tier + 1,
                    MedalsToOpenTier - MedalsInTier(progress, tier - 1), tier);
    } else {
      char best[32] = "-", gold[32];
      if (progress.bestSteps[i]) FormatLapTime(progress.bestSteps[i], best, sizeof best);
      FormatLapTime(e.medals.gold, gold, sizeof gold);
      std::snprintf(note, sizeof note, "TIER %d - BEST RACE %s - GOLD %s", tier + 1, best, gold);
    }
    row.note = note;
    rows.push_back(row);
  }
  return rows;
}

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
