// audio.cpp - the Windows back end's sound device: wave-out at 48 kHz,
// stereo, signed 16-bit, fed a few short blocks at a time.
//
// Six blocks of 5 ms each are queued on the device. Each one the device has
// played signals an event; the feeding thread wakes, has the platform's mixer
// fill it again and queues it behind the others. So the mixer runs at most
// the queue's length ahead of the device, and a sound started by the game is
// heard this soon:
//   up to 30 ms  the queue ahead of what is mixed now (6 x 5 ms)
//   up to  5 ms  until the feeding thread next wakes and mixes
//   the system's own mixing period (about 10 ms on Windows, 10-20 ms in wine)
// 45 ms at most on our side, where the one 340 ms looping ring before this
// was. The thread runs at time-critical priority, and the queue covers a wake
// up to 25 ms late; the blocks that came back all played before the thread got
// to them are counted as underruns. Without a device the open fails and the
// platform plays nothing.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/win32/win32.h"

#include <mmsystem.h>

namespace {

constexpr int Rate = 48000;
constexpr DWORD BlockFrames = 240;  // 5 ms
constexpr DWORD BlockCount = 6;
constexpr DWORD FrameBytes = 4;

// Opened by OpenAudio, kept until CloseAudio.
struct AudioState {
  HWAVEOUT device;
  HANDLE blockDone;                 // set by the device as each block is played
  WAVEHDR headers[BlockCount];
  alignas(16) int16_t blocks[BlockCount][BlockFrames * 2];
  backend::MixFunction mix;
  std::mutex lock;                  // held while the mixer runs and by LockAudio
  std::thread feeder;
  std::atomic<bool> stop;
  DWORD next;                       // the block queued longest ago
  uint64_t framesQueued;            // every frame handed to the device so far
  std::atomic<int> lead;            // frames ahead of the device at the last mix
  int underruns;
};
AudioState Audio;

// Frames the device has played since it was opened (its own count, which
// includes whatever the system holds behind it).
uint64_t FramesPlayed() {
  MMTIME time = {};
  time.wType = TIME_SAMPLES;
  if (waveOutGetPosition(Audio.device, &time, sizeof time) != MMSYSERR_NOERROR) return Audio.framesQueued;
  if (time.wType == TIME_BYTES) return time.u.cb / FrameBytes;
  return time.u.sample;
}

// Mixes block b and hands it to the device.
bool Queue(DWORD b) {
  WAVEHDR& header = Audio.headers[b];
  uint64_t played = FramesPlayed();
  Audio.lead.store(Audio.framesQueued > played ? static_cast<int>(Audio.framesQueued - played) : 0);
  {
    std::lock_guard<std::mutex> hold(Audio.lock);
    Audio.mix(Audio.blocks[b], static_cast<int>(BlockFrames));
  }
  header.dwFlags &= ~WHDR_DONE;
  if (waveOutWrite(Audio.device, &header, sizeof header) != MMSYSERR_NOERROR) return false;
  Audio.framesQueued += BlockFrames;
  return true;
}

// Refills each block the device has given back, oldest first.
void Feed() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
  while (!Audio.stop.load()) {
    WaitForSingleObject(Audio.blockDone, 20);
    DWORD done = 0;
    while (done < BlockCount && (Audio.headers[(Audio.next + done) % BlockCount].dwFlags & WHDR_DONE)) done++;
    if (done == BlockCount) Audio.underruns++;
    for (DWORD i = 0; i < done && !Audio.stop.load(); i++) {
      if (!Queue(Audio.next)) return;
      Audio.next = (Audio.next + 1) % BlockCount;
    }
  }
}

}  // namespace

bool backend::OpenAudio(MixFunction mix) {
  if (Audio.device) return true;
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = Rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = FrameBytes;
  format.nAvgBytesPerSec = Rate * FrameBytes;
  Audio.blockDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  MMRESULT opened = Audio.blockDone ? waveOutOpen(&Audio.device, WAVE_MAPPER, &format,
                                                  reinterpret_cast<DWORD_PTR>(Audio.blockDone), 0, CALLBACK_EVENT)
                                    : MMSYSERR_NOMEM;
  if (opened != MMSYSERR_NOERROR) {
    Audio.device = nullptr;
    if (Audio.blockDone) CloseHandle(Audio.blockDone);
    Audio.blockDone = nullptr;
    std::fprintf(stderr, "dashlings: no sound device (wave-out error %u)\n", opened);
    return false;
  }
  Audio.mix = mix;
  Audio.next = 0;
  Audio.framesQueued = 0;
  Audio.underruns = 0;
  bool queued = true;
  for (DWORD b = 0; b < BlockCount && queued; b++) {
    WAVEHDR& header = Audio.headers[b];
    header = WAVEHDR{};
    header.lpData = reinterpret_cast<LPSTR>(Audio.blocks[b]);
    header.dwBufferLength = BlockFrames * FrameBytes;
    queued = waveOutPrepareHeader(Audio.device, &header, sizeof header) == MMSYSERR_NOERROR && Queue(b);
  }
  if (!queued) {
    waveOutReset(Audio.device);
    for (WAVEHDR& header : Audio.headers)
      if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(Audio.device, &header, sizeof header);
    waveOutClose(Audio.device);
    CloseHandle(Audio.blockDone);
    Audio.device = nullptr;
    Audio.blockDone = nullptr;
    std::fprintf(stderr, "dashlings: no sound device (its blocks were refused)\n");
    return false;
  }
  Audio.stop.store(false);
  Audio.feeder = std::thread(Feed);
  return true;
}

void backend::CloseAudio() {
  if (!Audio.device) return;
  Audio.stop.store(true);
  if (Audio.feeder.joinable()) Audio.feeder.join();
  waveOutReset(Audio.device);
  for (WAVEHDR& header : Audio.headers) waveOutUnprepareHeader(Audio.device, &header, sizeof header);
  waveOutClose(Audio.device);
  CloseHandle(Audio.blockDone);
  Audio.device = nullptr;
  Audio.blockDone = nullptr;
  if (Audio.underruns) std::fprintf(stderr, "dashlings: the sound ran dry %d times\n", Audio.underruns);
}

bool backend::AudioIsOpen() { return Audio.device != nullptr; }

int backend::AudioLeadFrames() { return Audio.lead.load(); }

void backend::LockAudio() { Audio.lock.lock(); }

void backend::UnlockAudio() { Audio.lock.unlock(); }
