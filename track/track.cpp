// track.cpp - the one track grid, its ".map" file format and the default layout.
//
// A ".map" file is the grid's 26,010 integers as little-endian signed 32-bit
// values, no header: y outermost, then x, then the ten fields of a cell. The
// in-memory block runs x outermost instead, so both directions reorder.
// Files go through the platform's file service (no display, no sound).
// Game thread only.
#include "track/track.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"

// Set at start-up (InitTrackMap) and kept.
int MapLimitX;
int MapLimitY;

// The grid; all zero at start-up, overwritten in place, never freed.
int32_t TrackMapBlock[MapValueCount];

void InitTrackMap() {
  std::memset(TrackMapBlock, 0, sizeof TrackMapBlock);
  MapLimitX = 50;
  MapLimitY = 50;
}

// Position of (x, y, field) in the file's value order.
static int FileValueIndex(int x, int y, int field) {
  return (y * MapSize + x) * MapFields + field;
}

// Reads the track file into bytes (at most one track's worth; the rest of
// the buffer keeps its zeros). A path under which no file exists gets an
// empty file (a fresh track), which reads as all zeros; so does every path
// that cannot be read, a FIFO or a folder included. A read-only file is read
// as it is: loading never needs to write, and refusing it would throw the
// track away.
static void ReadTrackFile(const char* path, uint8_t* bytes) {
  if (path == nullptr || path[0] == '\0') return;
  std::vector<uint8_t> file;
  int error = ReadWholeFile(path, MapFileBytes, file, ReadPrefix);
  if (error == 0) {
    // An empty file has no data to copy (and memcpy must not be given null).
    if (!file.empty()) std::memcpy(bytes, file.data(), file.size());
  } else if (error == ENOENT) {
    CreateEmptyFile(path);
  }
}

// Puts the file's values into the grid. A value cut short by the end of the
// file keeps the bytes that are there as its low-order bytes; the missing
// high-order bytes stay 0.
static void DecodeTrack(const uint8_t* bytes) {
  for (int y = 0; y < MapSize; y++) {
    for (int x = 0; x < MapSize; x++) {
      for (int field = 0; field < MapFields; field++) {
        const uint8_t* p = bytes + 4 * FileValueIndex(x, y, field);
        uint32_t value = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        TrackMap(x, y, field) = static_cast<int32_t>(value);
      }
    }
  }
}

void LoadTrackMap(const char* path) {
  static uint8_t bytes[MapFileBytes];
  std::memset(bytes, 0, sizeof bytes);
  ReadTrackFile(path, bytes);
  DecodeTrack(bytes);
}

int LoadWholeTrackMap(const char* path) {
  errno = 0;
  std::FILE* file = OpenRegularFile(path);
  if (!file) {
    int error = errno ? errno : EIO;
    struct stat info;
    if (error == EINVAL && stat(path, &info) == 0 && S_ISDIR(info.st_mode)) error = EISDIR;
    return error;
  }
  // One byte more than a track tells a longer file from a whole one. The
  // file is read to its end, whatever size the system reports for it.
  static uint8_t bytes[MapFileBytes + 1];
  size_t got = std::fread(bytes, 1, sizeof bytes, file);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return EIO;
  if (got != static_cast<size_t>(MapFileBytes)) return TrackWrongSize;
  DecodeTrack(bytes);
  return 0;
}

bool SaveTrackMap(const char* path, int* error) {
  static uint8_t bytes[MapFileBytes];
  for (int y = 0; y < MapSize; y++) {
    for (int x = 0; x < MapSize; x++) {
      for (int field = 0; field < MapFields; field++) {
        uint32_t value = static_cast<uint32_t>(TrackMap(x, y, field));
        uint8_t* p = bytes + 4 * FileValueIndex(x, y, field);
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
        p[3] = static_cast<uint8_t>(value >> 24);
      }
    }
  }
  // The old file is replaced only by a complete new one (see ReplaceFile).
  int failure = ReplaceFile(path, bytes, sizeof bytes);
  if (error) *error = failure;
  return failure == 0;
}

void ResetTrackMap() {
  for (int y = 0; y < MapSize; y++) {
    for (int x = 0; x < MapSize; x++) {
      TrackMap(x, y, FieldTile) = 22;
      TrackMap(x, y, FieldTileRotation) = 0;
      TrackMap(x, y, FieldSurface) = 0;
      TrackMap(x, y, FieldObject) = 0;
      TrackMap(x, y, FieldObjectRotation) = 0;
    }
  }
  for (int y = 0; y < MapSize; y++) {
    TrackMap(10, y, FieldTile) = 2;
    TrackMap(40, y, FieldTile) = 2;
  }
  for (int x = 0; x < MapSize; x++) {
    TrackMap(x, 10, FieldTile) = 2;
    TrackMap(x, 40, FieldTile) = 2;
  }
  for (int y = 11; y <= 39; y++) {
    for (int x = 11; x <= 39; x++) TrackMap(x, y, FieldTile) = 1;
  }
}
