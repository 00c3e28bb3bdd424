// audio.cpp - the SDL back end's sound device: 48 kHz, stereo, signed 16-bit,
// filled by the platform's mixer on SDL's audio thread.
#include <cstdio>

#include "platform/sdl/sdl_window.h"

namespace {

// Opened by OpenAudio, kept until CloseAudio.
struct AudioState {
  SDL_AudioDeviceID device;
  backend::MixFunction mix;
};
AudioState Audio = {0, nullptr};

void Callback(void*, Uint8* stream, int len) { Audio.mix(reinterpret_cast<int16_t*>(stream), len / 4); }

}  // namespace

bool backend::OpenAudio(MixFunction mix) {
  if (Audio.device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "dashlings: no sound (%s)\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want = {};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  SDL_AudioSpec got;
  Audio.mix = mix;
  Audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (Audio.device == 0) {
    std::fprintf(stderr, "dashlings: no sound device (%s)\n", SDL_GetError());
    return false;
  }
  SDL_PauseAudioDevice(Audio.device, 0);
  return true;
}

void backend::CloseAudio() {
  if (Audio.device) SDL_CloseAudioDevice(Audio.device);
  Audio.device = 0;
}

bool backend::AudioIsOpen() { return Audio.device != 0; }

void backend::LockAudio() { SDL_LockAudioDevice(Audio.device); }

void backend::UnlockAudio() { SDL_UnlockAudioDevice(Audio.device); }
