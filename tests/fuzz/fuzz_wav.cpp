// fuzz_wav.cpp - a sound-effect file from the input loaded into a slot
// (LoadEffect) and played, once and looped, at its own rate and at a rate from
// the input, while the sound device mixes it. Any bytes must load as an effect
// or leave the slot empty, and playing either must not fail.
//
// Input: 4 bytes (playback rate), then the WAV file.
#include "fuzz_common.h"

namespace {

std::string WavPath;
constexpr int Slot = 7;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "disk", 1);
  if (!std::getenv("SDL_DISKAUDIOFILE")) setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  // Mix in small blocks and without waiting, so that each input is heard.
  setenv("SDL_DISKAUDIODELAY", "0", 0);
  static char program[] = "dashlings_fuzz";
  static char* argv[] = {program, nullptr};
  InitPlatform(1, argv);
  InitSound();
  WavPath = ScratchPath("effect.wav");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputReader in{data, size};
  int rate = in.I32();
  WriteScratch(WavPath, in.Rest(), in.RestSize());
  LoadEffect(Slot, WavPath.c_str());
  int own = GetEffectFrequency(Slot);
  if (own < 0) std::abort();
  PlayEffect(Slot);
  SleepMs(1);
  SetEffectFrequency(Slot, rate);
  PlayEffectLooped(Slot, 1);
  SleepMs(2);
  SetEffectFrequency(Slot, own);
  SleepMs(1);
  return 0;
}
