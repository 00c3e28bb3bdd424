// files.cpp - the file service: whole-file reading with a size limit, reading
// the start of a file, and replacing a file whole.
#include <cstdio>
#include <filesystem>

#include "platform/services.h"

bool ReadWholeFile(const char* path, size_t maxBytes, std::vector<uint8_t>& out) {
  out.clear();
  if (!path) return false;
  // Only regular files: a FIFO would block the game, a device never end.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || error) return false;
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  // Read up to one byte beyond the limit: a file that grew past it since the
  // check is refused as well.
  uint8_t buffer[65536];
  bool ok = true;
  for (;;) {
    size_t n = std::fread(buffer, 1, sizeof buffer, f);
    if (n == 0) break;
    if (out.size() + n > maxBytes) {
      ok = false;
      break;
    }
    out.insert(out.end(), buffer, buffer + n);
  }
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

#ifndef _WIN32
// The POSIX file service; the Windows one is in win32/files.cpp.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Reads as much of an open file as there is, up to `size` bytes. A read error
// ends the file where it happened.
size_t ReadUpTo(int fd, uint8_t* buffer, size_t size) {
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
  return done;
}

// Writes the whole buffer; false on any error (a full disk, a size limit).
bool WriteAll(int fd, const uint8_t* buffer, size_t size) {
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
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

long ReadFileStart(const char* path, void* buffer, size_t size, bool createWhenMissing) {
  if (path == nullptr || path[0] == '\0') return -1;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT && createWhenMissing) {
      // O_EXCL: never truncate a file that appeared in the meantime.
      int created = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (created >= 0) close(created);
    }
    return -1;
  }
  size_t got = ReadUpTo(fd, static_cast<uint8_t*>(buffer), size);
  close(fd);
  return static_cast<long>(got);
}

bool ReplaceWholeFile(const char* path, const void* bytes, size_t size) {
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
    // replaced, and a read-only file stays as it is.
    if (!S_ISREG(old.st_mode) || access(target.c_str(), W_OK) != 0) return false;
    exists = true;
  }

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
  bool ok = WriteAll(fd, static_cast<const uint8_t*>(bytes), size) && fsync(fd) == 0;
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
#endif
