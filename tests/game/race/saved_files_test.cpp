// Files that earlier builds saved, committed once and never regenerated: the
// standard track as the generator made it, a lap record with a distinct
// value in every field, and a real lap on that track as the game stored it.
// Each is read by today's code and every field is checked, so that a change
// to a format (its layout, its checksum, the track's content hash) that would
// make the players' saved tracks, records and replays unreadable fails here,
// not only against the code that writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "assets/assets.h"
#include "game/race/record_file.h"
#include "tests/support/test_files.h"
#include "track/track.h"

namespace {

const std::string Fixtures = FIXTURES;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The content hash of the committed standard track, as records store it.
constexpr uint64_t StandardTrackHash = 0xe8d15c9c2899b1cbull;

}  // namespace

TEST(SavedFiles, TrackFileReadsAsSavedAndWritesBackTheSameBytes) {
  const std::string path = Fixtures + "/standard_track.map";
  InitTrackMap();
  LoadTrackMap(path.c_str());
  EXPECT_EQ(TrackContentHash(), StandardTrackHash);
  // How many cells hold each surface, and the start cell's tile.
  std::map<int, int> surfaces;
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) surfaces[TrackMap(x, y, FieldSurface)]++;
  const std::map<int, int> expected = {{0, 432}, {1, 584}, {2, 48}, {3, 1}, {4, 3}, {5, 2}, {11, 1531}};
  EXPECT_EQ(surfaces, expected);
  EXPECT_EQ(TrackMap(StartCellX, StartCellY, FieldTile), 13);
  EXPECT_EQ(TrackMap(StartCellX, StartCellY, FieldSurface), 0);

  std::filesystem::path folder = MakeTestFolder("dash_saved");
  std::string again = (folder / "again.map").string();
  ASSERT_TRUE(SaveTrackMap(again.c_str()));
  EXPECT_EQ(ReadBytes(again), ReadBytes(path));
  RemoveTestFolder(folder);
}

TEST(SavedFiles, LapRecordReadsEveryField) {
  LapRecord r;
  ASSERT_EQ(ReadLapRecordFile((Fixtures + "/record.best").c_str(), r), "");
  EXPECT_EQ(r.trackHash, 0x8877665544332211ull);
  EXPECT_EQ(r.carModel, Oldtimer);
  const CarState& s = r.start;
  EXPECT_EQ(s.carModel, Oldtimer);
  EXPECT_EQ(s.cellX, 16);
  EXPECT_EQ(s.cellY, 11);
  const float start[] = {s.offsetX,   s.offsetY,   s.heading,      s.speed,       s.velocityX, s.velocityY,
                         s.steerRate, s.driftDivisor, s.surfaceGrip, s.wheelAngle, s.wheelSpin};
  const float startExpected[] = {-1.5f, 0.25f, 110.0f, 0.375f, -0.125f, 0.0625f, 0.38f, 12.5f, 0.6f, -3.5f, 240.0f};
  for (int i = 0; i < 11; i++) EXPECT_EQ(start[i], startExpected[i]) << "start value " << i;
  EXPECT_EQ(r.endCellX, 17);
  EXPECT_EQ(r.endCellY, 10);
  EXPECT_EQ(r.endOffsetX, 1.75f);
  EXPECT_EQ(r.endOffsetY, -0.5f);
  EXPECT_EQ(r.endHeading, 110.75f);
  // Stored key bits 0, 1, 1, 5, 5, 9, 17, 25, 2, 6, 10, 31, 16, 4, 8, 3: Up
  // beats Down and Left beats Right when both were held.
  const std::vector<DriveInput> inputs = {
      {0, 0, false},  {1, 0, false},  {1, 0, false},  {1, -1, false}, {1, -1, false}, {1, 1, false},
      {1, 0, true},   {1, 1, true},   {-1, 0, false}, {-1, -1, false}, {-1, 1, false}, {1, -1, true},
      {0, 0, true},   {0, -1, false}, {0, 1, false},  {1, 0, false}};
  EXPECT_EQ(r.inputs, inputs);
  // Written again, the header is the same byte for byte.
  std::vector<uint8_t> again = EncodeLapRecord(r), saved = ReadBytes(Fixtures + "/record.best");
  ASSERT_EQ(again.size(), saved.size());
  EXPECT_TRUE(std::equal(again.begin(), again.begin() + LapRecordHeaderBytes, saved.begin()));
}

TEST(SavedFiles, StoredLapOfTheStandardTrackDrivesToWhereItEnded) {
  InitTrackMap();
  LoadTrackMap((Fixtures + "/standard_track.map").c_str());
  LapRecord r;
  ASSERT_EQ(ReadTrackRecord((Fixtures + "/standard_lap.lap").c_str(), StandardTrackHash, r), "");
  EXPECT_EQ(r.carModel, Hearse);
  const CarState& s = r.start;
  EXPECT_EQ(s.cellX, 16);
  EXPECT_EQ(s.cellY, 11);
  const float start[] = {s.offsetX,   s.offsetY,   s.heading,      s.speed,       s.velocityX, s.velocityY,
                         s.steerRate, s.driftDivisor, s.surfaceGrip, s.wheelAngle, s.wheelSpin};
  const float startExpected[] = {-0x1.e51d4cp+0f, -0x1.f90bb6p-1f, 0x1.d076cap+6f, 0x1.99999ap-2f,
                                 -0x1.966c06p-2f, 0x1.95b0b4p-5f,  0x1.851eb8p-2f, 0x1.eaaaa8p+2f,
                                 0x1.333334p-1f,  -0x1.236364p+1f, 0.0f};
  for (int i = 0; i < 11; i++) EXPECT_EQ(start[i], startExpected[i]) << "start value " << i;
  // 16.42 s of the demo's driver: how often each key state was held.
  ASSERT_EQ(r.inputs.size(), 1314u);
  std::map<int, int> held; // by the key bits that store each input
  for (const DriveInput& input : r.inputs) held[EncodeDriveInput(input)]++;
  const std::map<int, int> heldExpected = {{0, 1}, {1, 1011}, {5, 65}, {8, 20}, {9, 217}};
  EXPECT_EQ(held, heldExpected);
  EXPECT_EQ(EncodeLapRecord(r), ReadBytes(Fixtures + "/standard_lap.lap"));

  CarState car = r.start;
  for (const DriveInput& input : r.inputs) UpdateCar(car, input, TrackMapBlock);
  EXPECT_EQ(car.cellX, r.endCellX);
  EXPECT_EQ(car.cellY, r.endCellY);
  EXPECT_EQ(car.offsetX, r.endOffsetX);
  EXPECT_EQ(car.offsetY, r.endOffsetY);
  EXPECT_EQ(car.heading, r.endHeading);
  EXPECT_EQ(r.endCellX, 16);
  EXPECT_EQ(r.endCellY, 11);
  EXPECT_EQ(r.endOffsetX, -1.92709112f);
  EXPECT_EQ(r.endOffsetY, -0.822531402f);
  EXPECT_EQ(r.endHeading, 122.420197f);
}
