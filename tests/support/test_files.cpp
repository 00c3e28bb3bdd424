// test_files.cpp - see test_files.h.
#include "tests/support/test_files.h"

#include <chrono>
#include <random>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

fs::path MakeTestFolder(const std::string& stem) {
  std::random_device device;
  // The clock is mixed in because random_device may yield the same sequence in every run on some
  // systems.
  std::mt19937_64 random(device() ^ static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; attempt++) {
    std::string name = stem + "_";
    // The array holds 37 chars with its terminating null; % 36 keeps that null out of names.
    for (int k = 0; k < 10; k++) name += letters[random() % 36];
    fs::path folder = fs::temp_directory_path() / name;
    std::error_code error;
    // True only if this call made the folder. A name already taken gives false, as does an error,
    // and the next attempt draws a new name.
    if (fs::create_directory(folder, error)) return folder;
  }
  throw std::runtime_error("no test folder could be made under " + fs::temp_directory_path().string());
}

void RemoveTestFolder(const fs::path& folder) {
  std::error_code ignored;
  // A read-only entry (or folder) would stop the removal on Windows, a
  // folder without write permission on Linux.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  // Each entry gets its permissions before the increment descends into it, so locked subfolders
  // open up in time. A missing folder yields the end iterator at once.
  for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    // Setting permissions follows links, so a link would change its target outside the folder.
    if (!it->is_symlink(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(folder, ignored);
}

void MakeReadOnly(const fs::path& file) {
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

std::string OwnExecutable() {
#ifdef _WIN32
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A path too long for the buffer returns MAX_PATH as its length, so that counts as failure and
  // gives an empty string.
  return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
#else
  return "/proc/self/exe";
#endif
}

#ifndef _WIN32
// As root, check's result travels as an exit status, which keeps only the low 8 bits: 256 would
// arrive as 0. Variables that check changes stay in the child.
int RunAsOrdinaryUser(const fs::path& folder, const std::function<int()>& check) {
  if (geteuid() != 0) return check();
  const uid_t nobody = 65534;
  std::error_code ignored;
  if (lchown(folder.c_str(), nobody, nobody) != 0) return 100;
  for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored))
    if (lchown(it->path().c_str(), nobody, nobody) != 0) return 100;
  pid_t child = fork();
  if (child < 0) return 100;
  if (child == 0) {
    // The groups go first: after setuid the process lacks the right to change them.
    if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(100);
    // _exit skips the exit handlers and stream buffers inherited from the parent, which would
    // otherwise run or be written twice.
    _exit(check());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 101;
  return WEXITSTATUS(status);
}
#endif

#ifdef _WIN32
// The share mode of 0 makes other opens fail. A missing file leaves INVALID_HANDLE_VALUE, which
// Held reports.
FileHeldOpen::FileHeldOpen(const fs::path& file)
    : handle(CreateFileW(file.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr)) {}

FileHeldOpen::~FileHeldOpen() {
  if (Held()) CloseHandle(handle);
}

bool FileHeldOpen::Held() const { return handle != INVALID_HANDLE_VALUE; }
#endif
