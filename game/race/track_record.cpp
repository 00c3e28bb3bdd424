// track_record.cpp - the best lap record beside a track, read and replaced
// under a lock so that games racing on one track at once keep the fastest lap.
#include "game/race/track_record.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Held while it lasts. A lock that cannot be had (a folder where nothing may
// be created) does not stop the game: the record is then read and replaced
// without one, as it would be by a single game.
struct RecordLock {
  explicit RecordLock(const std::string& record) : handle(TakeFileLock((record + ".lock").c_str())) {}
  ~RecordLock() { ReleaseFileLock(handle); }
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;
  intptr_t handle;
};

std::string HashText(uint64_t hash) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

std::string Seconds(size_t steps) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(steps) / 80.0);
  return text;
}

bool Taken(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Renames from to `to`, which must not exist. "" when done, otherwise why not.
std::string MoveAside(const std::string& from, const std::string& to) {
  if (Taken(to)) return to + " exists already";
  std::error_code error;
  fs::rename(from, to, error);
  if (error) return "it cannot be renamed to " + to + ": " + error.message();
  return "";
}

// A record made on another content of the track goes to the name with its
// hash, from where it is taken back when that content is raced again.
std::string SetAsideOtherTrack(const std::string& path, uint64_t otherHash, std::vector<std::string>& said) {
  std::string aside = path + "." + HashText(otherHash);
  std::string problem = MoveAside(path, aside);
  if (problem.empty())
    said.push_back(path + " was made on another version of the track; kept as " + aside);
  else
    said.push_back(path + " was made on another version of the track and stays in place (" + problem +
                   "); no lap is stored over it");
  return problem;
}

// A record this build cannot read goes to a name that says why.
std::string SetAsideUnreadable(const std::string& path, const std::string& reason, std::vector<std::string>& said) {
  bool newer = reason.rfind("written by a newer version", 0) == 0;
  std::string stem = path + (newer ? ".newer" : ".damaged");
  std::string aside = stem;
  for (int n = 2; Taken(aside) && n <= 100; n++) aside = stem + "-" + std::to_string(n);
  std::string problem = MoveAside(path, aside);
  if (problem.empty())
    said.push_back(path + " could not be read (" + reason + "); kept as " + aside);
  else
    said.push_back(path + " could not be read (" + reason + ") and stays in place (" + problem +
                   "); no lap is stored over it");
  return problem;
}

}  // namespace

bool LoadTrackRecord(const std::string& path, uint64_t trackHash, LapRecord& best, std::vector<std::string>& said) {
  // A record is replaced by a rename, so it reads whole without the lock;
  // the lock is taken only to move records, and the record read again under it.
  std::string problem = ReadTrackRecord(path.c_str(), trackHash, best);
  if (problem == "made on another track") {
    RecordLock lock(path);
    problem = ReadTrackRecord(path.c_str(), trackHash, best);
    if (problem == "made on another track") {
      if (!SetAsideOtherTrack(path, best.trackHash, said).empty()) return false;
      std::string mine = path + "." + HashText(trackHash);
      if (!Taken(mine) || !MoveAside(mine, path).empty()) return false;
      problem = ReadTrackRecord(path.c_str(), trackHash, best);
    }
  }
  if (problem.empty()) return true;
  if (problem != "missing") said.push_back(path + " ignored: " + problem);
  return false;
}

StoreOutcome StoreBestLap(const std::string& path, const LapRecord& lap, LapRecord& best,
                          std::vector<std::string>& said) {
  RecordLock lock(path);
  // Another game may have stored a record since this race read it.
  LapRecord stored;
  std::string problem = ReadLapRecordFile(path.c_str(), stored);
  if (problem.empty() && stored.trackHash == lap.trackHash) {
    if (stored.inputs.size() <= lap.inputs.size()) {
      best = stored;
      said.push_back("a lap as fast or faster (" + Seconds(stored.inputs.size()) + ") was stored in " + path +
                     " meanwhile; it stays the record");
      return RecordWasFaster;
    }
  } else if (problem.empty()) {
    if (!SetAsideOtherTrack(path, stored.trackHash, said).empty()) return LapNotStored;
  } else if (problem.rfind("cannot be opened", 0) == 0) {
    // What cannot be read cannot be judged: it stays as it is.
    said.push_back("the best lap was not stored: " + path + " " + problem);
    return LapNotStored;
  } else if (problem != "missing") {
    if (!SetAsideUnreadable(path, problem, said).empty()) return LapNotStored;
  }
  problem = WriteLapRecordFile(path.c_str(), lap);
  if (!problem.empty()) {
    said.push_back("the best lap was not stored: " + problem);
    return LapNotStored;
  }
  best = lap;
  return LapStored;
}
