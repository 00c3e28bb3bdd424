// audio.cpp - the SDL back end's sound device: 48 kHz, stereo, signed 16-bit,
// filled by the platform's mixer on SDL's audio thread.
//
// The device is opened on a thread of its own that the caller waits for a
// few seconds at most: opening one takes milliseconds, but a sound server
// that accepts the connection and never answers would hold the game for half
// a minute.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/sdl/sdl_window.h"

namespace {

// Opened by OpenAudio, kept until CloseAudio.
struct AudioState {
  SDL_AudioDeviceID device;
  backend::MixFunction mix;
  int bufferFrames; // the device's buffer, which plays while the next is mixed
};
AudioState Audio = {0, nullptr, 0};

void Callback(void*, Uint8* stream, int len) { Audio.mix(reinterpret_cast<int16_t*>(stream), len / 4); }

// How long OpenAudio waits for the sound device.
constexpr int DeviceWaitMs = 3000;

enum OpeningState { OpeningRuns, OpeningDone, OpeningAbandoned };

// One attempt to open the device, made on a thread of its own and handed over
// under the lock. Allocated and kept (Opening): a thread stuck in a silent
// server may still write to it while the program ends.
struct DeviceOpening {
  std::mutex lock;
  std::condition_variable finished;
  OpeningState state = OpeningRuns;
  SDL_AudioDeviceID device = 0;
  int bufferFrames = 0;
  std::string error; // why there is no device
};

DeviceOpening* Opening;

// Runs on an SDL thread, which frees SDL's per-thread records when it ends.
int OpenDevice(void* data) {
  DeviceOpening* opening = static_cast<DeviceOpening*>(data);
  SDL_AudioDeviceID device = 0;
  int bufferFrames = 0;
  std::string error;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound (") + SDL_GetError() + ")";
  } else {
    SDL_AudioSpec want = {};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    SDL_AudioSpec got;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device == 0) error = std::string("no sound device (") + SDL_GetError() + ")";
    else bufferFrames = got.samples;
  }
  std::lock_guard<std::mutex> hold(opening->lock);
  if (opening->state == OpeningAbandoned) {
    // The game went on without sound; a device that came too late stays shut.
    if (device) SDL_CloseAudioDevice(device);
    return 0;
  }
  opening->device = device;
  opening->bufferFrames = bufferFrames;
  opening->error = error;
  opening->state = OpeningDone;
  opening->finished.notify_all();
  return 0;
}

}  // namespace

bool backend::OpenAudio(MixFunction mix) {
  if (Audio.device) return true;
  Audio.mix = mix;
  DeviceOpening* opening = Opening = new DeviceOpening;
  SDL_Thread* thread = SDL_CreateThread(OpenDevice, "dashlings sound", opening);
  if (!thread) {
    std::fprintf(stderr, "dashlings: no sound (no thread to open the device: %s)\n", SDL_GetError());
    return false;
  }
  SDL_DetachThread(thread);
  std::unique_lock<std::mutex> hold(opening->lock);
  if (!opening->finished.wait_for(hold, std::chrono::milliseconds(DeviceWaitMs),
                                  [opening] { return opening->state == OpeningDone; })) {
    opening->state = OpeningAbandoned;
    std::fprintf(stderr, "dashlings: no sound (the sound device did not answer in %d s)\n", DeviceWaitMs / 1000);
    return false;
  }
  if (opening->device == 0) {
    std::fprintf(stderr, "dashlings: %s\n", opening->error.c_str());
    return false;
  }
  Audio.device = opening->device;
  Audio.bufferFrames = opening->bufferFrames;
  SDL_PauseAudioDevice(Audio.device, 0);
  return true;
}

void backend::CloseAudio() {
  if (Audio.device) SDL_CloseAudioDevice(Audio.device);
  Audio.device = 0;
}

bool backend::AudioIsOpen() { return Audio.device != 0; }

int backend::AudioLeadFrames() { return Audio.bufferFrames; }

void backend::LockAudio() { SDL_LockAudioDevice(Audio.device); }

void backend::UnlockAudio() { SDL_UnlockAudioDevice(Audio.device); }
