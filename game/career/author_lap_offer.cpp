// author_lap_offer.cpp - after the editor's test drive: its fastest lap from
// the start offered as the track's author lap, stored beside the track file
// ("<file>.author") as the career's author laps are, once it replays bit for
// bit. Only a saved track with no change since can have one: a lap on a grid
// that differs from its file would belong to no track. Game thread.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/career/career.h"
#include "game/career/career_tracks.h"
#include "game/race/hud.h"
#include "platform/platform.h"
#include "track/track.h"
#include "trackeditor/trackeditor.h"

namespace {

// The content hash of the whole track in the file at path, 0 when it does not
// read as one; the grid is left as it was.
uint64_t FileTrackHash(const std::string& path) {
  std::vector<int32_t> grid(TrackMapBlock, TrackMapBlock + MapValueCount);
  uint64_t hash = LoadWholeTrackMap(path.c_str()) == 0 ? TrackContentHash() : 0;
  std::copy(grid.begin(), grid.end(), TrackMapBlock);
  return hash;
}

std::string TimeText(int steps) {
  char time[32];
  FormatLapTime(steps, time, sizeof time);
  return time;
}

// The name after the last separator (either one on Windows), as typed.
std::string FileName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string AuthorLapPath(const std::string& trackPath) { return trackPath + ".author"; }

void OfferAuthorLap(const LapRecord& lap) {
  const std::string track = EditedTrackPath();
  const std::string time = TimeText(static_cast<int>(lap.inputs.size()));
  if (!EditedTrackIsSaved() || FileTrackHash(track) != lap.trackHash) {
    TellPlayer("LAP " + time + " IS NO AUTHOR LAP: SAVE THE TRACK, DRIVE AGAIN");
    return;
  }
  std::string problem = ReplayAuthorLap(lap, 1);
  if (!problem.empty()) {
    TellPlayer("LAP " + time + " DOES NOT REPLAY (" + problem + "): NOT KEPT", true);
    return;
  }
  const std::string author = AuthorLapPath(track);
  LapRecord old;
  std::string question = "Keep your lap " + time + " as the author lap of " + FileName(track) + "?";
  if (ReadTrackRecord(author.c_str(), lap.trackHash, old).empty())
    question = "Replace the author lap " + TimeText(static_cast<int>(old.inputs.size())) + " of " + FileName(track) +
               " with your lap " + time + "?";
  if (AskYesNo("Author lap", question.c_str()) != 1) return;
  problem = WriteLapRecordFile(author.c_str(), lap);
  if (problem.empty()) TellPlayer("AUTHOR LAP " + time + " KEPT BESIDE " + FileName(track));
  else TellPlayer("THE AUTHOR LAP WAS NOT STORED: " + problem, true);
}
