// The sound-effect slots and the music stream: good, missing and broken WAV
// files (a cut one plays what it holds, as heard on the device), restart and
// loop, frequency, and the stream's play position.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "tests/platform/wav_writer.h"

namespace {

// A mono 16-bit WAV of `samples` samples of a square wave at `rate` Hz.
std::vector<uint8_t> MakeWav(int rate, int samples) {
  std::vector<int16_t> values(static_cast<size_t>(samples));
  for (int i = 0; i < samples; i++) values[i] = static_cast<int16_t>((i / 20) % 2 ? 8000 : -8000);
  return wav_writer::MonoWav16(rate, values);
}

std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = ::testing::TempDir() + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    ADD_FAILURE() << "cannot write " << path;
    return path;
  }
  // An empty vector's data() may be null, which fwrite must not be given.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

}  // namespace

// SDL's disk driver writes what the device plays, in real time, to a file of
// the test's own: the tests listen to it.
class SoundServiceTest : public ::testing::Test {
 protected:
  static constexpr size_t BufferBytes = 1024 * 4; // one device buffer: 1,024 stereo frames

  static std::string& OutputPath() {
    static std::string path = ::testing::TempDir() + "sound_service_test_" + std::to_string(getpid()) + ".raw";
    return path;
  }

  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", OutputPath().c_str(), 1);
    char name[] = "sound_service_test";
    char* argv[] = {name, nullptr};
    InitPlatform(1, argv);
    InitSound();
    ASSERT_EQ(AudioStreamOpen(), 1) << "no sound device";
  }
  static void TearDownTestSuite() { std::remove(OutputPath().c_str()); }

  // Polls `done` for up to five seconds.
  static bool WaitFor(const std::function<bool()>& done) {
    for (int waited = 0; waited < 5000; waited += 5) {
      if (done()) return true;
      SleepMs(5);
    }
    return done();
  }
  static size_t OutputBytes() {
    struct stat s;
    return stat(OutputPath().c_str(), &s) == 0 ? static_cast<size_t>(s.st_size) : 0;
  }
  static bool OutputGrowsBy(size_t bytes) {
    const size_t target = OutputBytes() + bytes;
    return WaitFor([target] { return OutputBytes() >= target; });
  }
  // The 16-bit samples played from byte `from` of the output on.
  static std::vector<int16_t> OutputFrom(size_t from) {
    std::vector<int16_t> samples;
    FILE* f = std::fopen(OutputPath().c_str(), "rb");
    if (!f) return samples;
    std::fseek(f, static_cast<long>(from), SEEK_SET);
    int16_t block[4096];
    for (size_t n; (n = std::fread(block, 2, 4096, f)) > 0;) samples.insert(samples.end(), block, block + n);
    std::fclose(f);
    return samples;
  }
};

TEST_F(SoundServiceTest, EffectPlaysOnceAndRestarts) {
  LoadEffect(3, WriteFile("hit.wav", MakeWav(22050, 2205)).c_str()); // 0.1 s
  EXPECT_EQ(GetEffectFrequency(3), 22050);
  EXPECT_EQ(EffectIsPlaying(3), 0);
  PlayEffect(3);
  EXPECT_EQ(EffectIsPlaying(3), 1);
  SleepMs(400);
  EXPECT_EQ(EffectIsPlaying(3), 0) << "a one-shot effect ends by itself";
  PlayEffect(3);
  PlayEffect(3); // a restart while playing is fine
  EXPECT_EQ(EffectIsPlaying(3), 1);
}

TEST_F(SoundServiceTest, LoopedEffectKeepsPlayingAtItsFrequency) {
  LoadEffect(5, WriteFile("motor.wav", MakeWav(8000, 800)).c_str());
  PlayEffectLooped(5, 1);
  SetEffectFrequency(5, 12800);
  SleepMs(400);
  EXPECT_EQ(EffectIsPlaying(5), 1);
  EXPECT_EQ(GetEffectFrequency(5), 12800);
}

TEST_F(SoundServiceTest, BadFilesLeaveTheSlotSilent) {
  std::vector<uint8_t> good = MakeWav(8000, 800);
  struct Case { const char* name; std::vector<uint8_t> bytes; };
  std::vector<Case> cases = {
      {"empty.wav", {}},
      {"header-only.wav", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"not-a-wav.wav", std::vector<uint8_t>(100, 0x41)},
  };
  for (const Case& c : cases) {
    // A good effect first: a bad file loaded over it empties the slot.
    LoadEffect(0, WriteFile("good.wav", good).c_str());
    ASSERT_EQ(GetEffectFrequency(0), 8000);
    LoadEffect(0, WriteFile(c.name, c.bytes).c_str());
    EXPECT_EQ(GetEffectFrequency(0), 0) << c.name;
    PlayEffect(0);
    EXPECT_EQ(EffectIsPlaying(0), 0) << c.name;
  }
  LoadEffect(0, "/nonexistent/folder/quitsch.wav");
  PlayEffectLooped(0, 1);
  SetEffectFrequency(0, 9000);
  EXPECT_EQ(EffectIsPlaying(0), 0);
  // Slots outside the table are ignored.
  LoadEffect(99, "x.wav");
  PlayEffect(-1);
  SetEffectFrequency(16, 100);
}

TEST_F(SoundServiceTest, TruncatedDataPlaysWhatIsThere) {
  // At the output's own rate the mixer plays the file's samples one for one.
  std::vector<int16_t> values(600);
  for (size_t i = 0; i < values.size(); i++) values[i] = static_cast<int16_t>(1000 + 37 * i);
  std::vector<uint8_t> wav = wav_writer::MonoWav16(48000, values);
  const size_t present = 400;
  wav.resize(wav.size() - 2 * (values.size() - present)); // the data chunk claims 600 samples
  for (int s = 0; s < 16; s++) StopEffect(s);
  AudioStreamStop();
  LoadEffect(4, WriteFile("cut.wav", wav).c_str());
  ASSERT_EQ(GetEffectFrequency(4), 48000) << "the samples present are kept";

  // What the device played before this point is silence or earlier sounds:
  // let a few buffers of silence pass, then listen from there.
  ASSERT_TRUE(OutputGrowsBy(4 * BufferBytes));
  const size_t from = OutputBytes();
  PlayEffect(4);
  ASSERT_TRUE(WaitFor([] { return EffectIsPlaying(4) == 0; })) << "a one-shot effect ends by itself";
  ASSERT_TRUE(OutputGrowsBy(4 * BufferBytes));

  std::vector<int16_t> heard = OutputFrom(from); // interleaved stereo
  size_t first = 0;
  while (first < heard.size() && heard[first] == 0) first++;
  ASSERT_LT(first, heard.size()) << "the effect was never heard";
  ASSERT_EQ(first % 2, 0u);
  ASSERT_GE(heard.size(), first + 2 * present + 2 * BufferBytes / 4);
  for (size_t i = 0; i < present; i++) {
    ASSERT_EQ(heard[first + 2 * i], values[i]) << "left, sample " << i;
    ASSERT_EQ(heard[first + 2 * i + 1], values[i]) << "right, sample " << i;
  }
  size_t sounding = 0;
  for (size_t i = first + 2 * present; i < heard.size(); i++) sounding += heard[i] != 0;
  EXPECT_EQ(sounding, 0u) << "after the samples present comes silence";
}

TEST_F(SoundServiceTest, StreamPositionAdvancesWhileTheRingPlays) {
  ASSERT_EQ(AudioStreamOpen(), 1);
  static int16_t ring[32768] = {};
  ASSERT_EQ(AudioStreamStart(ring, sizeof ring), 1);
  uint32_t first = AudioStreamPosition();
  SleepMs(300);
  uint32_t later = AudioStreamPosition();
  AudioStreamStop();
  // 48,000 frames of 4 bytes per second: 300 ms are about 57,600 bytes.
  EXPECT_GT(later - first, 20000u);
  EXPECT_LT(later - first, 200000u);
  // Once stopped, the ring is no longer read.
  uint32_t stopped = AudioStreamPosition();
  SleepMs(100);
  EXPECT_EQ(AudioStreamPosition(), stopped);
}
