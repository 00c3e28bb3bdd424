// record_file.cpp - encoding, decoding and atomic writing of lap records.
// Every count and size read from a file is checked before it is used.
#include "game/race/record_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "assets/assets.h"
#include "platform/platform.h"
#include "track/track.h"

namespace {

// Both directions share these four bytes: the encoder starts every record with them, and the
// decoder turns away data that begins otherwise before it looks at any field.
constexpr uint8_t Magic[4] = {'D', 'L', 'A', 'P'};

// 32-bit FNV-1a: the byte is mixed in before the multiplication, and the product wraps modulo
// 2^32. Stored checksums depend on this order and on both constants.
uint32_t Fnv32(const uint8_t* data, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; i++) h = (h ^ data[i]) * 16777619u;
  return h;
}

// Writes the low byte first whatever the machine's byte order, so 0x01020304 becomes 04 03 02 01.
// Get32 must mirror it.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies the bit pattern instead of converting the number, so a float comes back from GetFloat
// exactly as it was and no rounding creeps into a replay's start.
void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  Put32(out, bits);
}
// Each byte is widened before its shift; a bare uint8_t would become a signed int, and a high top
// byte shifted by 24 would run into the sign bit.
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
int32_t GetInt(const uint8_t* p) {
  uint32_t u = Get32(p);
  int32_t v;
  std::memcpy(&v, &u, 4);
  return v;
}
float GetFloat(const uint8_t* p) {
  uint32_t bits = Get32(p);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// Both ends count: 0 and 50 pass, -1 and 51 do not.
bool CellInGrid(int32_t v) { return v >= 0 && v <= 50; }

}  // namespace

// 64-bit FNV-1a over every field of every cell, low byte first. The order of the loops is part of
// the result: changing it, or the fields covered, makes records already stored read as made on
// another track.
uint64_t TrackContentHash() {
  uint64_t h = 14695981039346656037ull;
  for (int y = 0; y < MapSize; y++)
    for (int x = 0; x < MapSize; x++)
      for (int f = 0; f < MapFields; f++) {
        uint32_t v = static_cast<uint32_t>(TrackMap(x, y, f));
        for (int i = 0; i < 4; i++) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
      }
  return h;
}

// Layout by byte offset: magic 0, version 4, track hash 8, step count 16, car model 20, start cell
// 24, eleven start floats 32, end cell 76, three end floats 84, then one byte per step from 96 and
// the checksum last. DecodeLapRecord reads by these fixed offsets, so both change together.
std::vector<uint8_t> EncodeLapRecord(const LapRecord& r) {
  std::vector<uint8_t> out(Magic, Magic + 4);
  Put32(out, LapRecordVersion);
  Put32(out, static_cast<uint32_t>(r.trackHash));
  Put32(out, static_cast<uint32_t>(r.trackHash >> 32));
  Put32(out, static_cast<uint32_t>(r.inputs.size()));
  Put32(out, static_cast<uint32_t>(r.carModel));
  const CarState& s = r.start;
  Put32(out, static_cast<uint32_t>(s.cellX));
  Put32(out, static_cast<uint32_t>(s.cellY));
  for (float f : {s.offsetX, s.offsetY, s.heading, s.speed, s.velocityX, s.velocityY, s.steerRate, s.driftDivisor,
                  s.surfaceGrip, s.wheelAngle, s.wheelSpin})
    PutFloat(out, f);
  Put32(out, static_cast<uint32_t>(r.endCellX));
  Put32(out, static_cast<uint32_t>(r.endCellY));
  PutFloat(out, r.endOffsetX);
  PutFloat(out, r.endOffsetY);
  PutFloat(out, r.endHeading);
  for (const DriveInput& input : r.inputs) out.push_back(EncodeDriveInput(input));
  // Covers everything written so far, header included, but not its own four bytes.
  Put32(out, Fnv32(out.data(), out.size()));
  return out;
}

// Returns an empty string on success, otherwise the reason. A failure past the version and length
// checks leaves r partly filled, so callers must look at the result before using it.
std::string DecodeLapRecord(const uint8_t* d, size_t size, LapRecord& r) {
  if (size < LapRecordHeaderBytes + 4 || std::memcmp(d, Magic, 4) != 0) return "not a lap record";
  // The checksum comes first: a flipped bit anywhere, the version too, reads
  // as damage, and only an intact file speaks for its version.
  uint32_t version = Get32(d + 4);
  uint32_t steps = Get32(d + 16);
  bool lengthFits = size == LapRecordHeaderBytes + steps + 4;
  if (Fnv32(d, size - 4) != Get32(d + size - 4)) {
    // Only picks the message. With a believable step count, a file that lost its last 10 bytes is
    // called cut short; one with the right length but a changed byte is a checksum mismatch.
    bool knownLength = steps >= 1 && steps <= static_cast<uint32_t>(MaxLapRecordSteps);
    return version == LapRecordVersion && knownLength && !lengthFits ? "cut short or padded"
                                                                      : "checksum does not match";
  }
  if (version > LapRecordVersion) return "written by a newer version (" + std::to_string(version) + ")";
  if (version != LapRecordVersion) return "unknown version " + std::to_string(version);
  if (steps < 1 || steps > static_cast<uint32_t>(MaxLapRecordSteps)) return "bad lap length";
  if (!lengthFits) return "cut short or padded";
  r = LapRecord{};
  r.trackHash = static_cast<uint64_t>(Get32(d + 8)) | static_cast<uint64_t>(Get32(d + 12)) << 32;
  r.carModel = GetInt(d + 20);
  if (r.carModel < 0 || r.carModel >= CarModelCount) return "bad car model";
  CarState& s = r.start;
  s.cellX = GetInt(d + 24);
  s.cellY = GetInt(d + 28);
  struct Value {
    float* field;
    const char* name;
  };
  // The order matters: the first eleven follow the encoder's start floats, the last three its end
  // floats. The names serve the error messages.
  const Value values[] = {{&s.offsetX, "start offset"},       {&s.offsetY, "start offset"},
                          {&s.heading, "start heading"},      {&s.speed, "start speed"},
                          {&s.velocityX, "start velocity"},   {&s.velocityY, "start velocity"},
                          {&s.steerRate, "start steering"},   {&s.driftDivisor, "start drift"},
                          {&s.surfaceGrip, "start grip"},     {&s.wheelAngle, "start wheel angle"},
                          {&s.wheelSpin, "start wheel spin"}, {&r.endOffsetX, "end offset"},
                          {&r.endOffsetY, "end offset"},      {&r.endHeading, "end heading"}};
  // Offsets 32 to 75; the end cell lies between these and the end floats, hence two loops.
  for (int i = 0; i < 11; i++) *values[i].field = GetFloat(d + 32 + 4 * i);
  s.carModel = r.carModel;
  r.endCellX = GetInt(d + 76);
  r.endCellY = GetInt(d + 80);
  for (int i = 0; i < 3; i++) *values[11 + i].field = GetFloat(d + 84 + 4 * i);
  if (!CellInGrid(s.cellX) || !CellInGrid(s.cellY) || !CellInGrid(r.endCellX) || !CellInGrid(r.endCellY))
    return "cell outside the grid";
  for (const Value& v : values) {
    // Must precede the range test, since a NaN compares false with any limit and would pass it.
    if (!std::isfinite(*v.field)) return std::string(v.name) + " not a number";
    if (std::fabs(*v.field) > MaxLapRecordValue) return std::string(v.name) + " out of range";
  }
  const uint8_t* keys = d + LapRecordHeaderBytes;
  r.inputs.resize(steps);
  for (size_t i = 0; i < r.inputs.size(); i++) {
    // A bit outside the known keys is refused, not dropped.
    if (keys[i] & ~DriveAllKeys) return "bad key state";
    r.inputs[i] = DecodeDriveInput(keys[i]);
  }
  return "";
}

std::string ReadLapRecordFile(const char* path, LapRecord& out) {
  // Larger than the longest record: read one byte more to notice padding.
  const size_t limit = LapRecordHeaderBytes + MaxLapRecordSteps + 5;
  std::vector<uint8_t> data;
  int error = ReadWholeFile(path, limit, data, ReadPrefix);
  if (error == ENOENT) return "missing";
  if (error != 0) return std::string("cannot be opened: ") + std::strerror(error);
  // An empty file is caught by the decoder's size test before any byte is read.
  return DecodeLapRecord(data.data(), data.size(), out);
}

std::string ReadTrackRecord(const char* path, uint64_t trackHash, LapRecord& out) {
  std::string problem = ReadLapRecordFile(path, out);
  // A reading problem takes precedence; on a mismatch `out` still holds the other track's lap.
  if (problem.empty() && out.trackHash != trackHash) return "made on another track";
  return problem;
}

std::string WriteLapRecordFile(const char* path, const LapRecord& record) {
  std::vector<uint8_t> bytes = EncodeLapRecord(record);
  // Nothing is stored that could not be read back.
  LapRecord check;
  // A lap without inputs or with a NaN in its start fails here, before the file at path is
  // touched.
  std::string problem = DecodeLapRecord(bytes.data(), bytes.size(), check);
  if (!problem.empty()) return std::string("cannot write ") + path + ": " + problem;
  // The old record is replaced only by a complete new one.
  int error = ReplaceFile(path, bytes.data(), bytes.size());
  if (error != 0) return std::string("cannot write ") + path + ": " + std::strerror(error);
  return "";
}

uint32_t FileChecksum(const uint8_t* data, size_t size) { return Fnv32(data, size); }
