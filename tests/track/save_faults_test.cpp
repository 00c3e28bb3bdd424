// Saving a track when the storage fails: a file-size limit, a full
// filesystem, a read-only filesystem, and a process killed at any moment of
// a save. Each time the previous "maps/test.Map" must stay whole and byte for
// byte as it was, the grid in memory unchanged, and no half-written file left
// in its place.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "track/track.h"

namespace fs = std::filesystem;

// Tests that need a filesystem of their own skip where nothing can be
// mounted; under CI (CI=true, run as root) a skip would only hide that the
// test never ran, so there it fails.
#define SKIP_WITHOUT_MOUNT()                                                       \
  do {                                                                             \
    const char* ci = std::getenv("CI");                                            \
    if (ci && std::string(ci) == "true") FAIL() << "no small filesystem can be mounted under CI"; \
    GTEST_SKIP() << "no small filesystem can be mounted here";                     \
  } while (0)

namespace {

// Every value of the grid set to `value`, so that any file can be told apart.
void FillGrid(int32_t value) {
  for (int32_t& v : TrackMapBlock) v = value;
}

bool GridIs(int32_t value) {
  for (int32_t v : TrackMapBlock)
    if (v != value) return false;
  return true;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The file bytes of a grid filled with `value`.
std::vector<uint8_t> FileOf(int32_t value) {
  std::vector<uint8_t> bytes(MapFileBytes);
  for (size_t i = 0; i < bytes.size(); i += 4) {
    auto u = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; k++) bytes[i + k] = static_cast<uint8_t>(u >> (8 * k));
  }
  return bytes;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

constexpr int32_t OldValue = 0x01020304;
constexpr int32_t NewValue = -7;

class SaveFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = ::testing::TempDir() + "dash_save_faults_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder + "/maps");
    track = folder + "/maps/test.Map";
  }
  void TearDown() override {
    if (mounted) umount2((folder + "/maps").c_str(), MNT_DETACH);
    fs::remove_all(folder);
  }

  // A small memory filesystem over maps/ (needs root); false when the system
  // does not allow one.
  bool MountSmallFilesystem(const char* options) {
    if (geteuid() != 0) return false;
    if (mount("tmpfs", (folder + "/maps").c_str(), "tmpfs", 0, options) != 0) return false;
    mounted = true;
    return true;
  }

  // The previous track, saved normally, then the grid changed for the next save.
  void SaveOldTrackThenChangeGrid() {
    FillGrid(OldValue);
    ASSERT_TRUE(SaveTrackMap(track.c_str()));
    ASSERT_EQ(ReadBytes(track), FileOf(OldValue));
    FillGrid(NewValue);
  }

  void ExpectOldTrackAloneAndGridUnchanged() {
    EXPECT_EQ(ReadBytes(track), FileOf(OldValue)) << "the previous track was damaged";
    EXPECT_TRUE(GridIs(NewValue)) << "the grid changed";
    EXPECT_EQ(Entries(folder + "/maps"), std::vector<std::string>{"test.Map"}) << "a partial file was left";
  }

  std::string folder, track;
  bool mounted = false;
};

// A file-size limit below one track (as a quota would impose): the save fails
// cleanly, in a child process so that the limit binds nothing else.
TEST_F(SaveFaults, FileSizeLimitBelowOneTrack) {
  SaveOldTrackThenChangeGrid();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of killing us
    struct rlimit limit = {50000, 50000};
    setrlimit(RLIMIT_FSIZE, &limit);
    bool saved = SaveTrackMap(track.c_str());
    _exit(saved ? 1 : (GridIs(NewValue) ? 0 : 2));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the save was killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save reported success, 2: the grid changed";
  ExpectOldTrackAloneAndGridUnchanged();
}

// A filesystem with room for the previous track but not for a second copy:
// the disk fills up during the save.
TEST_F(SaveFaults, DiskFullDuringTheSave) {
  if (!MountSmallFilesystem("size=160k")) SKIP_WITHOUT_MOUNT();
  SaveOldTrackThenChangeGrid();
  int error = 0;
  EXPECT_FALSE(SaveTrackMap(track.c_str(), &error));
  EXPECT_EQ(error, ENOSPC) << "the editor would not say the disk is full";
  ExpectOldTrackAloneAndGridUnchanged();
}

// A disk with no room at all left, not even for an empty file.
TEST_F(SaveFaults, DiskAlreadyFull) {
  if (!MountSmallFilesystem("size=160k")) SKIP_WITHOUT_MOUNT();
  SaveOldTrackThenChangeGrid();
  std::string filler = folder + "/maps/filler";
  {
    std::ofstream fill(filler, std::ios::binary);
    std::vector<char> block(4096, 'x');
    while (fill.write(block.data(), block.size())) {
    }
  }
  int error = 0;
  EXPECT_FALSE(SaveTrackMap(track.c_str(), &error));
  EXPECT_EQ(error, ENOSPC);
  fs::remove(filler);
  ExpectOldTrackAloneAndGridUnchanged();
}

// A read-only filesystem refuses even root.
TEST_F(SaveFaults, ReadOnlyFilesystem) {
  if (!MountSmallFilesystem("size=1m")) SKIP_WITHOUT_MOUNT();
  SaveOldTrackThenChangeGrid();
  ASSERT_EQ(mount("tmpfs", (folder + "/maps").c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
  int error = 0;
  EXPECT_FALSE(SaveTrackMap(track.c_str(), &error));
  EXPECT_EQ(error, EROFS);
  EXPECT_FALSE(SaveTrackMap((folder + "/maps/other.Map").c_str(), &error));
  EXPECT_EQ(error, EROFS);
  ExpectOldTrackAloneAndGridUnchanged();
}

// A process killed at a random moment while it saves, again and again: the
// track on disk is always one complete save, never a mixture or a stub, and
// what the killed saves leave beside it never piles up: each save first
// removes the temporaries of earlier saves of the same track.
TEST_F(SaveFaults, KilledMidwayLeavesOneCompleteTrack) {
  FillGrid(0);
  ASSERT_TRUE(SaveTrackMap(track.c_str()));
  std::mt19937 random(12345);
  int lastSeen = 0;
  size_t leftBehind = 0;
  for (int round = 0; round < 25; round++) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int32_t k = 1;; k++) {
        FillGrid(round * 100000 + k);
        SaveTrackMap(track.c_str());
      }
    }
    usleep(std::uniform_int_distribution<int>(200, 20000)(random));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<uint8_t> bytes = ReadBytes(track);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(MapFileBytes)) << "round " << round;
    int32_t value;
    std::memcpy(&value, bytes.data(), 4);
    ASSERT_EQ(bytes, FileOf(value)) << "round " << round << ": the track mixes two saves";
    lastSeen = value;
    // At most the temporary of the save that was killed just now.
    std::vector<std::string> left = Entries(folder + "/maps");
    ASSERT_LE(left.size(), 2u) << "round " << round << ": temporaries pile up";
    leftBehind += left.size() - 1;
  }
  LoadTrackMap(track.c_str());
  EXPECT_TRUE(GridIs(lastSeen));
  // The next save that completes leaves the track alone in its folder.
  FillGrid(NewValue);
  ASSERT_TRUE(SaveTrackMap(track.c_str()));
  EXPECT_EQ(Entries(folder + "/maps"), std::vector<std::string>{"test.Map"});
  // The kills did land inside saves (else this test shows nothing).
  EXPECT_GT(leftBehind, 0u);
}

}  // namespace
