// test_files.h - file helpers for the tests that run on Linux and under
// Windows alike: a folder of the test's own, read-only files, the program's
// own executable and (on Windows) a file held open by "another program".
#pragma once

#include <filesystem>
#include <functional>
#include <string>

// A fresh, empty folder under the system's temporary folder, named from stem
// and random characters (so that tests running at once never share one).
std::filesystem::path MakeTestFolder(const std::string& stem);

// Removes the folder and everything in it, read-only entries too.
void RemoveTestFolder(const std::filesystem::path& folder);

// Makes a file read-only for everyone: mode 0444, on Windows the read-only
// attribute.
void MakeReadOnly(const std::filesystem::path& file);

// The running program's executable, a file that cannot be opened for writing.
std::string OwnExecutable();

#ifndef _WIN32
// Runs check as an ordinary user: in a child process that becomes "nobody"
// when the test runs as root (root writes through every permission, so a
// check of what a read-only place refuses would test nothing), directly
// otherwise. The folder and everything in it is handed to that user first.
// Returns what check returned; 100 when the child could not become that
// user, 101 when it did not end normally.
int RunAsOrdinaryUser(const std::filesystem::path& folder, const std::function<int()>& check);
#endif

#ifdef _WIN32
// Holds a file open without sharing while it lasts, as a program that has
// the file open does: no one else may open, replace or delete it.
class FileHeldOpen {
 public:
  explicit FileHeldOpen(const std::filesystem::path& file);
  ~FileHeldOpen();
  FileHeldOpen(const FileHeldOpen&) = delete;
  FileHeldOpen& operator=(const FileHeldOpen&) = delete;
  bool Held() const;

 private:
  void* handle;
};
#endif
