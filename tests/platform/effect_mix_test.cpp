// Sound effects as the device mixes them, captured through SDL's disk driver:
// a full-scale effect played at a rate other than its own is interpolated
// between its samples and never jumps outside them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/platform/wav_writer.h"

namespace {

// A mono 16-bit WAV whose samples alternate between low and high.
std::vector<uint8_t> SquareWav(int rate, int samples, int low, int high) {
  std::vector<int16_t> values(static_cast<size_t>(samples));
  for (int i = 0; i < samples; i++) values[i] = static_cast<int16_t>(i % 2 ? high : low);
  return wav_writer::MonoWav16(rate, values);
}

std::string Temp(const std::string& name) {
  return ::testing::TempDir() + "dash_mix_" + std::to_string(getpid()) + "_" + name;
}

}  // namespace

// Alternating samples of -20000 and +20000 played at 44,100 Hz on the 48 kHz
// device: every mixed sample lies between the two, whatever the fraction
// between neighbours (their difference times the fraction does not fit in 32
// bits).
TEST(EffectMix, InterpolationStaysBetweenNeighbouringSamples) {
  std::string output = Temp("device.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  char name[] = "effect_mix_test";
  char* argv[] = {name, nullptr};
  InitPlatform(1, argv);
  InitSound();

  std::string wav = Temp("square.wav");
  std::vector<uint8_t> bytes = SquareWav(44100, 4000, -20000, 20000);
  std::FILE* f = std::fopen(wav.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);

  LoadEffect(2, wav.c_str());
  ASSERT_EQ(GetEffectFrequency(2), 44100);
  PlayEffectLooped(2, 1);
  SleepMs(400);
  ASSERT_TRUE(EffectIsPlaying(2));
  PlayEffectLooped(2, 0);
  SetEffectFrequency(2, 0);

  std::FILE* in = std::fopen(output.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  std::vector<int16_t> mixed(48000 * 2);
  size_t got = std::fread(mixed.data(), 2, mixed.size(), in);
  std::fclose(in);
  ASSERT_GT(got, 4000u) << "the device wrote too little";
  int outside = 0, lowest = 0, highest = 0;
  for (size_t i = 0; i < got; i++) {
    if (mixed[i] < -20000 || mixed[i] > 20000) outside++;
    lowest = std::min<int>(lowest, mixed[i]);
    highest = std::max<int>(highest, mixed[i]);
  }
  EXPECT_EQ(outside, 0) << "mixed samples span " << lowest << " .. " << highest;
  EXPECT_LT(lowest, -10000);
  EXPECT_GT(highest, 10000);
  std::remove(wav.c_str());
  std::remove(output.c_str());
}

// The samples the device has written to `path` so far.
std::vector<int16_t> Recorded(const std::string& path) {
  std::vector<int16_t> samples;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return samples;
  int16_t buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 2, 4096, in)) > 0) samples.insert(samples.end(), buffer, buffer + got);
  std::fclose(in);
  return samples;
}

// How many recorded samples have the value v.
size_t CountOf(const std::vector<int16_t>& samples, int v) {
  size_t n = 0;
  for (int16_t s : samples) n += s == v;
  return n;
}

// A steady effect of 16000 looped at a quarter of its volume is mixed as
// 4000, at full volume as 16000, at volume 0 as silence, with nothing in
// between: the slot's loudness scales each of its samples.
TEST(EffectMix, TheSlotsVolumeScalesItsSamples) {
  std::string output = Temp("volume.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  char name[] = "effect_mix_test";
  char* argv[] = {name, nullptr};
  InitPlatform(1, argv);
  InitSound();
  std::string wav = Temp("steady.wav");
  std::vector<uint8_t> bytes = SquareWav(48000, 4800, 16000, 16000);
  std::FILE* f = std::fopen(wav.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  LoadEffect(2, wav.c_str());
  EXPECT_EQ(GetEffectVolume(2), FullEffectVolume);

  // Waits (up to a minute of a slow machine) until 9600 samples of v are in.
  auto waitFor = [&output](int v) {
    for (int tries = 0; tries < 6000 && CountOf(Recorded(output), v) < 9600; tries++) SleepMs(10);
    return CountOf(Recorded(output), v) >= 9600;
  };
  SetEffectVolume(2, FullEffectVolume / 4);
  PlayEffectLooped(2, 1);
  ASSERT_TRUE(waitFor(4000));
  SetEffectVolume(2, FullEffectVolume);
  ASSERT_TRUE(waitFor(16000));
  SetEffectVolume(2, -5);
  EXPECT_EQ(GetEffectVolume(2), 0);
  size_t silentBefore = CountOf(Recorded(output), 0);
  for (int tries = 0; tries < 6000 && CountOf(Recorded(output), 0) < silentBefore + 9600; tries++) SleepMs(10);
  StopEffect(2);
  std::vector<int16_t> all = Recorded(output);
  EXPECT_GE(CountOf(all, 0), silentBefore + 9600);
  EXPECT_EQ(CountOf(all, 0) + CountOf(all, 4000) + CountOf(all, 16000), all.size());
  std::remove(wav.c_str());
  std::remove(output.c_str());
}
