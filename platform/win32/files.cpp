// files.cpp - the Windows file service: reading the start of a file and
// replacing a file whole (MoveFileEx with REPLACE_EXISTING | WRITE_THROUGH
// after the temporary file has been flushed to the disk).
#include <string>

#include "platform/win32/win32.h"

long ReadFileStart(const char* path, void* buffer, size_t size, bool createWhenMissing);
bool ReplaceWholeFile(const char* path, const void* bytes, size_t size);

long ReadFileStart(const char* path, void* buffer, size_t size, bool createWhenMissing) {
  if (path == nullptr || path[0] == '\0') return -1;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (createWhenMissing && (error == ERROR_FILE_NOT_FOUND)) {
      // CREATE_NEW: never truncate a file that appeared in the meantime.
      HANDLE created = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (created != INVALID_HANDLE_VALUE) CloseHandle(created);
    }
    return -1;
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return -1;
  }
  size_t done = 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  while (done < size) {
    DWORD got = 0;
    DWORD want = static_cast<DWORD>(size - done > (1u << 30) ? (1u << 30) : size - done);
    if (!::ReadFile(file, out + done, want, &got, nullptr) || got == 0) break;
    done += got;
  }
  CloseHandle(file);
  return static_cast<long>(done);
}

bool ReplaceWholeFile(const char* path, const void* bytes, size_t size) {
  if (path == nullptr || path[0] == '\0') return false;
  std::string target = path;
  if (target.back() == '/' || target.back() == '\\') return false;
  DWORD attributes = GetFileAttributesA(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // A folder is never replaced, and a read-only track stays as it is.
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE)) return false;
  }
  // A temporary name beside the target that no other save uses.
  std::string temporary = target + ".saving-" + std::to_string(GetCurrentProcessId()) + "-" +
                          std::to_string(GetTickCount());
  HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  const uint8_t* in = static_cast<const uint8_t*>(bytes);
  for (size_t done = 0; ok && done < size;) {
    DWORD put = 0;
    DWORD want = static_cast<DWORD>(size - done > (1u << 30) ? (1u << 30) : size - done);
    ok = ::WriteFile(file, in + done, want, &put, nullptr) && put > 0;
    done += put;
  }
  if (ok) ok = FlushFileBuffers(file) != 0;
  if (!CloseHandle(file)) ok = false;
  if (ok) ok = MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) DeleteFileA(temporary.c_str());
  return ok;
}
