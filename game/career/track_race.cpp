// track_race.cpp - a track of a list raced from its countdown to its results,
// again or the next one, as the player chooses; in the career with the
// author's lap as the ghost and the progress kept. Game thread.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "game/career/career.h"
#include "game/career/progress.h"
#include "platform/platform.h"
#include "track/track.h"

TrackEntry StandardTrackEntry() {
  TrackEntry e = {};
  e.path = PlayerPath(StandardTrack);
  e.name = "STANDARD TRACK";
  e.laps = 3;
  e.careerTrack = -1;
  return e;
}

namespace {

// The track's author lap, when it has one that fits its grid.
bool ReadAuthorLap(const TrackEntry& track, LapRecord& lap) {
  if (track.authorPath.empty()) return false;
  LoadTrackMap(track.path.c_str());
  return ReadTrackRecord(track.authorPath.c_str(), TrackContentHash(), lap).empty();
}

// Takes a finished career race into the progress and stores it.
void KeepCareerRace(CareerProgress& progress, const TrackEntry& track, const RaceResult& result) {
  Medal medal = MedalFor(track.medals, result.totalSteps);
  if (!TakeCareerRace(progress, track.careerTrack, result.totalSteps, medal)) return;
  std::string problem = WriteProgressFile(PlayerPath(ProgressFile).c_str(), progress);
  if (!problem.empty()) std::fprintf(stderr, "dashlings: the career's progress was not stored: %s\n", problem.c_str());
}

// "" when the track's file can be raced, else why not, in the font's
// capitals. A career track must be a whole track with a lap line, or its
// race could never end; a player's track that reads at all is driven as it
// reads (without a lap line, freely).
std::string TrackFileProblem(const TrackEntry& track) {
  int error = LoadWholeTrackMap(track.path.c_str());
  std::string reason;
  if (error == TrackWrongSize) {
    if (track.careerTrack >= 0) reason = "not a whole track";
  } else if (error != 0) {
    reason = std::strerror(error);
  } else if (track.careerTrack >= 0) {
    static LapCourse course;
    BuildLapCourse(course, StartCellX, StartCellY, StartHeading);
    if (!course.hasLapLine) reason = "no lap line";
  }
  if (reason.empty()) return "";
  std::fprintf(stderr, "dashlings: cannot race %s: %s\n", track.path.c_str(), reason.c_str());
  std::string said = "CANNOT RACE " + track.name + ": " + reason;
  for (char& c : said) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return said;
}

bool CanRace(const TrackEntry& track, const CareerProgress* progress) {
  return !progress || track.careerTrack < 0 || TierOpen(*progress, track.careerTrack / TracksPerTier);
}

}  // namespace

std::string RaceTracksFrom(const std::vector<TrackEntry>& tracks, size_t index, CareerProgress* progress,
                           const FieldRules* field) {
  while (index < tracks.size()) {
    const TrackEntry& track = tracks[index];
    std::string problem = TrackFileProblem(track);
    if (!problem.empty()) {
      TellPlayer(problem, true);
      return problem;
    }
    RaceRules rules = {};
    rules.laps = field ? field->laps : track.laps;
    rules.countdown = true;
    rules.recordPath = track.recordPath;
    rules.field = field;
    // Medals, and the career's progress, belong to time trials of the
    // track's own laps.
    const FieldRules& who = field ? *field : NextFieldRules;
    bool forMedals = who.opponents == 0 && rules.laps == track.laps;
    if (!track.recordPath.empty()) {
      std::error_code error;
      std::filesystem::create_directories(std::filesystem::path(track.recordPath).parent_path(), error);
    }
    LapRecord author;
    if (ReadAuthorLap(track, author)) rules.authorGhost = &author;
    RaceResult result = RunTrackRace(track.path, rules);
    if (!result.finished) return "";
    if (forMedals && progress && track.careerTrack >= 0) KeepCareerRace(*progress, track, result);
    bool hasNext = index + 1 < tracks.size() && CanRace(tracks[index + 1], progress);
    ResultsChoice choice = RunResultsScreen(track.name, result, forMedals ? track.medals : MedalTimes{}, hasNext);
    if (choice == ResultsMenu) return "";
    if (choice == ResultsNext) index++;
  }
  return "";
}
