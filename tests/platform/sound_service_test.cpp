// The sound-effect slots and the music stream: good, missing and broken WAV
// files, restart and loop, frequency, and the stream's play position.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

class SoundServiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "disk", 1);
    if (!std::getenv("SDL_DISKAUDIOFILE")) setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    char name[] = "sound_service_test";
    char* argv[] = {name, nullptr};
    InitPlatform(1, argv);
    InitSound();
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
  std::vector<uint8_t> wav = MakeWav(8000, 800);
  wav.resize(wav.size() - 1000); // the data chunk claims more than the file holds
  LoadEffect(4, WriteFile("cut.wav", wav).c_str());
  PlayEffect(4); // either silent or the samples present; never a crash
  SleepMs(50);
  SUCCEED();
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
