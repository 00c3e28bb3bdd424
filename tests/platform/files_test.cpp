// The platform's file service: the whole-file reader's limit rules and its
// refusal of everything but regular files (a FIFO with no writer must not
// block), and the replace service's temporaries.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTestFolder("files_test");
    std::ofstream(dir / "ten") << "0123456789";
    std::ofstream(dir / "empty");
    // Bytes that a text-mode read would change on Windows (CR LF, Ctrl-Z).
    std::ofstream(dir / "binary", std::ios::binary) << std::string("a\r\n\x1a\nb", 6);
  }
  void TearDown() override { RemoveTestFolder(dir); }
  std::string At(const char* name) { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(Files, ReaderKeepsToItsLimit) {
  struct Case {
    const char* name;
    size_t limit;
    FileLimit rule;
    int result;
    std::string bytes;
  };
  const Case cases[] = {
      {"ten", 10, RefuseLonger, 0, "0123456789"},
      {"ten", 9, RefuseLonger, EFBIG, ""},
      {"ten", 4, ReadPrefix, 0, "0123"},
      {"ten", 100, ReadPrefix, 0, "0123456789"},
      {"empty", 0, RefuseLonger, 0, ""},
      {"missing", 10, RefuseLonger, ENOENT, ""},
      {"binary", 6, RefuseLonger, 0, std::string("a\r\n\x1a\nb", 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit));
    std::vector<uint8_t> bytes = {'x'};
    EXPECT_EQ(ReadWholeFile(At(c.name).c_str(), c.limit, bytes, c.rule), c.result);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
  }
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadWholeFile(nullptr, 10, bytes), ENOENT);
  EXPECT_EQ(ReadWholeFile("", 10, bytes), ENOENT);
  // The streaming open reads the same bytes.
  std::FILE* stream = OpenRegularFile(At("binary").c_str());
  ASSERT_NE(stream, nullptr);
  char got[8] = {};
  EXPECT_EQ(std::fread(got, 1, sizeof got, stream), 6u);
  std::fclose(stream);
  EXPECT_EQ(std::string(got, 6), std::string("a\r\n\x1a\nb", 6));
}

// A FIFO without a writer, a device and a folder are refused at once (in a
// child, so that a reader that blocks fails the test instead of hanging it).
TEST_F(Files, EverythingButARegularFileIsRefusedWithoutWaiting) {
#ifdef _WIN32
  // Windows' file systems have no FIFOs: its null device, in both spellings,
  // and a folder.
  const std::string paths[] = {"NUL", "\\\\.\\NUL", dir.string(), dir.string() + "\\"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    std::vector<uint8_t> bytes = {'x'};
    EXPECT_EQ(ReadWholeFile(path.c_str(), 1 << 20, bytes, ReadPrefix), EINVAL);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(OpenRegularFile(path.c_str()), nullptr);
  }
#else
  ASSERT_EQ(mkfifo(At("fifo").c_str(), 0666), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(20);
    int wrong = 0;
    std::vector<uint8_t> bytes;
    const std::string paths[] = {At("fifo"), "/dev/zero", "/dev/null", dir.string()};
    for (size_t k = 0; k < 4; k++) {
      if (ReadWholeFile(paths[k].c_str(), 1 << 20, bytes, ReadPrefix) != EINVAL || !bytes.empty()) wrong |= 1 << k;
      if (OpenRegularFile(paths[k].c_str()) != nullptr) wrong |= 16 << k;
    }
    _exit(wrong);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "a read blocked (signal " << WTERMSIG(status) << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "bit mask of the paths not refused";
#endif
}

TEST_F(Files, ReplaceLeavesNoTemporaryAndTheDialogsKnowTheirNames) {
  // A killed save's leftovers of this file (both namings) go; another file's stay.
  std::ofstream(dir / "ten.saving-AbC123") << "old partial";
  ASSERT_EQ(ReplaceFile(At("other").c_str(), "x", 1), 0);
  ASSERT_EQ(ReplaceFile(At("ten").c_str(), "new", 3), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"binary", "empty", "other", "ten"}));
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadWholeFile(At("ten").c_str(), 10, bytes), 0);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
  EXPECT_TRUE(IsReplaceTemporary(".save-0123abcd-x1y2z3"));
  EXPECT_TRUE(IsReplaceTemporary("test.Map.saving-XYZ123"));
  EXPECT_FALSE(IsReplaceTemporary("test.Map"));
  EXPECT_FALSE(IsReplaceTemporary(".saving-"));
  EXPECT_FALSE(IsReplaceTemporary(".save-notes.txt"));
}

}  // namespace
