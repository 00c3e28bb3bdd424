// files.cpp - the file service: one whole-file reader with a size limit for
// every loader, and one atomic replace-file service for every save.
//
// No SDL: the track library links the file service alone. Data files are
// opened without waiting (O_NONBLOCK) and refused unless they are regular
// files, so a FIFO, a device or a folder in place of a data file can never
// block or flood the game. Game thread only (any thread for ReadWholeFile).
//
// The names of ReplaceFile's temporaries are the same on every system and
// come first; the POSIX service follows, the Windows one is win32/files.cpp.
#include "platform/files_internal.h"

#include <cstdio>

// A temporary is ".save-HHHHHHHH-XXXXXX": the hash of the target's name, then
// six random characters. It is short whatever the target is called, so any
// name that fits the folder can be saved; the hash tells which track it
// belongs to. An older scheme named it "NAME.saving-XXXXXX"; those are
// recognised too, so that they get cleaned up.
namespace {

constexpr const char* TempPrefix = ".save-";
constexpr size_t TempPrefixLength = 6;
constexpr size_t TempLength = TempPrefixLength + 8 + 1 + ReplaceTempRandomLength;
constexpr const char* OldTempInfix = ".saving-";
constexpr size_t OldTempInfixLength = 8;

// 32-bit FNV-1a of a name.
uint32_t NameHash(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

}  // namespace

std::string ReplaceTempStem(const std::string& name) {
  char stem[32];
  std::snprintf(stem, sizeof stem, "%s%08x-", TempPrefix, NameHash(name));
  return stem;
}

std::string OldReplaceTempStem(const std::string& name) { return name + OldTempInfix; }

bool IsReplaceTempOf(const std::string& entry, const std::string& name) {
  std::string stem = ReplaceTempStem(name);
  if (entry.size() == TempLength && entry.compare(0, stem.size(), stem) == 0) return true;
  std::string old = OldReplaceTempStem(name);
  return entry.size() == old.size() + ReplaceTempRandomLength && entry.compare(0, old.size(), old) == 0;
}

std::string NewReplaceTempName(const std::string& name, uint64_t seed) {
  static uint64_t counter = 0;
  const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  uint64_t x = seed + 0x9E3779B97F4A7C15ull * ++counter;
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 29;
  std::string temporary = ReplaceTempStem(name);
  for (size_t k = 0; k < ReplaceTempRandomLength; k++) {
    temporary += digits[x % 36];
    x /= 36;
  }
  return temporary;
}

bool IsReplaceTemporary(const std::string& name) {
  if (name.size() == TempLength && name.compare(0, TempPrefixLength, TempPrefix) == 0 &&
      name[TempLength - ReplaceTempRandomLength - 1] == '-')
    return true;
  size_t tail = OldTempInfixLength + ReplaceTempRandomLength;
  return name.size() > tail && name.compare(name.size() - tail, OldTempInfixLength, OldTempInfix) == 0;
}

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

// Opens a regular file for reading; -1 with errno set otherwise. The open
// never waits for a writer (a FIFO) or a carrier (a terminal line).
int OpenRegular(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    errno = ENOENT;
    return -1;
  }
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  // Reads of a regular file never wait anyway; make the descriptor ordinary.
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// Reads up to size bytes; fewer when the file ends (or fails) first.
size_t ReadUpTo(int fd, uint8_t* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t got = read(fd, buffer + done, size - done);
    if (got > 0) done += static_cast<size_t>(got);
    else if (got < 0 && errno == EINTR) continue;
    else break;
  }
  return done;
}

bool WriteAll(int fd, const uint8_t* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t put = write(fd, buffer + done, size - done);
    if (put > 0) done += static_cast<size_t>(put);
    else if (put < 0 && errno == EINTR) continue;
    else {
      if (put == 0) errno = EIO;
      return false;
    }
  }
  return true;
}

// Removes what earlier saves of the same file left behind when they were
// killed. A save in progress holds a lock on its temporary; only unlocked
// ones are stale.
void RemoveStaleTemporaries(int folder, const std::string& name) {
  int listing = dup(folder);
  if (listing < 0) return;
  DIR* dir = fdopendir(listing);
  if (!dir) {
    close(listing);
    return;
  }
  rewinddir(dir);
  while (struct dirent* e = readdir(dir)) {
    std::string entry = e->d_name;
    if (!IsReplaceTempOf(entry, name)) continue;
    int fd = openat(folder, entry.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlinkat(folder, entry.c_str(), 0);
    close(fd);
  }
  closedir(dir);
}

// Creates a fresh temporary for name in the folder; -1 with errno when none
// can be made.
int CreateTemporary(int folder, const std::string& name, std::string& temporary) {
  struct timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t seed = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 20) ^
                  (static_cast<uint64_t>(getpid()) << 40);
  for (int attempt = 0; attempt < 100; attempt++) {
    temporary = NewReplaceTempName(name, seed);
    int fd = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Whether an existing file may be replaced. The kernel's answer for ordinary
// users; root may write anything, so for root the file's mode decides: a file
// nobody may write is read-only for root too.
bool MayReplace(int folder, const std::string& name, const struct stat& info) {
  if (geteuid() == 0) return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  return faccessat(folder, name.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

int ReadWholeFile(const char* path, size_t limit, std::vector<uint8_t>& bytes, FileLimit rule) {
  bytes.clear();
  int fd = OpenRegular(path);
  if (fd < 0) return errno ? errno : EIO;
  struct stat info;
  if (fstat(fd, &info) != 0) {
    int error = errno;
    close(fd);
    return error;
  }
  uint64_t size = static_cast<uint64_t>(info.st_size);
  if (size > limit && rule == RefuseLonger) {
    close(fd);
    return EFBIG;
  }
  size_t wanted = size < limit ? static_cast<size_t>(size) : limit;
  try {
    bytes.resize(wanted);
  } catch (const std::exception&) {
    close(fd);
    bytes.clear();
    return ENOMEM;
  }
  // A file that shrank meanwhile ends early; the bytes it no longer has are gone.
  bytes.resize(ReadUpTo(fd, bytes.data(), wanted));
  close(fd);
  return 0;
}

std::FILE* OpenRegularFile(const char* path) {
  int fd = OpenRegular(path);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

bool CreateEmptyFile(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  // O_EXCL: never truncate a file that appeared in the meantime.
  int created = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
  if (created < 0) return false;
  close(created);
  return true;
}

int ReplaceFile(const char* path, const void* data, size_t size) {
  if (path == nullptr || path[0] == '\0') return ENOENT;
  std::string target = path;
  if (target.back() == '/') return EISDIR;

  // Saving through a symbolic link replaces the file it points to, not the link.
  struct stat link;
  if (lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* real = realpath(target.c_str(), nullptr);
    if (real != nullptr) {
      target = real;
      std::free(real);
    }
  }
  size_t slash = target.find_last_of('/');
  std::string folderPath = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return EISDIR;
  if (name.size() > NAME_MAX) return ENAMETOOLONG;

  int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return errno;

  // Only a regular file that may be written is replaced: a folder never is,
  // and a read-only track stays as it is.
  struct stat old;
  bool exists = false;
  if (fstatat(folder, name.c_str(), &old, 0) == 0) {
    int refusal = !S_ISREG(old.st_mode) ? (S_ISDIR(old.st_mode) ? EISDIR : EINVAL)
                                        : (MayReplace(folder, name, old) ? 0 : EPERM);
    if (refusal != 0) {
      close(folder);
      return refusal;
    }
    exists = true;
  } else if (errno != ENOENT) {
    int error = errno;
    close(folder);
    return error;
  }

  RemoveStaleTemporaries(folder, name);

  // The new content goes to a temporary file beside the old one and is
  // renamed over it only when complete and on disk, so a full disk, a crash or
  // a killed process leaves the previous file whole.
  std::string temporary;
  int fd = CreateTemporary(folder, name, temporary);
  if (fd < 0) {
    int error = errno;
    close(folder);
    return error;
  }
  // Held until the rename: a save running at the same time elsewhere does not
  // take this temporary for a stale one.
  flock(fd, LOCK_EX | LOCK_NB);
  mode_t mode = 0666;
  if (exists) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode &= ~mask;
  }
  // The new file keeps the old one's permissions (a fresh one gets the usual
  // ones); the temporary alone is readable by its owner only.
  (void)fchmod(fd, mode);
  int error = 0;
  if (!WriteAll(fd, static_cast<const uint8_t*>(data), size) || fsync(fd) != 0) error = errno;
  if (error == 0 && renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) error = errno;
  // The data reached the disk before the rename, so a failing close after it
  // changes nothing.
  close(fd);
  if (error != 0) {
    unlinkat(folder, temporary.c_str(), 0);
    close(folder);
    return error;
  }
  fsync(folder);
  close(folder);
  return 0;
}

intptr_t TakeFileLock(const char* path) {
  int fd = open(path, O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  // A lock file that is not ours to write still locks when read.
  if (fd < 0 && errno == EACCES) fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  int locked;
  while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

void ReleaseFileLock(intptr_t lock) {
  if (lock < 0) return;
  flock(static_cast<int>(lock), LOCK_UN);
  close(static_cast<int>(lock));
}
#endif
