// The record beside a track: a record this build cannot read is set aside
// under a name that says why before a new one is stored, a record of another
// content of the track is set aside and taken back, nothing is ever moved
// over another file, and a lap replaces the record only when it is faster
// than the one stored now, read under the lock that other games take.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "game/race/track_record.h"
#include "platform/platform.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t ThisTrack = 0x1111222233334444ull, OtherTrack = 0x00000000abcdef01ull;

LapRecord Lap(size_t steps, uint64_t track = ThisTrack) {
  LapRecord r = {};
  r.trackHash = track;
  r.start.cellX = 16;
  r.start.cellY = 11;
  r.start.heading = 110.0f;
  r.endCellX = 16;
  r.endCellY = 11;
  r.inputs.assign(steps, DriveInput{1, 0, false});
  return r;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Resealed(std::vector<uint8_t> bytes) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i + 4 < bytes.size(); i++) h = (h ^ bytes[i]) * 16777619u;
  for (int i = 0; i < 4; i++) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(h >> (8 * i));
  return bytes;
}

size_t StoredSteps(const std::string& path) {
  LapRecord r;
  return ReadLapRecordFile(path.c_str(), r).empty() ? r.inputs.size() : 0;
}

bool Said(const std::vector<std::string>& said, const std::string& text) {
  return std::any_of(said.begin(), said.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

class TrackRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = MakeTestFolder("dash_track_record");
    path = (folder / "test.Map.best").string();
  }
  void TearDown() override { RemoveTestFolder(folder); }
  fs::path folder;
  std::string path;
};

}  // namespace

TEST_F(TrackRecord, UnreadableRecordIsSetAsideUnderItsReasonBeforeANewOneIsStored) {
  std::vector<uint8_t> good = EncodeLapRecord(Lap(900));
  std::vector<uint8_t> newer = good;
  newer[4] = 2;
  newer = Resealed(newer);
  std::vector<uint8_t> flippedVersion = good;
  flippedVersion[7] ^= 0x04;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
    const char* keptAs; // beside the record
  };
  const Case cases[] = {
      {"newer version", newer, "written by a newer version (2)", ".newer"},
      {"flipped version bit", flippedVersion, "checksum does not match", ".damaged"},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 5), "cut short or padded", ".damaged"},
      {"not a record", std::vector<uint8_t>(300, 'x'), "not a lap record", ".damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(path, c.bytes);
    LapRecord best;
    std::vector<std::string> said;
    EXPECT_FALSE(LoadTrackRecord(path, ThisTrack, best, said));
    EXPECT_TRUE(Said(said, path + " ignored: " + c.reason));
    EXPECT_EQ(ReadBytes(path), c.bytes) << "nothing is moved until a lap is stored";

    said.clear();
    EXPECT_EQ(StoreBestLap(path, Lap(1000), best, said), LapStored);
    EXPECT_EQ(StoredSteps(path), 1000u);
    std::string aside = path + c.keptAs;
    EXPECT_EQ(ReadBytes(aside), c.bytes);
    EXPECT_TRUE(Said(said, std::string("(") + c.reason + "); kept as " + aside));
    fs::remove(aside);
  }

  // A name taken already gets the next free number; nothing is moved over it.
  WriteBytes(path + ".damaged", {1, 2, 3});
  WriteBytes(path + ".damaged-2", {4, 5, 6});
  WriteBytes(path, flippedVersion);
  LapRecord best;
  std::vector<std::string> said;
  EXPECT_EQ(StoreBestLap(path, Lap(1000), best, said), LapStored);
  EXPECT_EQ(ReadBytes(path + ".damaged"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ReadBytes(path + ".damaged-2"), (std::vector<uint8_t>{4, 5, 6}));
  EXPECT_EQ(ReadBytes(path + ".damaged-3"), flippedVersion);
}

TEST_F(TrackRecord, RecordOfAnotherTrackIsSetAsideAndTakenBack) {
  const std::string other = path + ".00000000abcdef01", mine = path + ".1111222233334444";
  ASSERT_EQ(WriteLapRecordFile(path.c_str(), Lap(800, OtherTrack)), "");
  LapRecord best;
  std::vector<std::string> said;
  EXPECT_FALSE(LoadTrackRecord(path, ThisTrack, best, said));
  EXPECT_TRUE(Said(said, "kept as " + other));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(StoreBestLap(path, Lap(900), best, said), LapStored);

  // The other content again: each record goes back to its name.
  said.clear();
  ASSERT_TRUE(LoadTrackRecord(path, OtherTrack, best, said));
  EXPECT_EQ(best.inputs.size(), 800u);
  EXPECT_EQ(StoredSteps(mine), 900u);
  EXPECT_FALSE(fs::exists(other));
}

TEST_F(TrackRecord, RecordOfAnotherTrackThatCannotBeSetAsideIsNeverOverwritten) {
  const std::string other = path + ".00000000abcdef01";
  ASSERT_EQ(WriteLapRecordFile(path.c_str(), Lap(800, OtherTrack)), "");
  const std::vector<uint8_t> before = ReadBytes(path);
  fs::create_directory(other); // the name the record would be kept as
  LapRecord best;
  std::vector<std::string> said;
  EXPECT_FALSE(LoadTrackRecord(path, ThisTrack, best, said));
  EXPECT_FALSE(Said(said, "kept as")) << said.front();
  EXPECT_TRUE(Said(said, "stays in place (" + other + " exists already)"));

  said.clear();
  EXPECT_EQ(StoreBestLap(path, Lap(700), best, said), LapNotStored);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_TRUE(fs::is_directory(other));
  EXPECT_TRUE(Said(said, "no lap is stored over it"));
}

// A second game on the same track stored a lap after this race read the
// record: this race's lap replaces it only when faster, a tie keeps it.
TEST_F(TrackRecord, OnlyAFasterLapReplacesTheRecordStoredNow) {
  LapRecord best;
  std::vector<std::string> said;
  EXPECT_FALSE(LoadTrackRecord(path, ThisTrack, best, said)); // no record yet
  struct Case {
    size_t stored, lap;
    StoreOutcome outcome;
    size_t kept;
  };
  const Case cases[] = {
      {1000, 1200, RecordWasFaster, 1000},
      {1000, 1000, RecordWasFaster, 1000},
      {1000, 999, LapStored, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lap);
    LapRecord other;
    ASSERT_EQ(StoreBestLap(path, Lap(c.stored), other, said), LapStored); // the other game
    said.clear();
    EXPECT_EQ(StoreBestLap(path, Lap(c.lap), best, said), c.outcome);
    EXPECT_EQ(StoredSteps(path), c.kept);
    EXPECT_EQ(best.inputs.size(), c.kept) << "the race goes on against the record stored";
    fs::remove(path);
  }
}

TEST_F(TrackRecord, StoringWaitsForTheLockAnotherGameHolds) {
  ASSERT_EQ(WriteLapRecordFile(path.c_str(), Lap(1100)), "");
  // Another game holds the lock while it reads the record and stores its lap.
  intptr_t held = TakeFileLock((path + ".lock").c_str());
  ASSERT_NE(held, -1);
  std::atomic<bool> done{false};
  StoreOutcome outcome = LapNotStored;
  std::thread race([&] {
    LapRecord best;
    std::vector<std::string> said;
    outcome = StoreBestLap(path, Lap(1050), best, said);
    done = true;
  });
#ifndef _WIN32
  // Until this race's store waits on the lock (the kernel lists the waiter)
  // or has finished without it.
  struct stat info;
  ASSERT_EQ(stat((path + ".lock").c_str(), &info), 0);
  const std::string waiter = ":" + std::to_string(info.st_ino) + " ";
  auto waiting = [&] {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
      if (line.find("-> FLOCK") != std::string::npos && line.find(waiter) != std::string::npos) return true;
    return false;
  };
  while (!done && !waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(done) << "the lap was stored while another game held the lock";
#endif
  ASSERT_EQ(WriteLapRecordFile(path.c_str(), Lap(1000)), "");
  ReleaseFileLock(held);
  race.join();
  EXPECT_EQ(outcome, RecordWasFaster);
  EXPECT_EQ(StoredSteps(path), 1000u);
}
