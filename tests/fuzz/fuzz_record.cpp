// fuzz_record.cpp - a lap record file from the input read as the game reads
// the track's best lap (ReadTrackRecord). A file the reader accepts must
// encode back to the same bytes (each step's keys as the input they ask for
// stores them) and its lap must drive through the real car
// model on the grid without a crash; any other file must be refused with a
// reason. The grid is the all-zero track plus a reset ring, so that the
// model's every surface is reached from fuzzed start cells.
//
// Input: the record file itself.
#include <vector>

#include "fuzz_common.h"
#include "game/car/car_model.h"
#include "game/race/record_file.h"
#include "track/track.h"

namespace {

std::string RecordPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitTrackMap();
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++) TrackMap(x, y, FieldSurface) = (x * 7 + y * 3) % 13;
  RecordPath = ScratchPath("lap.best");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratch(RecordPath, data, size);
  LapRecord record;
  std::string problem = ReadLapRecordFile(RecordPath.c_str(), record);
  if (!problem.empty()) {
    if (problem == "missing") std::abort();
    return 0;
  }
  // Written again, the header is the same and each step holds the keys that
  // ask for the input its keys asked for (Up and Down both held store as Up).
  std::vector<uint8_t> again = EncodeLapRecord(record);
  bool same = again.size() == size && std::memcmp(again.data(), data, LapRecordHeaderBytes) == 0;
  for (size_t i = LapRecordHeaderBytes; same && i + 4 < size; i++)
    same = again[i] == EncodeDriveInput(DecodeDriveInput(data[i]));
  if (!same) {
    std::fprintf(stderr, "fuzz: an accepted record does not encode back to its bytes\n");
    std::abort();
  }
  CarState car = record.start;
  for (const DriveInput& input : record.inputs) UpdateCar(car, input, TrackMapBlock);
  if (car.cellX < 0 || car.cellX > 50 || car.cellY < 0 || car.cellY > 50) std::abort();
  return 0;
}
