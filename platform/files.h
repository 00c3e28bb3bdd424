// files.h - the platform's file service: one whole-file reader with a size
// limit for every loader, and one atomic replace-file service for every save
// (files.cpp on POSIX systems, win32/files.cpp on Windows). No SDL and no
// window: the track library links it alone. Part of platform.h; included on
// its own only by the Windows file service, which cannot see platform.h
// beside windows.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// A path named in UTF-8, as every path inside the game is (on Windows the
// narrow std::filesystem::path constructor would read the ANSI code page).
inline std::filesystem::path Utf8Path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The path in UTF-8 (on Windows path::string() would give the ANSI code page).
inline std::string Utf8Name(const std::filesystem::path& path) {
  std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// Data files are opened without waiting and refused unless they are regular
// files: a FIFO, a device or a folder in place of one never blocks the game.

// What ReadWholeFile does with a file longer than its limit.
enum FileLimit {
  RefuseLonger, // read nothing, fail with EFBIG
  ReadPrefix,   // read the first `limit` bytes (the rest is not wanted)
};

// Reads the regular file at path into bytes (exactly the bytes read, never
// more than `limit`). Returns 0, or the errno value that says why nothing was
// read: ENOENT no such file, EINVAL not a regular file (refused before a byte
// is read), EFBIG longer than the limit, ENOMEM no memory for it, or the
// system's reason.
int ReadWholeFile(const char* path, size_t limit, std::vector<uint8_t>& bytes, FileLimit rule = RefuseLonger);

// Opens a regular file for streaming reads, with the same refusals as
// ReadWholeFile; nullptr when it is not one.
std::FILE* OpenRegularFile(const char* path);

// Replaces the file at path with `size` bytes from data, all or nothing: they
// go to a short temporary name in the same folder, reach the disk and are
// renamed over the old file, which keeps its permissions; a symbolic link is
// followed. Temporaries left by earlier saves of the same file that were
// killed are removed first. An existing file whose mode bits make it
// read-only is refused (for root too), as is a folder. Returns 0, or the
// errno value of the failure: EPERM read-only file, EISDIR a folder,
// ENAMETOOLONG (on Windows also a whole path past MAX_PATH), ENOSPC/EDQUOT/
// EFBIG no room, EROFS/EACCES no writing in the folder, ENOENT no such
// folder, EBUSY (Windows) the file is held open by another program, or the
// system's reason.
int ReplaceFile(const char* path, const void* data, size_t size);

// Creates an empty file at path unless something exists there already (a
// file that appeared in the meantime is never truncated). True when this call
// made it: the name is then this caller's, whoever else tries it.
bool CreateEmptyFile(const char* path);

// A lock between the game's processes on the file at path, a file of its own
// (created when missing and left in place): TakeFileLock waits while another
// process holds it and returns a handle for ReleaseFileLock, or -1 when the
// file cannot be opened or locked (errno says why). flock on POSIX systems,
// LockFileEx on Windows; a process that ends lets go of its locks.
intptr_t TakeFileLock(const char* path);
void ReleaseFileLock(intptr_t lock);

// True for a file name that ReplaceFile gives its temporaries (the file
// dialogs never list them).
bool IsReplaceTemporary(const std::string& name);
