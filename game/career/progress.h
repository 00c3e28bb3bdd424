// progress.h - the player's career: the medal and the best race time won on
// each career track, the tiers they open, and the progress file that keeps
// them ("career.progress" in the player's folder). Pure data and files: no
// display, no sound.
//
// File layout, every number little-endian:
//   0   4  magic "DPRG"
//   4   4  format version (ProgressVersion); a newer one is refused
//   8   4  track count N, 0..CareerTrackCount
//   12 40N per track: its stem (32 bytes, zero-padded), medal (0..3),
//          best race time in race steps (0 none)
//   12+40N 4  FNV-1a 32-bit checksum of all the bytes before it
// Tracks are found by their stem, so a table in another order reads the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/career/career.h"
#include "game/career/career_tracks.h"

constexpr uint32_t ProgressVersion = 1;
constexpr const char* ProgressFile = "career.progress";

// Read at the career's start and written after every race that improves it.
struct CareerProgress {
  Medal medals[CareerTrackCount];
  int bestSteps[CareerTrackCount];
};

std::vector<uint8_t> EncodeProgress(const CareerProgress& progress);
// "" or what is wrong with the bytes (progress is then all zero).
std::string DecodeProgress(const uint8_t* data, size_t size, CareerProgress& progress);
// "" on success, "missing" without a file, else what is wrong with it.
std::string ReadProgressFile(const char* path, CareerProgress& progress);
// Atomic: the old file stays whole until the new one replaces it.
std::string WriteProgressFile(const char* path, const CareerProgress& progress);

// Medals won in a tier (0..TracksPerTier).
int MedalsInTier(const CareerProgress& progress, int tier);
// Tier 0 is always open; another once MedalsToOpenTier medals of the tier
// before it are won.
bool TierOpen(const CareerProgress& progress, int tier);
// Takes a finished race's total and medal: true when the track's best time
// or medal improved.
bool TakeCareerRace(CareerProgress& progress, int track, int totalSteps, Medal medal);
