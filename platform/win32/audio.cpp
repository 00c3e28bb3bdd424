// audio.cpp - the Windows back end's sound device: wave-out at 48 kHz, stereo,
// signed 16-bit. One 64 KB ring of 16 blocks is handed to the device once as
// a single looping buffer (begin and end of a loop, endless loop count); a
// polling thread asks the device how far it has played and has the platform's
// mixer refill every block the device has moved past. Without a device the
// open fails and the platform plays nothing.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/win32/win32.h"

#include <mmsystem.h>

namespace {

constexpr DWORD RingBytes = 65536;
constexpr DWORD BlockBytes = 4096;
constexpr DWORD BlockCount = RingBytes / BlockBytes;

// Opened by OpenAudio, kept until CloseAudio.
struct AudioState {
  HWAVEOUT device;
  WAVEHDR header;
  alignas(16) uint8_t ring[RingBytes];
  backend::MixFunction mix;
  std::mutex lock;            // held while the mixer runs and by LockAudio
  std::thread poller;
  std::atomic<bool> stop;
  DWORD fillIndex;            // the next block to refill
};
AudioState Audio;

void FillBlock(DWORD block) {
  std::lock_guard<std::mutex> hold(Audio.lock);
  Audio.mix(reinterpret_cast<int16_t*>(Audio.ring + block * BlockBytes), static_cast<int>(BlockBytes / 4));
}

// Refills each block as soon as the device has played it.
void Poll() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  while (!Audio.stop.load()) {
    MMTIME time = {};
    time.wType = TIME_BYTES;
    waveOutGetPosition(Audio.device, &time, sizeof time);
    DWORD playing = (time.u.cb / BlockBytes) % BlockCount;
    while (Audio.fillIndex != playing && !Audio.stop.load()) {
      FillBlock(Audio.fillIndex);
      Audio.fillIndex = (Audio.fillIndex + 1) % BlockCount;
    }
    Sleep(5);
  }
}

}  // namespace

bool backend::OpenAudio(MixFunction mix) {
  if (Audio.device) return true;
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = 48000;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = 48000 * 4;
  MMRESULT opened = waveOutOpen(&Audio.device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
  if (opened != MMSYSERR_NOERROR) {
    Audio.device = nullptr;
    std::fprintf(stderr, "dashlings: no sound device (wave-out error %u)\n", opened);
    return false;
  }
  Audio.mix = mix;
  Audio.fillIndex = 0;
  for (DWORD b = 0; b < BlockCount; b++) FillBlock(b);
  Audio.header = WAVEHDR{};
  Audio.header.lpData = reinterpret_cast<LPSTR>(Audio.ring);
  Audio.header.dwBufferLength = RingBytes;
  Audio.header.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
  Audio.header.dwLoops = 0xFFFFFFFFu;
  if (waveOutPrepareHeader(Audio.device, &Audio.header, sizeof Audio.header) != MMSYSERR_NOERROR ||
      waveOutWrite(Audio.device, &Audio.header, sizeof Audio.header) != MMSYSERR_NOERROR) {
    waveOutClose(Audio.device);
    Audio.device = nullptr;
    std::fprintf(stderr, "dashlings: no sound device (the ring was refused)\n");
    return false;
  }
  Audio.stop.store(false);
  Audio.poller = std::thread(Poll);
  return true;
}

void backend::CloseAudio() {
  if (!Audio.device) return;
  Audio.stop.store(true);
  if (Audio.poller.joinable()) Audio.poller.join();
  waveOutReset(Audio.device);
  waveOutUnprepareHeader(Audio.device, &Audio.header, sizeof Audio.header);
  waveOutClose(Audio.device);
  Audio.device = nullptr;
}

bool backend::AudioIsOpen() { return Audio.device != nullptr; }

void backend::LockAudio() { Audio.lock.lock(); }

void backend::UnlockAudio() { Audio.lock.unlock(); }
