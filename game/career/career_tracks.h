// career_tracks.h - the career's tracks and their author laps: the one table
// of them, the lap an author drives (the careful demo driver, at build time)
// and the replay that checks it bit for bit. Pure rules over the track grid
// and the car model: no display, no sound (the build's author-lap tool and
// --career-check use it alone).
#pragma once

#include <string>

#include "game/race/record_file.h"

constexpr int CareerTiers = 3;
constexpr int TracksPerTier = 4;
constexpr int CareerTrackCount = CareerTiers * TracksPerTier;
// Medals of a tier that open the next one.
constexpr int MedalsToOpenTier = 3;
// The career's folder in the game's data: "<stem>.map" and its author lap
// "<stem>.map.author" for each track.
constexpr const char* CareerFolder = "career";

// A track of the career, set at build time and kept.
struct CareerTrack {
  const char* stem;  // file name without ".map"
  const char* name;  // as the screens write it
  int laps;          // 1..3
};
// By tier, easiest first: tier t holds tracks t * TracksPerTier onwards.
extern const CareerTrack CareerTracks[CareerTrackCount];

// The track's map and author-lap files, relative to the data folder.
std::string CareerMapPath(int track);
std::string CareerAuthorPath(int track);

// Drives the track now in the grid for `laps` laps from the start with the
// careful demo driver, as a race from GO does; the inputs of the whole race
// and its end state come back in `lap` (its start the starting car). Returns
// "" or why no author lap came of it (a reset touched, no finish in time).
std::string DriveAuthorLap(int laps, LapRecord& lap);
// Drives `lap` again from its start on the grid and counts its laps: ""
// when its last step completes lap `laps` and ends where it was recorded,
// bit for bit, else what differs.
std::string ReplayAuthorLap(const LapRecord& lap, int laps);
