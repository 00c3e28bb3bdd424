// authorlap - drives the author lap of a career track at build time: loads
// the track's map, lets the careful demo driver race it for its laps and
// writes the race as an exact replay beside it ("<map>.author"). Fails the
// build when the driver cannot finish the track cleanly or its replay does
// not end where it was driven.
//
// Usage: authorlap STEM MAP_FILE
#include <cstdio>
#include <cstring>

#include "game/career/career_tracks.h"
#include "track/track.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: authorlap STEM MAP_FILE\n");
    return 2;
  }
  int track = -1;
  for (int i = 0; i < CareerTrackCount; i++)
    if (std::strcmp(CareerTracks[i].stem, argv[1]) == 0) track = i;
  if (track < 0) {
    std::fprintf(stderr, "authorlap: %s is not in the career's table\n", argv[1]);
    return 1;
  }
  InitTrackMap();
  LoadTrackMap(argv[2]);
  LapRecord lap;
  std::string problem = DriveAuthorLap(CareerTracks[track].laps, lap);
  if (problem.empty()) problem = ReplayAuthorLap(lap, CareerTracks[track].laps);
  if (problem.empty()) problem = WriteLapRecordFile((std::string(argv[2]) + ".author").c_str(), lap);
  if (!problem.empty()) {
    std::fprintf(stderr, "authorlap: %s: %s\n", argv[1], problem.c_str());
    return 1;
  }
  std::printf("authorlap: %s: %d laps in %zu steps\n", argv[1], CareerTracks[track].laps, lap.inputs.size());
  return 0;
}
