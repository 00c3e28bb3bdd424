// record_file.h - a recorded lap: the car's state where the lap began, the
// driver's input in every race step of it and where it ended, tied to the
// content of one track. The same file serves as the track's best-lap record
// (beside the track, "maps/test.Map.best") and as a saved replay
// ("replays/*.lap"). Pure data and files: no display, no sound.
//
// File layout, every number little-endian:
//   0   4  magic "DLAP"
//   4   4  format version (LapRecordVersion); a newer one is refused
//   8   8  content hash of the track the lap was driven on (TrackContentHash)
//   16  4  lap length N in race steps of 12.5 ms, 1..MaxLapRecordSteps
//   20  4  car model shown (0..2; the physics is the same for all)
//   24 52  start state: cellX, cellY (int32); offsetX, offsetY, heading, speed,
//          velocityX, velocityY, steerRate, driftDivisor, surfaceGrip,
//          wheelAngle, wheelSpin (float32 bit patterns)
//   76 20  end state after the last step: cellX, cellY (int32); offsetX,
//          offsetY, heading (float32)
//   96  N  the inputs as the keys that ask for them, one byte per step: bit 0
//          Up, 1 Down, 2 Left, 3 Right, 4 Left Ctrl; the other bits are 0
//   96+N 4 FNV-1a 32-bit checksum of all the bytes before it
// The file is exactly 100 + N bytes long. Every version ends in that checksum
// and keeps the magic and the version where they are, so that a file of a
// newer version is told from a damaged one. Every float of the start and end
// states is finite and at most MaxLapRecordValue in size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/car/car_model.h"

constexpr uint32_t LapRecordVersion = 1;
constexpr int MaxLapRecordSteps = 80 * 60 * 30; // half an hour of race steps
constexpr size_t LapRecordHeaderBytes = 96;
// Larger than any state a car reaches in days of driving (the heading is
// never wrapped and grows by under a radian a step), small enough that the
// heading in degrees fits an int.
constexpr float MaxLapRecordValue = 1e7f;

// A step's driver input as the file stores it: the keys that ask for it,
// one bit each.
enum DriveKeyBits : uint8_t {
  DriveUp = 1,
  DriveDown = 2,
  DriveLeft = 4,
  DriveRight = 8,
  DriveHandbrake = 16,
  DriveAllKeys = 31,
};
// The input a step's stored key bits ask for (Up beats Down, Left beats
// Right), and the bits that store an input.
inline DriveInput DecodeDriveInput(uint8_t keys) {
  DriveInput input;
  input.throttle = (keys & DriveUp) ? 1 : ((keys & DriveDown) ? -1 : 0);
  input.steer = (keys & DriveLeft) ? -1 : ((keys & DriveRight) ? 1 : 0);
  input.handbrake = (keys & DriveHandbrake) != 0;
  return input;
}
inline uint8_t EncodeDriveInput(const DriveInput& input) {
  uint8_t keys = input.throttle > 0 ? DriveUp : (input.throttle < 0 ? DriveDown : 0);
  keys |= input.steer < 0 ? DriveLeft : (input.steer > 0 ? DriveRight : 0);
  if (input.handbrake) keys |= DriveHandbrake;
  return keys;
}

struct LapRecord {
  uint64_t trackHash;
  int carModel;
  CarState start;          // the fields that the car model reads
  int endCellX, endCellY;  // where the lap ended
  float endOffsetX, endOffsetY, endHeading;
  std::vector<DriveInput> inputs; // one per step
};

// The FNV-1a 32-bit checksum the record files end with (the career's
// progress file ends with one too).
uint32_t FileChecksum(const uint8_t* data, size_t size);

// FNV-1a 64-bit hash of the current grid in its ".map" file byte order.
uint64_t TrackContentHash();

std::vector<uint8_t> EncodeLapRecord(const LapRecord& record);
// Decodes a record; returns "" on success, otherwise what is wrong with it
// (out is then unspecified). Never reads outside data[0..size).
std::string DecodeLapRecord(const uint8_t* data, size_t size, LapRecord& out);

// Reads a record file. Returns "" on success, "missing" when there is no
// file, otherwise what is wrong with it.
std::string ReadLapRecordFile(const char* path, LapRecord& out);
// Reads the record of the track whose content hash is trackHash: as
// ReadLapRecordFile, and "made on another track" when the hash differs.
std::string ReadTrackRecord(const char* path, uint64_t trackHash, LapRecord& out);
// Writes a record file atomically: a temporary file beside it, flushed and
// renamed over the old one, so a crash leaves the old record or the new one.
// A record that would not read back (DecodeLapRecord) is not written.
// Returns "" on success, otherwise what failed (the old file is then kept).
std::string WriteLapRecordFile(const char* path, const LapRecord& record);
