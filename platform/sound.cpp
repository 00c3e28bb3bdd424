// sound.cpp - one 48 kHz stereo 16-bit output that mixes the music player's
// looping ring with the numbered sound-effect slots, on the back end's sound
// device. The sum goes through a limiter: the motor, the effects and the
// music together can pass full scale, while a sum that fits (the music
// alone) passes unchanged.
//
// The mixing runs on the device's own thread; every change made from the game
// thread takes the device lock. Without a device everything stays silent and
// no call fails. The device is asked for once per run.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/output_limiter.h"
#include "platform/services.h"

namespace {

constexpr int OutputRate = 48000;
constexpr int SlotCount = 16;

struct EffectSlotData {
  std::vector<int16_t> samples; // mono
  int frequency;                // rate at which samples are consumed
  int volume;                   // 0..FullEffectVolume
  bool playing;
  bool loop;
  uint64_t phase;               // position in samples, 32.32 fixed point
  bool traced;                  // its first start was traced
  bool traceMix;                // that start is yet to be mixed
};

// Opened by InitSound, kept until the program ends.
struct SoundState {
  bool tried;            // InitSound has run
  EffectSlotData slots[SlotCount];
  const int16_t* ring;   // music ring, nullptr when the stream is stopped
  uint32_t ringBytes;
  std::atomic<uint32_t> position; // ring bytes played since AudioStreamStart
  // The ring's writer asks for the position every few milliseconds and fills
  // the blocks it finds played; each ask publishes what it filled before it,
  // and the device thread takes that in before it reads the ring. (The writer
  // stays blocks ahead, so the timing was always right; this makes the order
  // of the two threads' accesses a defined one.)
  std::atomic<uint32_t> published;
  OutputLimiter limiter; // device thread only
  // Gains of the music and of the effects, 1 << 16 at full volume (the
  // default: the sum is then the same as without them).
  int32_t musicGain = 1 << 16;
  int32_t effectsGain = 1 << 16;
  // With DASHLINGS_SOUND_TRACE set, the first start of each effect is traced:
  // when the frame after it was shown, and when its first sample reaches the
  // device (the mix time plus what the device plays before it).
  bool trace;
  bool traceShown[SlotCount]; // effects started whose frame is yet to be shown
};
SoundState Sound;

// Frames mixed at a time into the sum before the limiter.
constexpr int MixChunkFrames = 512;

// Adds the slot's next frames to sum (interleaved stereo, 32-bit).
void MixEffect(EffectSlotData& slot, int32_t* sum, int frames, int32_t gain) {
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
    if (slot.volume != FullEffectVolume) v = v * slot.volume / FullEffectVolume;
    v = (v * gain) >> 16;
    sum[2 * i] += v;
    sum[2 * i + 1] += v;
    slot.phase += step;
  }
}

void Mix(int16_t* out, int frames) {
  uint8_t* stream = reinterpret_cast<uint8_t*>(out);
  const int len = frames * 4;
  if (Sound.ring && Sound.ringBytes > 0) {
    Sound.published.load(std::memory_order_acquire);
    uint32_t pos = Sound.position.load(std::memory_order_relaxed);
    const uint8_t* ring = reinterpret_cast<const uint8_t*>(Sound.ring);
    for (int done = 0; done < len;) {
      uint32_t at = (pos + done) % Sound.ringBytes;
      uint32_t n = Sound.ringBytes - at;
      if (n > static_cast<uint32_t>(len - done)) n = len - done;
      std::memcpy(stream + done, ring + at, n);
      done += n;
    }
    Sound.position.store(pos + len, std::memory_order_release);
  } else {
    std::memset(stream, 0, static_cast<size_t>(len));
  }
  // The music (now in out) plus the effects, summed without a bound, then
  // brought under full scale.
  for (int start = 0; start < frames; start += MixChunkFrames) {
    const int n = std::min(MixChunkFrames, frames - start);
    int32_t sum[2 * MixChunkFrames];
    int16_t* chunk = out + 2 * start;
    for (int i = 0; i < 2 * n; i++) sum[i] = (chunk[i] * Sound.musicGain) >> 16;
    for (int k = 0; k < SlotCount; k++) {
      EffectSlotData& slot = Sound.slots[k];
      if (!slot.playing) continue;
      if (slot.traceMix) {
        slot.traceMix = false;
        uint32_t ahead = static_cast<uint32_t>(backend::AudioLeadFrames() + start);
        std::fprintf(stderr, "sound trace: effect %d reaches the device at %u ms\n", k,
                     backend::Ticks() + ahead * 1000 / OutputRate);
      }
      MixEffect(slot, sum, n, Sound.effectsGain);
    }
    LimitOutput(Sound.limiter, sum, chunk, n);
  }
}

bool ValidSlot(int slot) { return slot >= 0 && slot < SlotCount; }

// The gain of a volume level: its square over the top level's, so that
// each step down sounds about as much quieter as the one before.
int32_t VolumeGain(int level) {
  level = std::clamp(level, 0, MaxSoundVolume);
  return static_cast<int32_t>((int64_t{1} << 16) * level * level / (MaxSoundVolume * MaxSoundVolume));
}

}  // namespace

// Locks the device while the game thread changes what the mixer reads.
struct DeviceLock {
  DeviceLock() {
    if (backend::AudioIsOpen()) backend::LockAudio();
  }
  ~DeviceLock() {
    if (backend::AudioIsOpen()) backend::UnlockAudio();
  }
};

void InitSound() {
  // One attempt per run: without a device the game stays silent, and asking
  // again (for every song) could cost the same wait each time.
  if (Sound.tried) return;
  Sound.tried = true;
  const char* trace = std::getenv("DASHLINGS_SOUND_TRACE");
  Sound.trace = trace && trace[0];
  if (!backend::OpenAudio(Mix)) { // the back end said why
    TellPlayer("no sound device: playing without sound", true);
    return;
  }
  // A program that ends without ShutdownSound (returning from main, exit)
  // destroys the slots while the audio thread may still be mixing them: close
  // the device first. Registered after Sound was built, so it runs before Sound
  // is destroyed.
  std::atexit(ShutdownSound);
}

void ShutdownSound() {
  backend::CloseAudio();
  Sound.ring = nullptr;
}

// Largest sound-effect file read; ours are a few hundred kilobytes.
constexpr size_t MaxEffectFileBytes = 64 << 20;

// Puts samples (possibly none) into a slot, stopping what it played.
static void StoreEffect(int slot, std::vector<int16_t> samples, int rate) {
  DeviceLock lock;
  EffectSlotData& s = Sound.slots[slot];
  s.samples = std::move(samples);
  s.frequency = rate;
  s.volume = FullEffectVolume;
  s.playing = false;
  s.phase = 0;
}

void LoadEffect(int slot, const char* path) {
  if (!ValidSlot(slot)) return;
  // A file that cannot be read or decoded leaves the slot empty (and silent).
  std::vector<uint8_t> file;
  SoundClip clip;
  if (ReadWholeFile(path, MaxEffectFileBytes, file) != 0 || !DecodeWav(file.data(), file.size(), clip))
    return StoreEffect(slot, {}, 0);
  StoreEffect(slot, std::move(clip.samples), clip.rate);
}

static void StartEffect(int slot, bool loop) {
  if (!ValidSlot(slot)) return;
  DeviceLock lock;
  EffectSlotData& s = Sound.slots[slot];
  if (!s.samples.empty()) {
    s.phase = 0;
    s.loop = loop;
    s.playing = true;
    if (Sound.trace && !s.traced) {
      s.traced = s.traceMix = true;
      Sound.traceShown[slot] = true;
    }
  }
}

void TraceShownEffect() {
  if (!Sound.trace) return;
  // Every effect that started since the last picture: several start on one
  // step (a hit with the motor and a chime).
  for (int k = 0; k < SlotCount; k++) {
    if (!Sound.traceShown[k]) continue;
    std::fprintf(stderr, "sound trace: effect %d shown at %u ms\n", k, backend::Ticks());
    Sound.traceShown[k] = false;
  }
}

void PlayEffect(int slot) { StartEffect(slot, false); }

void PlayEffectLooped(int slot, int loop) { StartEffect(slot, loop != 0); }

void StopEffect(int slot) {
  if (!ValidSlot(slot)) return;
  DeviceLock lock;
  Sound.slots[slot].playing = false;
}

void SetEffectFrequency(int slot, int hz) {
  if (!ValidSlot(slot)) return;
  DeviceLock lock;
  if (!Sound.slots[slot].samples.empty())
    Sound.slots[slot].frequency = hz < 0 ? 0 : (hz > MaxEffectFrequency ? MaxEffectFrequency : hz);
}

void SetEffectVolume(int slot, int volume) {
  if (!ValidSlot(slot)) return;
  DeviceLock lock;
  Sound.slots[slot].volume = volume < 0 ? 0 : (volume > FullEffectVolume ? FullEffectVolume : volume);
}

int GetEffectVolume(int slot) {
  if (!ValidSlot(slot)) return 0;
  return Sound.slots[slot].volume;
}

int GetEffectFrequency(int slot) {
  if (!ValidSlot(slot) || Sound.slots[slot].samples.empty()) return 0;
  return Sound.slots[slot].frequency;
}

int EffectIsPlaying(int slot) {
  if (!ValidSlot(slot)) return 0;
  DeviceLock lock;
  return Sound.slots[slot].playing ? 1 : 0;
}

void SetMusicVolume(int level) {
  DeviceLock lock;
  Sound.musicGain = VolumeGain(level);
}

void SetEffectsVolume(int level) {
  DeviceLock lock;
  Sound.effectsGain = VolumeGain(level);
}

int AudioStreamOpen() {
  // The music player may be used without the game's start-up (the renderer,
  // tests): open the device on first use then, unless it was tried already.
  if (!Sound.tried) InitSound();
  return backend::AudioIsOpen() ? 1 : 0;
}

int AudioStreamStart(const int16_t* ring, uint32_t bytes) {
  if (!backend::AudioIsOpen() || !ring || bytes == 0) return 0;
  DeviceLock lock;
  Sound.ring = ring;
  Sound.ringBytes = bytes;
  Sound.position.store(0);
  return 1;
}

uint32_t AudioStreamPosition() {
  Sound.published.fetch_add(1, std::memory_order_acq_rel);
  return Sound.position.load(std::memory_order_acquire);
}

void AudioStreamStop() {
  DeviceLock lock;
  Sound.ring = nullptr;
  Sound.ringBytes = 0;
}
