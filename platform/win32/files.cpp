// files.cpp - the Windows file service: the whole-file reader, streaming
// opens, the atomic replace and the empty track file, with the same refusals
// and errno results as the POSIX service in platform/files.cpp.
//
// Only files on a disk are read (GetFileType): a pipe, a console or a device
// in place of a data file is refused before a byte is read. A replace writes
// a temporary beside the target, flushes it to the disk and moves it over the
// old file with MoveFileEx(REPLACE_EXISTING | WRITE_THROUGH); a file that
// another program holds open without sharing cannot be replaced (EBUSY).
// Paths are UTF-8 and go through the wide calls, which take at most
// MAX_PATH - 1 characters: a longer path is refused as too long. A save in
// progress keeps its temporary open without sharing, which is what makes a
// temporary left by a killed save (and only such a one) removable.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <exception>
#include <string>

#include "platform/files_internal.h"
#include "platform/win32/win32.h"

// windows.h names its own ReplaceFile (a macro for ReplaceFileA).
#undef ReplaceFile

namespace {

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EBUSY;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    default: return EIO;
  }
}

// Opens a file on a disk for reading; INVALID_HANDLE_VALUE with errno set
// otherwise (EINVAL for a folder, a pipe or a device).
HANDLE OpenRegular(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    errno = ENOENT;
    return INVALID_HANDLE_VALUE;
  }
  std::wstring name = win32::Wide(path);
  DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
    errno = EINVAL;
    return INVALID_HANDLE_VALUE;
  }
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = ErrnoOf(GetLastError());
    return file;
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    errno = EINVAL;
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// Reads up to size bytes; fewer when the file ends (or fails) first.
size_t ReadUpTo(HANDLE file, uint8_t* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    DWORD got = 0;
    DWORD want = static_cast<DWORD>(size - done > (1u << 30) ? (1u << 30) : size - done);
    if (!::ReadFile(file, buffer + done, want, &got, nullptr) || got == 0) break;
    done += got;
  }
  return done;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Whether another program holds the file open without sharing its deletion,
// which is what keeps a rename from replacing it.
bool HeldByAnother(const std::string& path) {
  HANDLE probe = CreateFileW(win32::Wide(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(probe);
  return false;
}

// Removes what earlier saves of the same file left behind when they were
// killed. A save in progress holds its temporary open without sharing, so
// DeleteFile fails for it; only abandoned ones go.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
  for (const std::string& stem : {ReplaceTempStem(name), OldReplaceTempStem(name)}) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(win32::Wide(folder + stem + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) continue;
    do {
      std::string entry = win32::Utf8(found.cFileName);
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsReplaceTempOf(entry, name)) continue;
      DeleteFileW(win32::Wide(folder + entry).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
}

}  // namespace

int ReadWholeFile(const char* path, size_t limit, std::vector<uint8_t>& bytes, FileLimit rule) {
  bytes.clear();
  HANDLE file = OpenRegular(path);
  if (file == INVALID_HANDLE_VALUE) return errno ? errno : EIO;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
    int error = ErrnoOf(GetLastError());
    CloseHandle(file);
    return error;
  }
  uint64_t length = static_cast<uint64_t>(size.QuadPart);
  if (length > limit && rule == RefuseLonger) {
    CloseHandle(file);
    return EFBIG;
  }
  size_t wanted = length < limit ? static_cast<size_t>(length) : limit;
  try {
    bytes.resize(wanted);
  } catch (const std::exception&) {
    CloseHandle(file);
    bytes.clear();
    return ENOMEM;
  }
  bytes.resize(ReadUpTo(file, bytes.data(), wanted));
  CloseHandle(file);
  return 0;
}

std::FILE* OpenRegularFile(const char* path) {
  HANDLE file = OpenRegular(path);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, "rb");
  if (!stream) _close(fd);
  return stream;
}

bool CreateEmptyFile(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  // CREATE_NEW: never truncate a file that appeared in the meantime.
  HANDLE created = CreateFileW(win32::Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (created == INVALID_HANDLE_VALUE) return false;
  CloseHandle(created);
  return true;
}

int ReplaceFile(const char* path, const void* data, size_t size) {
  if (path == nullptr || path[0] == '\0') return ENOENT;
  std::string target = path;
  if (IsSeparator(target.back())) return EISDIR;
  size_t slash = target.find_last_of("/\\");
  std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return EISDIR;
  if (win32::Wide(name).size() > 255 || win32::Wide(target).size() >= MAX_PATH) return ENAMETOOLONG;

  if (!folder.empty()) {
    DWORD folderAttributes = GetFileAttributesW(win32::Wide(folder).c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES) return ErrnoOf(GetLastError());
    if (!(folderAttributes & FILE_ATTRIBUTE_DIRECTORY)) return ENOENT;
  }
  // Only a regular file that may be written is replaced: a folder never is,
  // and a read-only track stays as it is.
  DWORD attributes = GetFileAttributesW(win32::Wide(target).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return EINVAL;
    if (attributes & FILE_ATTRIBUTE_READONLY) return EPERM;
  } else {
    DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return ErrnoOf(error);
  }

  RemoveStaleTemporaries(folder, name);

  // The new content goes to a temporary file beside the old one and moves
  // over it only when complete and on disk, so a full disk, a crash or a
  // killed process leaves the previous file whole.
  uint64_t seed = (static_cast<uint64_t>(GetCurrentProcessId()) << 40) ^ GetTickCount64();
  LARGE_INTEGER counter;
  if (QueryPerformanceCounter(&counter)) seed ^= static_cast<uint64_t>(counter.QuadPart) << 8;
  std::string temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; attempt++) {
    temporary = folder + NewReplaceTempName(name, seed);
    if (win32::Wide(temporary).size() >= MAX_PATH) return ENAMETOOLONG;
    file = CreateFileW(win32::Wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return ErrnoOf(GetLastError());
  }
  if (file == INVALID_HANDLE_VALUE) return EEXIST;
  int error = 0;
  const uint8_t* in = static_cast<const uint8_t*>(data);
  for (size_t done = 0; error == 0 && done < size;) {
    DWORD put = 0;
    DWORD want = static_cast<DWORD>(size - done > (1u << 30) ? (1u << 30) : size - done);
    if (!::WriteFile(file, in + done, want, &put, nullptr) || put == 0) error = ErrnoOf(GetLastError());
    done += put;
  }
  if (error == 0 && !FlushFileBuffers(file)) error = ErrnoOf(GetLastError());
  CloseHandle(file);
  if (error == 0 &&
      !MoveFileExW(win32::Wide(temporary).c_str(), win32::Wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DWORD failure = GetLastError();
    bool held = (failure == ERROR_ACCESS_DENIED || failure == ERROR_SHARING_VIOLATION) && HeldByAnother(target);
    error = held ? EBUSY : ErrnoOf(failure);
  }
  if (error != 0) DeleteFileW(win32::Wide(temporary).c_str());
  return error;
}

intptr_t TakeFileLock(const char* path) {
  std::wstring name = win32::Wide(path);
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = ErrnoOf(GetLastError());
    return -1;
  }
  OVERLAPPED whole = {};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
    errno = ErrnoOf(GetLastError());
    CloseHandle(file);
    return -1;
  }
  return reinterpret_cast<intptr_t>(file);
}

void ReleaseFileLock(intptr_t lock) {
  if (lock == -1) return;
  HANDLE file = reinterpret_cast<HANDLE>(lock);
  OVERLAPPED whole = {};
  UnlockFileEx(file, 0, 1, 0, &whole);
  CloseHandle(file);
}
