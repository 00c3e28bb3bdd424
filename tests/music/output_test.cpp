// The player's output: the block conversion, the volume table, the module
// sources, the getters, and the output thread's life on the clock back end
// (pause, resume, volume, jumps, stops and the end of a song without loop).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "tests/music/music_test_util.h"

namespace {

// Where a command's output goes unseen.
#ifdef _WIN32
const std::string NullDevice = "NUL";
#else
const std::string NullDevice = "/dev/null";
#endif

// Lets the clock play n blocks (at most 15) and waits for the thread to
// refill them, or for the song to stop.
bool PlayBlocks(uint32_t n) {
  uint32_t before = Music.stats.blocksFilled.load();
  AdvanceSongClock(n * BlockBytes);
  for (int i = 0; i < 5000; i++) {
    if (Music.stats.blocksFilled.load() >= before + n || !ClockAudioRing()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

bool PlayOneBlock() { return PlayBlocks(1); }

// The song position the output thread stored with the block it filled last;
// base is the fill count before PlaySong.
uint32_t LastFilledPosition(uint32_t base) {
  return Music.stats.positions[(Music.stats.blocksFilled.load() - base - 1) % RingBlocks].load();
}

// A looping one-channel song of 64 rows with a note on row 0 and a second
// order position.
XmModule LoopingSong() {
  XmModule m = OneChannelSong();
  m.patterns[0].At(0, 0, 1) = {NoteC4, 1, 0, 0, 0};
  m.orders = {0, 0, 0};
  return m;
}

std::vector<uint8_t> SongBytes;

uintptr_t Play(const XmModule& m, uint32_t flags) {
  SongBytes = WriteXm(m);
  return PlaySong(SongBytes.data(), static_cast<uint32_t>(SongBytes.size()), SongFromMemory | flags);
}

class Output : public testing::Test {
 protected:
  void SetUp() override { SelectSongOutput(SongOutputClock); }
  void TearDown() override {
    StopSong();
    SetSongVolume(25);
    ResumeSong();
    SelectSongOutput(SongOutputDevice);
  }
};

} // namespace

TEST(Conversion, Boundaries) {
  struct Case {
    int32_t value;
    int16_t sample;
  } cases[] = {
      {0, 0},           {4079, 0},           {-4079, 0},          {4080, 1},         {-4080, -1},
      {8160, 1},        {-8160, -1},         {267374640, 32767},  {-267374640, -32767},
      {INT32_MAX, 32767}, {INT32_MIN, -32767}, {133165088, 16319},
  };
  for (const Case& c : cases) {
    int32_t mix[2048] = {};
    int16_t out[2048];
    mix[0] = c.value;
    mix[1] = c.value;
    ConvertBlock(mix, out, 32768);
    EXPECT_EQ(out[0], c.sample) << c.value;
    EXPECT_EQ(out[1], c.sample) << c.value;
  }
  // Levels: the average magnitudes of the block, left in the high half.
  int32_t mix[2048];
  for (int i = 0; i < 2048; i++) mix[i] = (i & 1) ? -8160 * 100 : 8160 * 2000;
  int16_t out[2048];
  EXPECT_EQ(ConvertBlock(mix, out, 32768), (2000u << 16) | 100u);
  EXPECT_EQ(ConvertBlock(mix, out, 16423), (1002u << 16) | 50u); // volume level 22
}

TEST(Conversion, VolumeTable) {
  struct Case {
    uint32_t level, factor;
  } cases[] = {{0, 1}, {1, 130}, {2, 164}, {22, 16423}, {23, 20675}, {24, 26029}, {25, 32768}, {26, 32768}, {0xFFFFFFFFu, 32768}};
  for (const Case& c : cases) EXPECT_EQ(VolumeFactor(c.level), c.factor) << c.level;
}

TEST(Sources, MemoryReadsAndSeeks) {
  const uint8_t data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ASSERT_TRUE(OpenModuleSource(data, 10, SongFromMemory | SongFromFile)); // both bits: memory
  uint8_t buf[6];
  std::memset(buf, 0xEE, sizeof buf);
  SeekModule(7, false);
  ReadModule(buf, 6); // three bytes, then nothing
  EXPECT_EQ(buf[0], 8);
  EXPECT_EQ(buf[2], 10);
  EXPECT_EQ(buf[3], 0xEE);
  EXPECT_EQ(ModuleReadPosition(), 13); // the position grows by the full count
  SeekModule(-2, true);
  EXPECT_EQ(ModuleReadPosition(), 13); // 11 is beyond the size: unchanged
  SeekModule(10, false);
  EXPECT_EQ(ModuleReadPosition(), 10); // the size itself is allowed
  SeekModule(-11, true);
  EXPECT_EQ(ModuleReadPosition(), 10);
  SeekModule(-10, true);
  EXPECT_EQ(ModuleReadPosition(), 0);
  CloseModuleSource();
}

TEST(Sources, FileReadsMatchTheBytesAcrossCachePieces) {
  std::string path = std::string(std::getenv("MUSIC_TEST_TMP") ? std::getenv("MUSIC_TEST_TMP") : "/tmp") +
                     "/source_test.bin";
  std::vector<uint8_t> bytes(30000);
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  ASSERT_TRUE(OpenModuleSource(path.c_str(), 0, SongFromFile));
  // Reads of many sizes, some crossing 8 KB pieces, one long aligned middle.
  size_t pos = 0;
  for (uint32_t n : {3u, 8189u, 10u, 20000u, 1000u}) {
    std::vector<uint8_t> got(n, 0xEE);
    ReadModule(got.data(), n);
    for (uint32_t i = 0; i < n; i++) {
      uint8_t want = pos + i < bytes.size() ? bytes[pos + i] : 0xEE; // past the end: untouched
      ASSERT_EQ(got[i], want) << "offset " << pos + i;
    }
    pos += n;
  }
  SeekModule(5, false);
  uint8_t b = 0;
  ReadModule(&b, 1);
  EXPECT_EQ(b, bytes[5]);
  SeekModule(100000, false); // the file's size is not known: accepted
  EXPECT_EQ(ModuleReadPosition(), 100000);
  CloseModuleSource();
  EXPECT_FALSE(OpenModuleSource("/nonexistent/song.xm", 0, SongFromFile));
  CloseModuleSource();
  // A whole module from a file renders like the same bytes from memory.
  XmModule m = LoopingSong();
  std::vector<uint8_t> xm = WriteXm(m);
  f = std::fopen(path.c_str(), "wb");
  std::fwrite(xm.data(), 1, xm.size(), f);
  std::fclose(f);
  ASSERT_TRUE(OpenSongRender(path.c_str(), 0, SongFromFile));
  std::vector<int16_t> fromFile = RenderBlocks(30);
  ASSERT_TRUE(LoadBytes(xm));
  EXPECT_EQ(RenderBlocks(30), fromFile);
  StopSong();
}

TEST(Sources, BuiltInModulesByNameAndNumber) {
  std::vector<uint8_t> xm = WriteXm(LoopingSong());
  const SongResource table[] = {{"MENU", 101, xm.data(), static_cast<uint32_t>(xm.size())}};
  SetSongResources(table, 1);
  EXPECT_TRUE(OpenSongRender("MENU", 0, 0));
  EXPECT_STREQ(GetSongTitle(), "test");
  EXPECT_TRUE(OpenSongRender(reinterpret_cast<const void*>(uintptr_t{101}), 0, 0));
  EXPECT_FALSE(OpenSongRender("RACE", 0, 0));
  EXPECT_FALSE(OpenSongRender("MENU", 5, 0)); // no other module holds modules
  StopSong();
  SetSongResources(nullptr, 0);
}

TEST_F(Output, PlayFillsTheRingAndTheThreadRefillsPlayedBlocks) {
  uint32_t before = Music.stats.blocksFilled.load();
  ASSERT_NE(Play(LoopingSong(), 0), 0u);
  EXPECT_EQ(Music.stats.blocksFilled.load() - before, 16u); // the whole ring before the start
  EXPECT_STREQ(GetSongTitle(), "test");
  const int16_t* ring = ClockAudioRing();
  ASSERT_NE(ring, nullptr);
  uint32_t time = GetSongTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(Music.stats.blocksFilled.load() - before, 16u); // nothing played: nothing refilled
  ASSERT_TRUE(PlayOneBlock());
  EXPECT_GT(GetSongTime(), time);
  EXPECT_EQ(Music.stats.ringIndex.load(), 1u);
  // The ring holds the song: the same samples as rendering without output.
  std::vector<int16_t> played(ring, ring + 2048);
  StopSong();
  ASSERT_TRUE(LoadXm(LoopingSong()));
  std::vector<int16_t> rendered = RenderBlocks(17);
  // Block 0 of the ring was rewritten with the song's 17th block.
  EXPECT_TRUE(std::equal(played.begin(), played.begin() + 2048, rendered.begin() + 16 * 2048));
}

TEST_F(Output, PauseResumeAndVolume) {
  ASSERT_NE(Play(LoopingSong(), 0), 0u);
  ASSERT_TRUE(PlayOneBlock());
  PauseSong();
  ASSERT_TRUE(PlayOneBlock()); // the paused flag is read with the next block
  uint32_t time = GetSongTime();
  uint32_t position = GetSongPosition();
  uint32_t ringIndex = Music.stats.ringIndex.load();
  for (int i = 0; i < 3; i++) ASSERT_TRUE(PlayOneBlock());
  EXPECT_EQ(GetSongTime(), time);
  EXPECT_EQ(GetSongPosition(), position);
  EXPECT_EQ(Music.stats.ringIndex.load(), ringIndex);
  const int16_t* ring = ClockAudioRing();
  for (int i = 2 * 2048; i < 4 * 2048; i++) ASSERT_EQ(ring[i], 0) << "silent while paused";
  ResumeSong();
  SetSongVolume(0);
  ASSERT_TRUE(PlayOneBlock());
  EXPECT_GT(GetSongTime(), time);
  int peak = 0;
  for (int i = 5 * 2048; i < 6 * 2048; i++) peak = std::max(peak, std::abs(static_cast<int>(ring[i])));
  EXPECT_LE(peak, 1); // factor 1: practically silent, but playing
}

TEST_F(Output, StartPausedJumpAndRestart) {
  uint32_t base = Music.stats.blocksFilled.load();
  ASSERT_NE(Play(LoopingSong(), SongStartPaused), 0u);
  EXPECT_EQ(GetSongTime(), 0u);
  ResumeSong();
  JumpToOrder(2);
  ASSERT_TRUE(PlayBlocks(2));
  EXPECT_EQ(LastFilledPosition(base), 2u << 16); // taken at the first row
  ASSERT_TRUE(PlayBlocks(6));
  EXPECT_EQ(LastFilledPosition(base), (2u << 16) | 1);
  JumpToOrder(7); // at or beyond the song length: position 0, at the next row
  ASSERT_TRUE(PlayBlocks(7));
  EXPECT_EQ(LastFilledPosition(base) >> 16, 0u);
  // A new PlaySong stops the old song and starts from the beginning.
  ASSERT_NE(Play(LoopingSong(), 0), 0u);
  EXPECT_EQ(Music.stats.ringIndex.load(), 0u);
  EXPECT_LT(GetSongTime(), 400u);
}

TEST_F(Output, StopsAndTheGettersAfterThem) {
  EXPECT_EQ(PlaySong(nullptr, 0, 0), 0u); // nothing playing: nothing changes
  EXPECT_EQ(StopSong(), 0);
  ASSERT_NE(Play(LoopingSong(), 0), 0u);
  ASSERT_TRUE(PlayOneBlock());
  EXPECT_NE(GetSongLevels(), 0u);
  PlaySong(nullptr, 0, 0);
  EXPECT_EQ(GetSongLevels(), 0u);
  EXPECT_EQ(GetSongPosition(), 0u);
  EXPECT_EQ(GetSongTime(), 0u);
  EXPECT_STREQ(GetSongTitle(), "");
  EXPECT_EQ(GetSongInfo().channels, 0u);
  EXPECT_EQ(ClockAudioRing(), nullptr);
}

TEST_F(Output, TheEndOfASongWithoutLoop) {
  // Ends within the first 16 blocks: PlaySong fails.
  XmModule shortSong = OneChannelSong(2);
  EXPECT_EQ(Play(shortSong, SongNoLoop), 0u);
  EXPECT_EQ(GetSongTime(), 0u);
  // Ends later: the output thread releases the song itself, and a later
  // StopSong finds nothing left to release.
  XmModule longer = OneChannelSong(4);
  longer.orders = std::vector<uint8_t>(8, 0); // 31 rows x 6 x 960 frames: 174 blocks
  ASSERT_NE(Play(longer, SongNoLoop), 0u);
  for (int i = 0; i < 40 && ClockAudioRing(); i++) ASSERT_TRUE(PlayBlocks(8));
  EXPECT_EQ(ClockAudioRing(), nullptr); // stopped at once
  // The output thread resets the device first and clears the statistics
  // last; give it the moment it needs to finish its release.
  for (int i = 0; i < 200 && GetSongTime() != 0; i++) SleepMs(5);
  EXPECT_EQ(GetSongTime(), 0u);
  EXPECT_EQ(StopSong(), 0);
  EXPECT_EQ(Music.stats.blocksFilled.load() > 0, true);
}

// A program that ends while a song plays, through exit or by returning from
// main, ends the output thread on the way: a running thread left to the
// destructors would abort the program.
TEST_F(Output, EndingTheProgramWhileASongPlaysStopsTheThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (!Play(LoopingSong(), 0) || !PlayOneBlock()) std::_Exit(2);
        std::exit(3);
      },
      testing::ExitedWithCode(3), "");
}

TEST_F(Output, NoDeviceMeansNoSong) {
  // A module that does not load fails, whatever the output.
  std::vector<uint8_t> junk(100, 0xFF);
  EXPECT_EQ(PlaySong(junk.data(), 100, SongFromMemory), 0u);
  EXPECT_EQ(PlaySong("/nonexistent.xm", 0, SongFromFile), 0u);
}

TEST(DeviceOutput, PlaysOnTheSoundDevice) {
  // Under the tests the platform's device is SDL's disk driver, which takes
  // the sound at the real rate: the song advances by itself.
  if (!AudioStreamOpen()) GTEST_SKIP() << "no sound device";
  SelectSongOutput(SongOutputDevice);
  ASSERT_NE(Play(LoopingSong(), 0), 0u);
  for (int i = 0; i < 300 && GetSongTime() < 400; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(GetSongTime(), 400u); // 341 ms in the ring at the start, then refills
  StopSong();
  EXPECT_EQ(GetSongTime(), 0u);
}

TEST(Renderer, WritesExactlyOnePassOfTheSong) {
  std::string dir = std::getenv("MUSIC_TEST_TMP") ? std::getenv("MUSIC_TEST_TMP") : "/tmp";
  std::string in = dir + "/render_test.xm", out = dir + "/render_test.wav";
  XmModule m = LoopingSong();
  std::vector<uint8_t> xm = WriteXm(m);
  FILE* f = std::fopen(in.c_str(), "wb");
  std::fwrite(xm.data(), 1, xm.size(), f);
  std::fclose(f);
  ASSERT_EQ(std::system((std::string(XMRENDER) + " " + in + " " + out).c_str()), 0);
  std::vector<uint8_t> wav;
  f = std::fopen(out.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  for (int c; (c = std::fgetc(f)) != EOF;) wav.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  // Three orders of 64 rows of 5,760 frames, up to where the song would go
  // back to its first row: the looping song's first 1,080 blocks.
  ASSERT_TRUE(LoadBytes(xm));
  std::vector<int16_t> pcm = RenderBlocks(1080);
  StopSong();
  ASSERT_EQ(wav.size(), 44 + pcm.size() * 2);
  EXPECT_EQ(std::memcmp(wav.data() + 44, pcm.data(), pcm.size() * 2), 0);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  // Looping for a given time, and the failures.
  ASSERT_EQ(std::system((std::string(XMRENDER) + " --loop --seconds 1.5 " + in + " " + out).c_str()), 0);
  f = std::fopen(out.c_str(), "rb");
  std::fseek(f, 0, SEEK_END);
  EXPECT_EQ(std::ftell(f), 44 + 72000 * 4);
  std::fclose(f);
  EXPECT_NE(std::system((std::string(XMRENDER) + " " + out + " " + dir + "/x.wav > " + NullDevice).c_str()), 0);
  EXPECT_EQ(std::system((std::string(XMRENDER) + " --info " + in + " > " + NullDevice).c_str()), 0);
}
