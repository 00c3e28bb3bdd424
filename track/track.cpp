// track.cpp - the one track grid, its ".map" file format and the default layout.
//
// A ".map" file is the grid's 26,010 integers as little-endian signed 32-bit
// values, no header: y outermost, then x, then the ten fields of a cell. The
// in-memory block runs x outermost instead, so both directions reorder.
// Pure C++ over POSIX files: no display, no sound. Game thread only.
#include "track/track.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Reads as much of an open file as there is, up to `size` bytes; the rest of
// the buffer keeps its zeros. A read error ends the file where it happened.
static void ReadUpTo(int fd, uint8_t* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t got = read(fd, buffer + done, size - done);
    if (got > 0) {
      done += static_cast<size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
}

// Opens the track file for reading. A path under which no file exists gets an
// empty file (a fresh track), which reads as all zeros; so does every path that
// cannot be opened. A read-only file is read as it is: loading never needs to
// write, and refusing it would throw the track away.
static int OpenTrackForLoad(const char* path) {
  if (path == nullptr || path[0] == '\0') return -1;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd >= 0) return fd;
  if (errno == ENOENT) {
    // O_EXCL: never truncate a file that appeared in the meantime.
    int created = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (created >= 0) close(created);
  }
  return -1;
}

void LoadTrackMap(const char* path) {
  static uint8_t bytes[MapFileBytes];
  std::memset(bytes, 0, sizeof bytes);
  int fd = OpenTrackForLoad(path);
  if (fd >= 0) {
    ReadUpTo(fd, bytes, sizeof bytes);
    close(fd);
  }
  // A value cut short by the end of the file keeps the bytes that are there
  // as its low-order bytes; the missing high-order bytes stay 0.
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

// Writes the whole buffer; false on any error (a full disk, a size limit).
static bool WriteAll(int fd, const uint8_t* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t put = write(fd, buffer + done, size - done);
    if (put > 0) {
      done += static_cast<size_t>(put);
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

// Folder part of a path ("." when it has none), for syncing the rename.
static std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool SaveTrackMap(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  std::string target = path;
  if (target.back() == '/') return false;

  // Saving through a symbolic link replaces the file it points to, not the link.
  struct stat old;
  bool exists = false;
  if (lstat(target.c_str(), &old) == 0 && S_ISLNK(old.st_mode)) {
    char* real = realpath(target.c_str(), nullptr);
    if (real != nullptr) {
      target = real;
      std::free(real);
    }
  }
  if (stat(target.c_str(), &old) == 0) {
    // Only a regular file that we may write is replaced: a folder is never
    // replaced, and a read-only track stays as it is.
    if (!S_ISREG(old.st_mode) || access(target.c_str(), W_OK) != 0) return false;
    exists = true;
  }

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

  // The new track goes to a temporary file beside the old one and is renamed
  // over it only when complete and on disk, so a full disk, a crash or a killed
  // process leaves the previous track whole.
  std::string temporary = target + ".saving-XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  mode_t mode = 0666;
  if (exists) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode &= ~mask;
  }
  // The new file keeps the old one's permissions (a fresh one gets the usual
  // ones); mkstemp alone would leave it readable by its owner only.
  (void)fchmod(fd, mode);
  bool ok = WriteAll(fd, bytes, sizeof bytes) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok && rename(temporary.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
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
