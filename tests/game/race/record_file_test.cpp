// The lap record file: a round trip through the file bit for bit, and every
// kind of bad file refused with its reason (another track, cut short, padded,
// garbage, a newer version, a flipped byte), the old file kept on a failed write.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "assets/assets.h"
#include "game/race/record_file.h"
#include "tests/support/test_files.h"
#include "track/track.h"

namespace {

LapRecord SampleRecord() {
  LapRecord r = {};
  r.trackHash = 0x0123456789ABCDEFull;
  r.carModel = Racer;
  r.start.cellX = 16;
  r.start.cellY = 11;
  r.start.offsetX = -1.25e-7f;
  r.start.offsetY = 1.9999999f;
  r.start.heading = 110.0f;
  r.start.speed = 0.4f;
  r.start.velocityX = -0.3f;
  r.start.velocityY = 0.0123f;
  r.start.steerRate = 0.38f;
  r.start.driftDivisor = 33.3f;
  r.start.surfaceGrip = 0.015f;
  r.start.wheelAngle = -23.9f;
  r.start.wheelSpin = -1e6f;
  r.endCellX = 15;
  r.endCellY = 12;
  r.endOffsetX = 0.5f;
  r.endOffsetY = -0.75f;
  r.endHeading = 116.28f;
  // Every input a step can hold, over and over.
  for (int i = 0; i < 500; i++) r.inputs.push_back(DriveInput{i % 3 - 1, i / 3 % 3 - 1, i / 9 % 2 == 1});
  return r;
}

// The record's bytes with its checksum made right again after a change.
void Reseal(std::vector<uint8_t>& bytes) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i + 4 < bytes.size(); i++) h = (h ^ bytes[i]) * 16777619u;
  for (int k = 0; k < 4; k++) bytes[bytes.size() - 4 + k] = static_cast<uint8_t>(h >> (8 * k));
}
std::vector<uint8_t> Resealed(std::vector<uint8_t> bytes) {
  Reseal(bytes);
  return bytes;
}

class RecordFile : public ::testing::Test {
 protected:
  void SetUp() override { folder = MakeTestFolder("dash_record"); }
  void TearDown() override { RemoveTestFolder(folder); }
  std::string TempPath(const char* name) const { return (folder / name).string(); }
  std::filesystem::path folder;
};

}  // namespace

TEST_F(RecordFile, RoundTripKeepsEveryBit) {
  LapRecord r = SampleRecord(), back;
  std::string path = TempPath("round.best");
  ASSERT_EQ(WriteLapRecordFile(path.c_str(), r), "");
  ASSERT_EQ(ReadTrackRecord(path.c_str(), r.trackHash, back), "");
  EXPECT_EQ(std::filesystem::file_size(path), LapRecordHeaderBytes + r.inputs.size() + 4);
  EXPECT_EQ(EncodeLapRecord(back), EncodeLapRecord(r));
  EXPECT_EQ(back.inputs, r.inputs);
  EXPECT_EQ(back.start.wheelSpin, -1e6f);
  EXPECT_EQ(back.endHeading, 116.28f);
  EXPECT_EQ(ReadTrackRecord(path.c_str(), r.trackHash + 1, back), "made on another track");
  std::remove(path.c_str());
  EXPECT_EQ(ReadLapRecordFile(path.c_str(), back), "missing");
}

// Each step is one byte of key bits (Up 1, Down 2, Left 4, Right 8, Left Ctrl
// 16), as the files stored so far hold them: a lap of every byte reads back
// as the input the race drove with those keys held (Up beating Down, Left
// beating Right), and an input is stored as the keys that ask for it.
TEST(RecordKeys, StoredKeyBitsAreTheInputsTheyAskFor) {
  LapRecord r = SampleRecord();
  std::vector<uint8_t> bytes = EncodeLapRecord(r);
  for (int k = 0; k < 32; k++) bytes[LapRecordHeaderBytes + k] = static_cast<uint8_t>(k);
  Reseal(bytes);
  LapRecord back;
  ASSERT_EQ(DecodeLapRecord(bytes.data(), bytes.size(), back), "");
  for (int k = 0; k < 32; k++) {
    int throttle = (k & 1) ? 1 : ((k & 2) ? -1 : 0), steer = (k & 4) ? -1 : ((k & 8) ? 1 : 0);
    EXPECT_EQ(back.inputs[k], (DriveInput{throttle, steer, (k & 16) != 0})) << "keys " << k;
  }
  const struct { DriveInput input; uint8_t stored; } cases[] = {
      {{0, 0, false}, 0},  {{1, 0, false}, 1},  {{-1, 0, false}, 2}, {{0, -1, false}, 4},
      {{0, 1, false}, 8},  {{0, 0, true}, 16},  {{1, -1, true}, 21}, {{-1, 1, false}, 10},
  };
  for (const auto& c : cases) {
    r.inputs.assign(1, c.input);
    EXPECT_EQ(EncodeLapRecord(r)[LapRecordHeaderBytes], c.stored) << int(c.stored);
  }
}

TEST_F(RecordFile, BadFilesAreRefusedWithTheirReason) {
  const std::vector<uint8_t> good = EncodeLapRecord(SampleRecord());
  LapRecord out;
  ASSERT_EQ(DecodeLapRecord(good.data(), good.size(), out), "");
  struct Case { const char* name; std::vector<uint8_t> bytes; const char* reason; };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "not a lap record"});
  cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.end() - 7), "cut short or padded"});
  cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 100), "cut short or padded"});
  std::vector<uint8_t> padded = good;
  padded.push_back(0);
  cases.push_back({"padded", padded, "cut short or padded"});
  cases.push_back({"padded, sealed", Resealed(padded), "cut short or padded"});
  cases.push_back({"garbage", std::vector<uint8_t>(700, 0xA5), "not a lap record"});
  std::vector<uint8_t> version = good;
  version[4] = 2;
  cases.push_back({"newer version", Resealed(version), "written by a newer version (2)"});
  version[4] = 0;
  cases.push_back({"version 0", Resealed(version), "unknown version 0"});
  // One bit of the version field flipped (1 reads as 67108865): damage.
  version = good;
  version[7] ^= 0x04;
  cases.push_back({"flipped version bit", version, "checksum does not match"});
  std::vector<uint8_t> flipped = good;
  flipped[300] ^= 0x10;
  cases.push_back({"flipped key byte", flipped, "checksum does not match"});
  std::vector<uint8_t> huge = good;
  huge[18] = 0x7F; // lap length far beyond half an hour
  cases.push_back({"huge length", huge, "checksum does not match"});
  cases.push_back({"huge length, sealed", Resealed(huge), "bad lap length"});
  std::vector<uint8_t> key = good;
  key[LapRecordHeaderBytes + 3] = 0x40;
  cases.push_back({"key bit 6, sealed", Resealed(key), "bad key state"});
  for (const Case& c : cases)
    EXPECT_EQ(DecodeLapRecord(c.bytes.data(), c.bytes.size(), out), c.reason) << c.name;
}

// Well-formed files with values the game cannot use: each is refused before
// the race turns it into a car, and such a record is never written.
TEST_F(RecordFile, ValuesTheGameCannotUseAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case { const char* name; void (*spoil)(LapRecord&, float, float); const char* reason; };
  const Case cases[] = {
      {"end cell 51", [](LapRecord& r, float, float) { r.endCellX = 51; }, "cell outside the grid"},
      {"start cell -1", [](LapRecord& r, float, float) { r.start.cellY = -1; }, "cell outside the grid"},
      {"car model 3", [](LapRecord& r, float, float) { r.carModel = 3; }, "bad car model"},
      {"NaN heading", [](LapRecord& r, float n, float) { r.start.heading = n; }, "start heading not a number"},
      {"heading 1e30", [](LapRecord& r, float, float) { r.start.heading = 1e30f; }, "start heading out of range"},
      {"heading -1e8", [](LapRecord& r, float, float) { r.start.heading = -1e8f; }, "start heading out of range"},
      {"infinite speed", [](LapRecord& r, float, float i) { r.start.speed = i; }, "start speed not a number"},
      {"NaN offset", [](LapRecord& r, float n, float) { r.start.offsetY = n; }, "start offset not a number"},
      {"velocity -inf", [](LapRecord& r, float, float i) { r.start.velocityX = -i; }, "start velocity not a number"},
      {"grip 1e9", [](LapRecord& r, float, float) { r.start.surfaceGrip = 1e9f; }, "start grip out of range"},
      {"wheel spin 2e7", [](LapRecord& r, float, float) { r.start.wheelSpin = 2e7f; }, "start wheel spin out of range"},
      {"NaN end offset", [](LapRecord& r, float n, float) { r.endOffsetX = n; }, "end offset not a number"},
      {"end heading -inf", [](LapRecord& r, float, float i) { r.endHeading = -i; }, "end heading not a number"},
  };
  LapRecord out;
  for (const Case& c : cases) {
    LapRecord bad = SampleRecord();
    c.spoil(bad, nan, inf);
    std::vector<uint8_t> b = EncodeLapRecord(bad);
    EXPECT_EQ(DecodeLapRecord(b.data(), b.size(), out), c.reason) << c.name;
    std::string path = TempPath("spoilt.lap");
    EXPECT_EQ(WriteLapRecordFile(path.c_str(), bad), "cannot write " + path + ": " + c.reason) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
  }
  // The largest values still allowed.
  LapRecord edge = SampleRecord();
  edge.start.heading = -MaxLapRecordValue;
  edge.start.wheelSpin = MaxLapRecordValue;
  edge.endHeading = MaxLapRecordValue;
  std::vector<uint8_t> b = EncodeLapRecord(edge);
  EXPECT_EQ(DecodeLapRecord(b.data(), b.size(), out), "");
}

#ifndef _WIN32
namespace {

// A failed write into a read-only folder: the old record and nothing else
// is left. 0 when all holds, otherwise a bit mask of what did not.
int WriteIntoReadOnlyFolder(const std::string& dir) {
  std::string path = dir + "/track.best";
  LapRecord r = SampleRecord(), back;
  if (WriteLapRecordFile(path.c_str(), r) != "") return 1;
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  LapRecord other = r;
  other.inputs.resize(10);
  std::string problem = WriteLapRecordFile(path.c_str(), other);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  int wrong = 0;
  if (problem.empty()) wrong |= 2;
  if (ReadLapRecordFile(path.c_str(), back) != "" || back.inputs.size() != r.inputs.size()) wrong |= 4;
  if (std::distance(std::filesystem::directory_iterator(dir), {}) != 1) wrong |= 8; // no temporary left
  return wrong;
}

}  // namespace
#endif

TEST_F(RecordFile, FailedWriteKeepsTheOldRecord) {
  std::string dir = TempPath("dir");
  std::filesystem::create_directories(dir);
#ifdef _WIN32
  // Windows lets anyone write into a read-only folder: the record held open
  // by another program stands in for what cannot be replaced.
  std::string path = dir + "/track.best";
  LapRecord r = SampleRecord(), back;
  ASSERT_EQ(WriteLapRecordFile(path.c_str(), r), "");
  LapRecord other = r;
  other.inputs.resize(10);
  std::string problem;
  {
    FileHeldOpen held(path);
    ASSERT_TRUE(held.Held());
    problem = WriteLapRecordFile(path.c_str(), other);
  }
  EXPECT_NE(problem, "");
  ASSERT_EQ(ReadLapRecordFile(path.c_str(), back), "");
  EXPECT_EQ(back.inputs.size(), r.inputs.size());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1); // no temporary left
#else
  // Root writes into a read-only folder: the checks then run as an ordinary
  // user in a child process.
  EXPECT_EQ(RunAsOrdinaryUser(folder, [&] { return WriteIntoReadOnlyFolder(dir); }), 0)
      << "bit mask of the checks that failed";
#endif
}

TEST_F(RecordFile, TrackHashFollowsEveryField) {
  InitTrackMap();
  uint64_t empty = TrackContentHash();
  TrackMap(50, 50, 9) = 1; // a reserved field of the last cell
  EXPECT_NE(TrackContentHash(), empty);
  TrackMap(50, 50, 9) = 0;
  EXPECT_EQ(TrackContentHash(), empty);
}
