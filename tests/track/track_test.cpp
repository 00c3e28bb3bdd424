// The track grid and its ".map" files: byte layout, short and long files,
// paths that cannot be opened, the replace-only-when-complete save and the
// default layout.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "tests/support/test_files.h"
#include "track/track.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Little-endian value number k of a byte buffer.
uint32_t ValueAt(const std::vector<uint8_t>& bytes, size_t k) {
  return uint32_t(bytes[4 * k]) | uint32_t(bytes[4 * k + 1]) << 8 | uint32_t(bytes[4 * k + 2]) << 16 |
         uint32_t(bytes[4 * k + 3]) << 24;
}

// A grid where every value differs and the extremes of int32 appear.
int32_t PatternValue(int x, int y, int f) {
  if (x == 3 && y == 4 && f == 5) return INT32_MIN;
  if (x == 50 && y == 50 && f == 9) return INT32_MAX;
  int32_t v = x * 1000000 + y * 1000 + f * 7 + 1;
  return (x + y + f) % 2 ? -v : v;
}

void FillPattern() {
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++)
      for (int f = 0; f < MapFields; f++) TrackMap(x, y, f) = PatternValue(x, y, f);
}

void FillWith(int32_t value) {
  for (int32_t& v : TrackMapBlock) v = value;
}

bool GridIsZero() {
  for (int32_t v : TrackMapBlock)
    if (v != 0) return false;
  return true;
}

class TrackFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTrackMap();
    dir = MakeTestFolder("track_tests");
  }
  void TearDown() override { RemoveTestFolder(dir); }
  std::string PathOf(const char* name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST(TrackGrid, BlockRunsXSlowestAndLimitsAreSet) {
  InitTrackMap();
  EXPECT_EQ(MapLimitX, 50);
  EXPECT_EQ(MapLimitY, 50);
  EXPECT_EQ(&TrackMap(1, 0, 0), &TrackMapBlock[510]);
  EXPECT_EQ(&TrackMap(0, 1, 0), &TrackMapBlock[10]);
  EXPECT_EQ(&TrackMap(50, 50, 9), &TrackMapBlock[26009]);
  EXPECT_TRUE(GridIsZero());
}

TEST_F(TrackFiles, SaveWritesEveryValueLittleEndianYOuterAndLoadsBack) {
  FillPattern();
  std::string path = PathOf("pattern.map");
  ASSERT_TRUE(SaveTrackMap(path.c_str()));
  std::vector<uint8_t> bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 104040u);
  for (int y = 0; y < MapSize; y++)
    for (int x = 0; x < MapSize; x++)
      for (int f = 0; f < MapFields; f++)
        ASSERT_EQ(ValueAt(bytes, (y * 51 + x) * 10 + f), uint32_t(PatternValue(x, y, f)))
            << "cell " << x << "," << y << " field " << f;
  // The two landmarks of the order: (1, 0) at byte 40, (0, 1) at byte 2040.
  EXPECT_EQ(ValueAt(bytes, 10), uint32_t(PatternValue(1, 0, 0)));
  EXPECT_EQ(ValueAt(bytes, 510), uint32_t(PatternValue(0, 1, 0)));
  // Byte order itself, independent of the host: -1001 = 0xFFFFFC17.
  EXPECT_EQ(PatternValue(0, 1, 0), -1001);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 2040, bytes.begin() + 2044),
            (std::vector<uint8_t>{0x17, 0xFC, 0xFF, 0xFF}));

  FillWith(12345);
  LoadTrackMap(path.c_str());
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++)
      for (int f = 0; f < MapFields; f++) ASSERT_EQ(TrackMap(x, y, f), PatternValue(x, y, f));
}

TEST_F(TrackFiles, LoadPlacesHandWrittenValues) {
  std::vector<uint8_t> bytes(104040, 0);
  auto put = [&](size_t offset, std::vector<uint8_t> v) { std::copy(v.begin(), v.end(), bytes.begin() + offset); };
  put(40, {0x44, 0x33, 0x22, 0x11});    // (1, 0) tile
  put(2040, {0xFE, 0xFF, 0xFF, 0xFF});  // (0, 1) tile = -2
  put(4 * ((7 * 51 + 9) * 10 + 4), {0x68, 0x01, 0x00, 0x00}); // (9, 7) objectRotation = 360
  put(104036, {0x00, 0x00, 0x00, 0x80}); // (50, 50) field 9 = INT32_MIN
  std::string path = PathOf("hand.map");
  WriteBytes(path, bytes);
  FillWith(7);
  LoadTrackMap(path.c_str());
  EXPECT_EQ(TrackMap(1, 0, FieldTile), 0x11223344);
  EXPECT_EQ(TrackMap(0, 1, FieldTile), -2);
  EXPECT_EQ(TrackMap(9, 7, FieldObjectRotation), 360);
  EXPECT_EQ(TrackMap(50, 50, 9), INT32_MIN);
  EXPECT_EQ(TrackMap(0, 0, FieldTile), 0);
  EXPECT_EQ(TrackMap(7, 9, FieldObjectRotation), 0);
}

TEST_F(TrackFiles, ShortAndLongFiles) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t field0, field1, field2;
  };
  std::vector<uint8_t> longFile(104040 + 64, 0xAB);
  const Case cases[] = {
      {"empty", {}, 0, 0, 0},
      {"eight bytes", {1, 0, 0, 0, 2, 0, 0, 0}, 1, 2, 0},
      // The cut value keeps its low-order bytes; the missing ones are 0.
      {"six bytes", {1, 0, 0, 0, 0x34, 0x12}, 1, 0x1234, 0},
      {"nine bytes", {1, 0, 0, 0, 2, 0, 0, 0, 0xFF}, 1, 2, 0xFF},
      {"long", longFile, int32_t(0xABABABAB), int32_t(0xABABABAB), int32_t(0xABABABAB)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = PathOf("short.map");
    WriteBytes(path, c.bytes);
    FillWith(99);
    LoadTrackMap(path.c_str());
    EXPECT_EQ(TrackMap(0, 0, 0), c.field0);
    EXPECT_EQ(TrackMap(0, 0, 1), c.field1);
    EXPECT_EQ(TrackMap(0, 0, 2), c.field2);
    if (c.bytes.size() < 104040) {
      // Everything after the file's values is 0.
      int nonZero = 0;
      for (int32_t v : TrackMapBlock) nonZero += v != 0;
      EXPECT_EQ(nonZero, (c.field0 != 0) + (c.field1 != 0) + (c.field2 != 0));
    } else {
      EXPECT_EQ(TrackMap(50, 50, 9), int32_t(0xABABABAB));
    }
    EXPECT_EQ(fs::file_size(path), c.bytes.size()); // loading never writes
  }
}

TEST_F(TrackFiles, MissingFileIsCreatedEmptyAndGivesZeroGrid) {
  std::string path = PathOf("new.map");
  FillWith(5);
  LoadTrackMap(path.c_str());
  EXPECT_TRUE(GridIsZero());
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(TrackFiles, UnopenablePathsGiveZeroGridAndCreateNothing) {
  const std::string paths[] = {"", PathOf("no/such/folder.map"), dir.string()};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    FillWith(5);
    LoadTrackMap(path.c_str());
    EXPECT_TRUE(GridIsZero());
  }
  EXPECT_FALSE(fs::exists(dir / "no"));
  LoadTrackMap(nullptr);
  EXPECT_TRUE(GridIsZero());
}

TEST_F(TrackFiles, ReadOnlyFileLoadsItsContent) {
  FillPattern();
  std::string path = PathOf("locked.map");
  ASSERT_TRUE(SaveTrackMap(path.c_str()));
  MakeReadOnly(path);
  FillWith(0);
  LoadTrackMap(path.c_str());
  EXPECT_EQ(TrackMap(1, 0, 0), PatternValue(1, 0, 0));
  EXPECT_EQ(TrackMap(50, 50, 9), INT32_MAX);
}

TEST(TrackFilesBusy, FileThatCannotBeOpenedForWritingLoadsItsContent) {
  // A running program cannot be opened for writing, not even by root: this
  // test's own executable stands in for a track locked by another program.
  const std::string self = OwnExecutable();
  std::vector<uint8_t> bytes = ReadBytes(self);
  ASSERT_GE(bytes.size(), size_t(MapFileBytes));
  InitTrackMap();
  LoadTrackMap(self.c_str());
  EXPECT_EQ(uint32_t(TrackMap(0, 0, 0)), ValueAt(bytes, 0)); // the executable's magic
#ifdef _WIN32
  EXPECT_EQ(uint32_t(TrackMap(0, 0, 0)) & 0xFFFF, 0x5A4Du); // "MZ"
#else
  EXPECT_EQ(uint32_t(TrackMap(0, 0, 0)), 0x464C457Fu);
#endif
  EXPECT_EQ(uint32_t(TrackMap(7, 3, 2)), ValueAt(bytes, (3 * 51 + 7) * 10 + 2));
  EXPECT_EQ(uint32_t(TrackMap(50, 50, 9)), ValueAt(bytes, 26009));
}

TEST_F(TrackFiles, SaveThatCannotBeMadeReportsFailureAndChangesNothing) {
  FillPattern();
  fs::create_directory(dir / "folder.map");
  const std::string paths[] = {"", PathOf("no/such/folder.map"), PathOf("folder.map"), PathOf("trailing/")};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(SaveTrackMap(path.c_str()));
  }
  EXPECT_FALSE(SaveTrackMap(nullptr));
  EXPECT_TRUE(fs::is_directory(dir / "folder.map"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1); // only the folder
  EXPECT_EQ(TrackMap(50, 50, 9), INT32_MAX);
}

#ifndef _WIN32
// Saves onto a read-only track and into a read-only folder; returns a bit per
// check that went wrong (0 when all held).
int SaveIntoReadOnlyPlaces(const fs::path& dir) {
  FillPattern();
  int wrong = 0;
  fs::path locked = dir / "locked.map";
  WriteBytes(locked, {1, 2, 3});
  if (chmod(locked.c_str(), 0444) != 0) wrong |= 1;
  if (SaveTrackMap(locked.c_str())) wrong |= 2;
  if (ReadBytes(locked) != std::vector<uint8_t>{1, 2, 3}) wrong |= 4;
  fs::path closed = dir / "closed";
  fs::create_directory(closed);
  if (chmod(closed.c_str(), 0555) != 0) wrong |= 8;
  if (SaveTrackMap((closed / "t.map").c_str())) wrong |= 16;
  if (!fs::is_empty(closed)) wrong |= 32;
  return wrong;
}
#endif

TEST_F(TrackFiles, SaveIntoReadOnlyPlacesFails) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows lets anyone create files in a folder with the read-only attribute; "
                  "the read-only track is ReadOnlyTrackIsKeptForRootToo's case";
#else
  if (geteuid() != 0) {
    EXPECT_EQ(SaveIntoReadOnlyPlaces(dir), 0);
    return;
  }
  // Root may write everywhere: run the checks as an ordinary user in a child.
  const uid_t nobody = 65534;
  ASSERT_EQ(chown(dir.c_str(), nobody, nobody), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(100);
    _exit(SaveIntoReadOnlyPlaces(dir));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "bit mask of the checks that failed";
#endif
}

TEST_F(TrackFiles, SaveThatFailsMidwayLeavesTheOldFileWhole) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file-size limit per process; a save that fails after writing its "
                  "temporary is SaveOverAFileHeldOpenKeepsItAndSaysItIsInUse's case";
#else
  std::string path = PathOf("test.Map");
  ResetTrackMap();
  ASSERT_TRUE(SaveTrackMap(path.c_str()));
  std::vector<uint8_t> before = ReadBytes(path);

  // Cap the size of files this process may write, as a full disk would.
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit old = {};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit capped = old;
  capped.rlim_cur = 50000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
  FillPattern();
  bool saved = SaveTrackMap(path.c_str());
  setrlimit(RLIMIT_FSIZE, &old);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1); // no temporary left behind
  EXPECT_EQ(TrackMap(50, 50, 9), INT32_MAX);                   // the grid is untouched
  // And the next save goes through.
  ASSERT_TRUE(SaveTrackMap(path.c_str()));
  EXPECT_EQ(ValueAt(ReadBytes(path), 26009), uint32_t(INT32_MAX));
#endif
}

TEST_F(TrackFiles, SaveReplacesAnOlderFileKeepingPermissionsAndLinks) {
  std::string path = PathOf("old.map");
  WriteBytes(path, std::vector<uint8_t>(200000, 0xEE));
#ifdef _WIN32
  // No modes or links to keep (making links needs a privilege): the longer
  // old file is replaced whole, twice, leaving no temporary.
  for (int32_t first : {PatternValue(0, 0, 0), 77}) {
    FillPattern();
    TrackMap(0, 0, 0) = first;
    ASSERT_TRUE(SaveTrackMap(path.c_str()));
    EXPECT_EQ(fs::file_size(path), 104040u);
    EXPECT_EQ(ValueAt(ReadBytes(path), 0), uint32_t(first));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
#else
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  fs::create_symlink(path, dir / "link.map");
  FillPattern();
  ASSERT_TRUE(SaveTrackMap(PathOf("link.map").c_str()));
  EXPECT_TRUE(fs::is_symlink(dir / "link.map"));
  EXPECT_EQ(fs::file_size(path), 104040u);
  EXPECT_EQ(ValueAt(ReadBytes(path), 0), uint32_t(PatternValue(0, 0, 0)));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2);
#endif
}

// A FIFO or a device in place of the track loads as no track at once: the
// load never waits for a writer (in a child, so that a hang ends the test
// instead of the suite).
TEST_F(TrackFiles, FifoOrDeviceInPlaceOfTheTrackGivesZeroGridAtOnce) {
#ifdef _WIN32
  // Windows' file systems have no FIFOs; its null device stands in for one.
  FillWith(5);
  LoadTrackMap("NUL");
  EXPECT_TRUE(GridIsZero());
#else
  std::string fifo = PathOf("test.Map");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(20); // a load that blocks is killed here and fails below
      FillWith(5);
      LoadTrackMap(path.c_str());
      _exit(GridIsZero() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the load blocked (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the grid is not all zero";
  }
  struct stat info;
  ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was replaced";
#endif
}

// Every name that fits the folder can be saved: the temporary name is short
// whatever the track is called. A name past the system's limit fails and
// says so.
TEST_F(TrackFiles, LongestLegalNamesSaveAndTooLongOnesSayWhy) {
#ifdef _WIN32
  // Windows limits the whole path: 259 characters (MAX_PATH with its NUL).
  const size_t longest = 259 - (dir.string().size() + 1);
#else
  const size_t longest = 255; // a name of the folder
#endif
  FillPattern();
  for (size_t length : {longest - 13, longest}) {
    std::string name = std::string(length - 4, 'n') + ".map";
    int error = -1;
    EXPECT_TRUE(SaveTrackMap((dir / name).string().c_str(), &error)) << length;
    EXPECT_EQ(error, 0);
    EXPECT_EQ(fs::file_size(dir / name), 104040u);
    FillWith(0);
    LoadTrackMap((dir / name).string().c_str());
    EXPECT_EQ(TrackMap(50, 50, 9), INT32_MAX);
    FillPattern();
  }
  int error = 0;
  EXPECT_FALSE(SaveTrackMap((dir / std::string(longest + 1, 'n')).string().c_str(), &error));
  EXPECT_EQ(error, ENAMETOOLONG);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2); // the two saves, no temporary
}

// A track whose mode makes it read-only is never replaced, by root neither
// (root may write any file; the mode still says the track is not to change).
TEST_F(TrackFiles, ReadOnlyTrackIsKeptForRootToo) {
  fs::path locked = dir / "locked.map";
  WriteBytes(locked, {1, 2, 3});
  MakeReadOnly(locked);
  FillPattern();
  int error = 0;
  EXPECT_FALSE(SaveTrackMap(locked.string().c_str(), &error));
  EXPECT_EQ(error, EPERM);
  EXPECT_EQ(ReadBytes(locked), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
  // A saved folder is refused as a folder, a missing folder as missing.
  EXPECT_FALSE(SaveTrackMap(dir.string().c_str(), &error));
  EXPECT_EQ(error, EISDIR);
  EXPECT_FALSE(SaveTrackMap(PathOf("no/such.map").c_str(), &error));
  EXPECT_EQ(error, ENOENT);
}

#ifdef _WIN32
// A track that another program holds open without sharing cannot be
// replaced: the save fails after writing its temporary, says the file is in
// use, and leaves the track and its folder as they were; once the other
// program lets go, the save goes through.
TEST_F(TrackFiles, SaveOverAFileHeldOpenKeepsItAndSaysItIsInUse) {
  fs::path held = dir / "held.map";
  WriteBytes(held, {1, 2, 3});
  FillPattern();
  int error = 0;
  {
    FileHeldOpen other(held);
    ASSERT_TRUE(other.Held());
    EXPECT_FALSE(SaveTrackMap(held.string().c_str(), &error));
    EXPECT_EQ(error, EBUSY);
  }
  EXPECT_EQ(ReadBytes(held), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
  EXPECT_TRUE(SaveTrackMap(held.string().c_str(), &error));
  EXPECT_EQ(fs::file_size(held), 104040u);
}
#endif

TEST(TrackLayout, ResetGivesTheDefaultLayoutAndKeepsReservedFields) {
  InitTrackMap();
  for (int x = 0; x < MapSize; x++)
    for (int y = 0; y < MapSize; y++)
      for (int f = 0; f < MapFields; f++) TrackMap(x, y, f) = PatternValue(x, y, f);
  ResetTrackMap();
  struct Cell {
    int x, y, tile;
  };
  const Cell cells[] = {{10, 5, 2},  {5, 40, 2},  {45, 10, 2}, {10, 0, 2},  {0, 10, 2},  {40, 50, 2},
                        {10, 10, 2}, {40, 40, 2}, {11, 11, 1}, {39, 39, 1}, {25, 25, 1}, {11, 39, 1},
                        {0, 0, 22},  {50, 50, 22}, {9, 9, 22},  {41, 41, 22}, {11, 41, 22}, {25, 9, 22}};
  for (const Cell& c : cells) EXPECT_EQ(TrackMap(c.x, c.y, FieldTile), c.tile) << c.x << "," << c.y;
  int ones = 0, twos = 0;
  for (int x = 0; x < MapSize; x++) {
    for (int y = 0; y < MapSize; y++) {
      ones += TrackMap(x, y, FieldTile) == 1;
      twos += TrackMap(x, y, FieldTile) == 2;
      for (int f = 1; f <= 4; f++) ASSERT_EQ(TrackMap(x, y, f), 0);
      for (int f = 5; f <= 9; f++) ASSERT_EQ(TrackMap(x, y, f), PatternValue(x, y, f));
    }
  }
  EXPECT_EQ(ones, 29 * 29);
  EXPECT_EQ(twos, 4 * 51 - 4);
}

// The track check: what a driver would hit, as one line, for every kind of
// grid (garbage values never crash it and give a clear text).
void LayCheckRing(bool closed) {
  InitTrackMap();
  for (int x = 0; x < 51; x++)
    for (int y = 0; y < 51; y++) TrackMap(x, y, FieldTile) = 22;
  // A ring x 10..20, y 11..16 through the start cell (16, 11).
  for (int x = 10; x <= 20; x++) TrackMap(x, 11, FieldTile) = TrackMap(x, 16, FieldTile) = 1;
  for (int y = 11; y <= 16; y++) {
    TrackMap(20, y, FieldTile) = 2;
    if (closed) TrackMap(10, y, FieldTile) = 2;
  }
}

TEST(TrackCheck, TellsWhatADriverWouldHit) {
  struct Case {
    const char* name;
    void (*lay)();
    std::string said;
  };
  const Case cases[] = {
      {"closed ring", [] { LayCheckRing(true); }, ""},
      {"empty grid", [] { InitTrackMap(); }, "NO ROAD AT THE START"},
      {"open ring", [] { LayCheckRing(false); }, "NO CLOSED ROAD AT START"},
      {"barrier on the start", [] { LayCheckRing(true); TrackMap(16, 11, FieldSurface) = 2; },
       "NO ROAD AT THE START"},
      {"one object", [] { LayCheckRing(true); TrackMap(20, 13, FieldObject) = 3; },
       "AN OBJECT ON THE ROAD AT X 20 Y 13"},
      {"objects off the road or unknown", [] {
         LayCheckRing(true);
         TrackMap(15, 13, FieldObject) = 1;  // infield
         TrackMap(12, 11, FieldObject) = 99; // no such object
         TrackMap(13, 11, FieldObject) = -4;
       }, ""},
      {"three objects, an open ring", [] {
         LayCheckRing(false);
         TrackMap(18, 16, FieldObject) = 1;
         TrackMap(12, 11, FieldObject) = 4;
         TrackMap(20, 12, FieldObject) = 2;
       }, "NO CLOSED ROAD AT START. 3 OBJECTS ON THE ROAD. FIRST X 12 Y 11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.lay();
    EXPECT_EQ(CheckTrack(), c.said);
  }
  // NEW's layout: the start line crosses the whole square and both frame
  // lines, so no road comes back round to it.
  InitTrackMap();
  ResetTrackMap();
  EXPECT_EQ(CheckTrack(), "NO CLOSED ROAD AT START");
}

TEST(TrackCheck, GarbageValuesGiveAClearTextAndChangeNothing) {
  uint32_t seed = 12345;
  for (int round = 0; round < 20; round++) {
    for (int32_t& v : TrackMapBlock) {
      seed = seed * 1103515245u + 12345u;
      // Mostly small values (so roads and objects appear), some extreme ones.
      v = round % 2 ? static_cast<int32_t>(seed) : static_cast<int32_t>(seed >> 16) % 24 - 2;
    }
    std::vector<int32_t> before(TrackMapBlock, TrackMapBlock + MapValueCount);
    std::string said = CheckTrack();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), TrackMapBlock));
    EXPECT_LE(said.size(), 63u) << said;
    for (char c : said) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.') << said;
  }
}

} // namespace
