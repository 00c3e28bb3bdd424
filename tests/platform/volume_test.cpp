// The music and effects volumes as the device mixes them, captured through
// SDL's disk driver: at full volume the sound is what it was, each lower
// level scales it, and a change is heard from the device's next blocks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/platform/wav_writer.h"

namespace {

std::string Temp(const std::string& name) {
  return ::testing::TempDir() + "dash_volume_" + std::to_string(getpid()) + "_" + name;
}

// The last `frames` stereo frames the device has written, once it has
// written `atLeast` bytes (waiting for them; the deadline only bounds a
// broken device).
std::vector<int16_t> LastFrames(const std::string& path, uintmax_t atLeast, size_t frames) {
  std::error_code error;
  for (int i = 0; i < 30000 && std::filesystem::file_size(path, error) < atLeast; i++) SleepMs(2);
  std::vector<int16_t> out(frames * 2);
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return {};
  std::fseek(in, -static_cast<long>(out.size() * 2), SEEK_END);
  size_t got = std::fread(out.data(), 2, out.size(), in);
  std::fclose(in);
  out.resize(got);
  return out;
}

void ExpectAll(const std::vector<int16_t>& samples, int value, int within) {
  ASSERT_FALSE(samples.empty());
  for (int16_t s : samples) ASSERT_NEAR(s, value, within);
}

}  // namespace

// A steady music ring of 10000 and a steady effect of 20000: at music 3 and
// effects 5 the device hears 10000 * 9/100 + 20000 * 25/100; back at full
// volume, 30000, the sum as it was before volumes existed.
TEST(Volume, LevelsScaleTheMusicAndTheEffects) {
  std::string output = Temp("device.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  char name[] = "volume_test";
  char* argv[] = {name, nullptr};
  InitPlatform(1, argv);
  InitSound();
  ASSERT_EQ(AudioStreamOpen(), 1);

  std::string wav = Temp("steady.wav");
  std::vector<uint8_t> bytes = wav_writer::MonoWav16(48000, std::vector<int16_t>(4800, 20000));
  std::FILE* f = std::fopen(wav.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  LoadEffect(2, wav.c_str());
  static std::vector<int16_t> ring(2 * 4096, 10000);

  SetMusicVolume(3);
  SetEffectsVolume(5);
  AudioStreamStart(ring.data(), static_cast<uint32_t>(ring.size() * 2));
  PlayEffectLooped(2, 1);
  // Half a second of sound, the first blocks (before the effect started) left out.
  ExpectAll(LastFrames(output, 48000 * 4 / 2, 2000), 900 + 5000, 2);

  std::error_code error;
  uintmax_t before = std::filesystem::file_size(output, error);
  SetMusicVolume(MaxSoundVolume);
  SetEffectsVolume(MaxSoundVolume);
  // A tenth of a second later the device plays the full sum.
  ExpectAll(LastFrames(output, before + 48000 * 4 / 10, 1000), 30000, 1);

  SetMusicVolume(0);
  SetEffectsVolume(0);
  before = std::filesystem::file_size(output, error);
  ExpectAll(LastFrames(output, before + 48000 * 4 / 10, 1000), 0, 0);
  AudioStreamStop();
  StopEffect(2);
  std::remove(wav.c_str());
  std::remove(output.c_str());
}
