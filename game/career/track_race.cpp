// track_race.cpp - a track of a list raced from its countdown to its results,
// again or the next one, as the player chooses. Game thread.
#include "game/career/career.h"
#include "platform/platform.h"
#include "track/track.h"

TrackEntry StandardTrackEntry() {
  TrackEntry e = {};
  e.path = PlayerPath(StandardTrack);
  e.name = "STANDARD TRACK";
  e.laps = 3;
  return e;
}

void RaceTracksFrom(const std::vector<TrackEntry>& tracks, size_t index) {
  while (index < tracks.size()) {
    const TrackEntry& track = tracks[index];
    RaceRules rules = {};
    rules.laps = track.laps;
    rules.countdown = true;
    RaceResult result = RunTrackRace(track.path, rules);
    if (!result.finished) return;
    bool hasNext = index + 1 < tracks.size();
    ResultsChoice choice = RunResultsScreen(track.name, result, track.medals, hasNext);
    if (choice == ResultsMenu) return;
    if (choice == ResultsNext) index++;
  }
}
