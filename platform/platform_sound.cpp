// platform_sound.cpp - one 48 kHz stereo 16-bit audio device that mixes the
// music player's looping ring with the numbered sound-effect slots.
//
// The mixing runs on SDL's audio thread; every change made from the game
// thread takes the device lock. Without a device everything stays silent and
// no call fails. The device is opened once per run, on a thread of its own
// that start-up waits for a few seconds at most.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform_internal.h"

namespace {

constexpr int OutputRate = 48000;
constexpr int SlotCount = 16;

struct EffectSlotData {
  std::vector<int16_t> samples; // mono
  int fileRate;                 // the WAV file's own rate
  int frequency;                // rate at which samples are consumed
  bool playing;
  bool loop;
  uint64_t phase;               // position in samples, 32.32 fixed point
};

// Opened by InitSound, kept until the program ends.
struct SoundState {
  SDL_AudioDeviceID device;
  EffectSlotData slots[SlotCount];
  const int16_t* ring;   // music ring, nullptr when the stream is stopped
  uint32_t ringBytes;
  std::atomic<uint32_t> position; // ring bytes played since AudioStreamStart
  bool deviceTried;               // InitSound has made its one attempt
};
SoundState Sound;

int16_t Clamp16(int v) { return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)); }

void MixEffect(EffectSlotData& slot, int16_t* out, int frames) {
  const int64_t count = static_cast<int64_t>(slot.samples.size());
  if (count == 0 || slot.frequency <= 0) return;
  const uint64_t step = (static_cast<uint64_t>(slot.frequency) << 32) / OutputRate;
  const uint64_t end = static_cast<uint64_t>(count) << 32;
  for (int i = 0; i < frames; i++) {
    if (slot.phase >= end) {
      if (!slot.loop) {
        slot.playing = false;
        return;
      }
      slot.phase %= end;
    }
    int64_t index = static_cast<int64_t>(slot.phase >> 32);
    int frac = static_cast<int>((slot.phase >> 16) & 0xFFFF);
    int a = slot.samples[index];
    int b = index + 1 < count ? slot.samples[index + 1] : (slot.loop ? slot.samples[0] : a);
    // 64 bits: a full-scale step times the fraction does not fit in an int.
    int v = a + static_cast<int>((static_cast<int64_t>(b - a) * frac) >> 16);
    out[2 * i] = Clamp16(out[2 * i] + v);
    out[2 * i + 1] = Clamp16(out[2 * i + 1] + v);
    slot.phase += step;
  }
}

void AudioCallback(void*, Uint8* stream, int len) {
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  const int frames = len / 4;
  if (Sound.ring && Sound.ringBytes > 0) {
    uint32_t pos = Sound.position.load(std::memory_order_relaxed);
    const Uint8* ring = reinterpret_cast<const Uint8*>(Sound.ring);
    for (int done = 0; done < len;) {
      uint32_t at = (pos + done) % Sound.ringBytes;
      uint32_t n = Sound.ringBytes - at;
      if (n > static_cast<uint32_t>(len - done)) n = len - done;
      SDL_memcpy(stream + done, ring + at, n);
      done += n;
    }
    Sound.position.store(pos + len, std::memory_order_release);
  } else {
    SDL_memset(stream, 0, len);
  }
  for (EffectSlotData& slot : Sound.slots)
    if (slot.playing) MixEffect(slot, out, frames);
}

bool ValidSlot(int slot) { return slot >= 0 && slot < SlotCount; }

}  // namespace

// How long start-up waits for the sound device. Opening one takes
// milliseconds; a sound server that accepts the connection and never answers
// would hold the caller for half a minute.
constexpr int DeviceWaitMs = 3000;

namespace {

enum OpeningState { OpeningRuns, OpeningDone, OpeningAbandoned };

// The one attempt of the run to open the device, made on a thread of its own
// and handed over under the lock. Allocated once and kept (Opening): a thread
// stuck in a silent server may still write to it while the program ends.
struct DeviceOpening {
  std::mutex lock;
  std::condition_variable finished;
  OpeningState state = OpeningRuns;
  SDL_AudioDeviceID device = 0;
  std::string error; // why there is no device
};

DeviceOpening* Opening;

// Runs on an SDL thread, which frees SDL's per-thread records when it ends.
int OpenDevice(void* data) {
  DeviceOpening* opening = static_cast<DeviceOpening*>(data);
  SDL_AudioDeviceID device = 0;
  std::string error;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound (") + SDL_GetError() + ")";
  } else {
    SDL_AudioSpec want = {};
    want.freq = OutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = AudioCallback;
    SDL_AudioSpec got;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device == 0) error = std::string("no sound device (") + SDL_GetError() + ")";
  }
  std::lock_guard<std::mutex> hold(opening->lock);
  if (opening->state == OpeningAbandoned) {
    // The game went on without sound; a device that came too late stays shut.
    if (device) SDL_CloseAudioDevice(device);
    return 0;
  }
  opening->device = device;
  opening->error = error;
  opening->state = OpeningDone;
  opening->finished.notify_all();
  return 0;
}

}  // namespace

void InitSound() {
  // One attempt per run: without a device the game stays silent, and asking
  // again (for every song) could cost the same wait each time.
  if (Sound.deviceTried) return;
  Sound.deviceTried = true;
  DeviceOpening* opening = Opening = new DeviceOpening;
  SDL_Thread* thread = SDL_CreateThread(OpenDevice, "dashlings sound", opening);
  if (!thread) {
    std::fprintf(stderr, "dashlings: no sound (no thread to open the device: %s)\n", SDL_GetError());
    return;
  }
  SDL_DetachThread(thread);
  std::unique_lock<std::mutex> hold(opening->lock);
  if (!opening->finished.wait_for(hold, std::chrono::milliseconds(DeviceWaitMs),
                                  [opening] { return opening->state == OpeningDone; })) {
    opening->state = OpeningAbandoned;
    std::fprintf(stderr, "dashlings: no sound (the sound device did not answer in %d s)\n", DeviceWaitMs / 1000);
    return;
  }
  if (opening->device == 0) {
    std::fprintf(stderr, "dashlings: %s\n", opening->error.c_str());
    return;
  }
  Sound.device = opening->device;
  SDL_PauseAudioDevice(Sound.device, 0);
  // A program that ends without ShutdownSound (returning from main, exit)
  // destroys the slots while the audio thread may still be mixing them: close
  // the device first. Registered after Sound was built, so it runs before Sound
  // is destroyed.
  std::atexit(ShutdownSound);
}

void ShutdownSound() {
  if (Sound.device) SDL_CloseAudioDevice(Sound.device);
  Sound.device = 0;
  Sound.ring = nullptr;
}

// Largest sound-effect file read; ours are a few hundred kilobytes.
constexpr size_t MaxEffectFileBytes = 64 << 20;

// Reads a WAV file whole and cuts every chunk's length down to the bytes that
// follow it in the file: SDL allocates what a chunk claims before reading it,
// so a few bytes claiming gigabytes would otherwise cost gigabytes. Anything
// but a regular file is refused before it is opened for reading (a FIFO would
// wait for a writer for ever).
static bool ReadWavFile(const char* path, std::vector<Uint8>& bytes) {
  if (ReadWholeFile(path, MaxEffectFileBytes, bytes) != 0) return false;
  // Chunks follow the 12-byte RIFF header, or the 4-byte "WAVE" form type of
  // a file without one (which SDL accepts too).
  size_t first = 0;
  if (bytes.size() >= 12 && SDL_memcmp(bytes.data(), "RIFF", 4) == 0) first = 12;
  if (bytes.size() >= 4 && SDL_memcmp(bytes.data(), "WAVE", 4) == 0) first = 4;
  if (first == 0) return true;
  for (size_t at = first; at + 8 <= bytes.size();) {
    Uint8* field = &bytes[at + 4];
    uint64_t length = field[0] | field[1] << 8 | field[2] << 16 | static_cast<uint64_t>(field[3]) << 24;
    uint64_t room = bytes.size() - at - 8;
    if (length > room) {
      length = room;
      for (int k = 0; k < 4; k++) field[k] = static_cast<Uint8>(length >> (8 * k));
    }
    at += 8 + static_cast<size_t>(length) + static_cast<size_t>(length & 1);
  }
  return true;
}

// Puts samples (possibly none) into a slot, stopping what it played.
static void StoreEffect(int slot, std::vector<int16_t> samples, int rate) {
  if (Sound.device) SDL_LockAudioDevice(Sound.device);
  EffectSlotData& s = Sound.slots[slot];
  s.samples = std::move(samples);
  s.fileRate = rate;
  s.frequency = rate;
  s.playing = false;
  s.phase = 0;
  if (Sound.device) SDL_UnlockAudioDevice(Sound.device);
}

void LoadEffect(int slot, const char* path) {
  if (!ValidSlot(slot)) return;
  SDL_AudioSpec wav; // the file's own sample format
  Uint8* data = nullptr;
  Uint32 length = 0;
  std::vector<Uint8> file;
  // A file that cannot be read leaves the slot empty (and silent).
  if (!ReadWavFile(path, file)) return StoreEffect(slot, {}, 0);
  SDL_RWops* memory = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  if (!memory || !SDL_LoadWAV_RW(memory, 1, &wav, &data, &length)) return StoreEffect(slot, {}, 0);
  SDL_AudioCVT cvt;
  std::vector<int16_t> samples;
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 1, wav.freq) >= 0) {
    std::vector<Uint8> buffer(static_cast<size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1) + 16);
    SDL_memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
      int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
      samples.resize(bytes / 2);
      SDL_memcpy(samples.data(), buffer.data(), samples.size() * 2);
    }
  }
  SDL_FreeWAV(data);
  StoreEffect(slot, std::move(samples), wav.freq);
}

// Set by SetEffectsMuted; game thread only.
static bool EffectsMuted = false;

void SetEffectsMuted(int muted) { EffectsMuted = muted != 0; }

static void StartEffect(int slot, bool loop) {
  if (!ValidSlot(slot) || EffectsMuted) return;
  if (Sound.device) SDL_LockAudioDevice(Sound.device);
  EffectSlotData& s = Sound.slots[slot];
  if (!s.samples.empty()) {
    s.phase = 0;
    s.loop = loop;
    s.playing = true;
  }
  if (Sound.device) SDL_UnlockAudioDevice(Sound.device);
}

void PlayEffect(int slot) { StartEffect(slot, false); }

void PlayEffectLooped(int slot, int loop) { StartEffect(slot, loop != 0); }

void StopEffect(int slot) {
  if (!ValidSlot(slot)) return;
  if (Sound.device) SDL_LockAudioDevice(Sound.device);
  Sound.slots[slot].playing = false;
  if (Sound.device) SDL_UnlockAudioDevice(Sound.device);
}

void SetEffectFrequency(int slot, int hz) {
  if (!ValidSlot(slot)) return;
  if (Sound.device) SDL_LockAudioDevice(Sound.device);
  if (!Sound.slots[slot].samples.empty())
    Sound.slots[slot].frequency = hz < 0 ? 0 : (hz > MaxEffectFrequency ? MaxEffectFrequency : hz);
  if (Sound.device) SDL_UnlockAudioDevice(Sound.device);
}

int GetEffectFrequency(int slot) {
  if (!ValidSlot(slot) || Sound.slots[slot].samples.empty()) return 0;
  return Sound.slots[slot].frequency;
}

int EffectIsPlaying(int slot) {
  if (!ValidSlot(slot)) return 0;
  if (Sound.device) SDL_LockAudioDevice(Sound.device);
  int playing = Sound.slots[slot].playing ? 1 : 0;
  if (Sound.device) SDL_UnlockAudioDevice(Sound.device);
  return playing;
}

int AudioStreamOpen() {
  // The music player may be used without the game's start-up (the renderer,
  // tests): open the device on first use then, unless it was tried already.
  if (!Sound.deviceTried) InitSound();
  return Sound.device != 0 ? 1 : 0;
}

int AudioStreamStart(const int16_t* ring, uint32_t bytes) {
  if (!Sound.device || !ring || bytes == 0) return 0;
  SDL_LockAudioDevice(Sound.device);
  Sound.ring = ring;
  Sound.ringBytes = bytes;
  Sound.position.store(0);
  SDL_UnlockAudioDevice(Sound.device);
  return 1;
}

uint32_t AudioStreamPosition() { return Sound.position.load(std::memory_order_acquire); }

void AudioStreamStop() {
  if (Sound.device) SDL_LockAudioDevice(Sound.device);
  Sound.ring = nullptr;
  Sound.ringBytes = 0;
  if (Sound.device) SDL_UnlockAudioDevice(Sound.device);
}
