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
#include <cstdlib>
#include <iterator>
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

#ifndef _WIN32
// A save reaches the disk in order: the new bytes are written to a temporary,
// flushed, renamed over the old file, and then the folder (which holds the
// new name) is flushed. Seen from outside, as the kernel gets the calls: the
// test runs itself again under strace to make one save.
TEST_F(Files, ReplaceWritesFlushesRenamesAndFlushesTheFolderInThatOrder) {
  if (const char* target = std::getenv("DASH_TRACED_REPLACE")) {
    ASSERT_EQ(ReplaceFile(target, "new track", 9), 0);
    return;
  }
  if (std::system("strace -V > /dev/null 2>&1") != 0) {
    if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") FAIL() << "strace is missing under CI";
    GTEST_SKIP() << "strace is not installed";
  }
  const std::string target = At("track.Map");
  const std::string log = At("trace");
  std::ofstream(target) << "old track";
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // LeakSanitizer cannot run under a tracer: the traced save is checked for
  // leaks elsewhere.
  const std::string command = "DASH_TRACED_REPLACE='" + target + "' ASAN_OPTIONS=detect_leaks=0 " +
                              "strace -f -qq -y -e signal=none -e trace=write,fsync,fdatasync,rename,renameat,renameat2 -o '" +
                              log + "' /proc/" + std::to_string(getpid()) + "/exe --gtest_filter=Files." + name +
                              " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  // The calls on the files of the test's folder, in order.
  std::ifstream in(log);
  std::vector<std::string> calls;
  for (std::string line; std::getline(in, line);) {
    // Each line starts with the process id when there was more than one.
    size_t digits = line.find_first_not_of("0123456789");
    std::string call = digits > 0 && digits != std::string::npos && line[digits] == ' '
                           ? line.substr(line.find_first_not_of(' ', digits))
                           : line;
    if (call.find(dir.string()) != std::string::npos && call.find(log) == std::string::npos) calls.push_back(call);
  }
  std::string all;
  for (const std::string& c : calls) all += c + "\n";
  SCOPED_TRACE(all);
  auto first = [&](const std::string& prefix, const std::string& holding, size_t from) {
    for (size_t i = from; i < calls.size(); i++)
      if (calls[i].rfind(prefix, 0) == 0 && calls[i].find(holding) != std::string::npos) return i;
    return calls.size();
  };
  // The temporary is the file that the bytes are written to.
  size_t write = first("write(", "new track", 0);
  ASSERT_LT(write, calls.size()) << "no write of the new bytes";
  const std::string& w = calls[write];
  const std::string temporary = w.substr(w.find('<') + 1, w.find('>') - w.find('<') - 1);
  ASSERT_NE(temporary, target) << "the bytes went straight into the file";
  size_t flush = first("fsync(", "<" + temporary + ">", write);
  size_t rename = first("rename", "track.Map\"", flush);
  size_t folderFlush = first("fsync(", "<" + dir.string() + ">", rename);
  EXPECT_LT(flush, calls.size()) << "the temporary was not flushed after its bytes were written";
  EXPECT_LT(rename, calls.size()) << "no rename over the file after the flush";
  EXPECT_LT(folderFlush, calls.size()) << "the folder was not flushed after the rename";
  // Nothing more went into the temporary after it was flushed.
  EXPECT_EQ(first("write(", "<" + temporary + ">", flush), calls.size());
  std::ifstream saved(target);
  std::string content((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "new track");
}
#endif
