// music_output.cpp - the player's public operations and its output: the
// 16-block looping ring given to the audio back end, the output thread that
// refills each block after it has been played, the conversion of the mix
// accumulator to 16-bit samples, and the playback statistics.
// PlaySong, StopSong and the other operations run on the game thread; the
// output thread renders once it runs. They share only the atomics below.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

#include "music/music_internal.h"

MusicPlayer Music;

namespace {

// Ends the output thread, if one runs: asks it to stop and waits for it (it
// looks at the request every 5 ms), or lets it go when the caller is that
// thread itself.
void EndOutputThread(std::thread& thread) {
  if (!thread.joinable()) return;
  Music.control.stopRequest.store(1);
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();
  } else {
    thread.join();
  }
}

const uint32_t VolumeTable[26] = {1,    130,  164,  207,  260,   328,   413,   519,   654,
                                  823,  1036, 1305, 1642, 2068,  2603,  3277,  4125,  5193,
                                  6538, 8231, 10362, 13045, 16423, 20675, 26029, 32768};

void ClearStats() {
  Music.stats.ringIndex.store(0);
  Music.stats.elapsed.store(0);
  for (uint32_t i = 0; i < RingBlocks; i++) {
    Music.stats.levels[i].store(0);
    Music.stats.positions[i].store(0);
  }
  for (auto& word : Music.stats.title) word.store(0);
  for (auto& count : Music.stats.info) count.store(0);
}

// Stops the device, frees the module and clears the statistics: StopSong's
// release, also used by every failure path of PlaySong and by the end of a
// song without loop. Runs on whichever thread owns the song.
void ReleaseSong() {
  Music.output.fillIndex = 0;
  if (Music.output.deviceOpen) {
    Music.output.backEnd->stop();
    Music.output.deviceOpen = false;
  }
  if (SongHeapExists()) {
    DestroySongHeap();
    Music.song = Song{};
    ClearStats();
  }
}

// Takes a jump asked for by JumpToOrder; the engine follows it at its next row.
void TakeJumpRequest() {
  uint32_t request = Music.control.jumpRequest.exchange(0);
  if (request == 0) return;
  uint32_t order = request - 1;
  Music.song.pendingOrder = order >= Music.song.songLength ? 0 : static_cast<int32_t>(order);
  Music.song.pendingRow = 0;
}

// Fills ring block fill index. RenderSongEnded when a song without loop
// ended (the block is then left unfinished).
int FillBlock() {
  ResetMix();
  bool paused = Music.control.paused.load() != 0;
  if (!paused) {
    TakeJumpRequest();
    if (RenderFrames(BlockFrames) == RenderSongEnded) return RenderSongEnded;
    Music.stats.positions[Music.output.fillIndex].store((static_cast<uint32_t>(Music.song.orderPosition) << 16) |
                                            (static_cast<uint32_t>(Music.song.row) & 0xFFFF));
  }
  uint32_t levels = ConvertBlock(Music.mix.accumulator, Music.output.ring + Music.output.fillIndex * BlockFrames * 2,
                                 Music.control.masterVolume.load());
  Music.output.fillIndex = (Music.output.fillIndex + 1) % RingBlocks;
  Music.stats.levels[Music.output.fillIndex].store(levels);
  Music.stats.blocksFilled.fetch_add(1);
  return RenderNormal;
}

// Asks for the highest priority the system grants the output thread, as a
// time-critical thread would have; without the right to it, the thread
// keeps its normal priority and the ring's 341 ms cover late wake-ups.
void RaiseThreadPriority() {
#if defined(__linux__)
  sched_param param{};
  param.sched_priority = sched_get_priority_min(SCHED_RR);
  pthread_setschedparam(pthread_self(), SCHED_RR, &param);
#endif
}

void OutputThread() {
  RaiseThreadPriority();
  for (;;) {
    uint32_t playing = (Music.output.backEnd->position() / BlockBytes) % RingBlocks;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (Music.control.stopRequest.load() != 0) return;
      if (Music.output.fillIndex == playing) break;
      if (Music.control.paused.load() == 0) Music.stats.ringIndex.store((Music.stats.ringIndex.load() + 1) % RingBlocks);
      if (FillBlock() == RenderSongEnded) {
        // The song has ended: stop at once, dropping what waits in the ring.
        // StopSong joins this thread before it looks at what is left.
        Music.control.stopRequest.store(1);
        ReleaseSong();
        return;
      }
    }
  }
}

void StopOutputAtExit() { EndOutputThread(Music.output.thread); }

}  // namespace

OutputState::~OutputState() { EndOutputThread(thread); }

namespace {

// Loads the module through the source the flags choose into a fresh heap and
// remembers whether it loops. False when it does not load.
bool LoadSong(const void* data, uint32_t length, uint32_t flags) {
  Music.report = SongLoadReport{};
  if (!data) {
    Music.report.refusal = "no module was given";
    return false;
  }
  CreateSongHeap();
  if (!OpenModuleSource(data, length, flags)) {
    CloseModuleSource();
    Music.report.refusal = "it cannot be read (no such file or module)";
    return false;
  }
  int loaded = LoadModule();
  CloseModuleSource();
  if (!loaded) return false;
  Music.song.noLoop = (flags & SongNoLoop) != 0;
  return true;
}

} // namespace

namespace {

// The conversion itself, compiled into each version below.
inline __attribute__((always_inline)) uint32_t ConvertBlockBody(const int32_t* mix, int16_t* out,
                                                                uint32_t masterVolume) {
  uint32_t leftSum = 0, rightSum = 0;
  for (uint32_t i = 0; i < BlockFrames * 2; i += 2) {
    // |a| / 8160 rounded half up, limited to 32767, at the master volume, with
    // the sign of a. Written without branches: the signs of audio change often.
    uint32_t sign0 = static_cast<uint32_t>(mix[i] >> 31), sign1 = static_cast<uint32_t>(mix[i + 1] >> 31);
    uint32_t m0 = ((static_cast<uint32_t>(mix[i]) ^ sign0) - sign0 + 4080u) / 8160u;
    uint32_t m1 = ((static_cast<uint32_t>(mix[i + 1]) ^ sign1) - sign1 + 4080u) / 8160u;
    m0 = (std::min(m0, 32767u) * masterVolume) >> 15;
    m1 = (std::min(m1, 32767u) * masterVolume) >> 15;
    out[i] = static_cast<int16_t>((m0 ^ sign0) - sign0);
    out[i + 1] = static_cast<int16_t>((m1 ^ sign1) - sign1);
    leftSum += m0;
    rightSum += m1;
  }
  return ((leftSum / 1024) << 16) | (rightSum / 1024);
}

} // namespace

// Cloned for AVX2, where the compiler turns the loop into 8-lane vector code
// (the same integer results); the default version runs everywhere else.
#if defined(__x86_64__) && !defined(__clang__) && !defined(_WIN32)
// ELF: the loader picks the clone (an ifunc).
__attribute__((target_clones("avx2", "default")))
uint32_t ConvertBlock(const int32_t* mix, int16_t* out, uint32_t masterVolume) {
  return ConvertBlockBody(mix, out, masterVolume);
}
#elif defined(__x86_64__) && !defined(__clang__)
// Windows executables have no ifuncs: the AVX2 version is picked here by the
// processor probe the mixer uses.
__attribute__((target("avx2"))) static uint32_t ConvertBlockAvx2(const int32_t* mix, int16_t* out,
                                                                 uint32_t masterVolume) {
  return ConvertBlockBody(mix, out, masterVolume);
}

static const bool ConvertWithAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

uint32_t ConvertBlock(const int32_t* mix, int16_t* out, uint32_t masterVolume) {
  return ConvertWithAvx2 ? ConvertBlockAvx2(mix, out, masterVolume) : ConvertBlockBody(mix, out, masterVolume);
}
#else
uint32_t ConvertBlock(const int32_t* mix, int16_t* out, uint32_t masterVolume) {
  return ConvertBlockBody(mix, out, masterVolume);
}
#endif

uint32_t VolumeFactor(uint32_t level) { return VolumeTable[level > 25 ? 25 : level]; }

void SetSongTitle(const char* text) {
  uint8_t bytes[24] = {};
  for (int i = 0; i < 23 && text[i]; i++) bytes[i] = static_cast<uint8_t>(text[i]);
  for (int w = 0; w < 6; w++) {
    Music.stats.title[w].store(bytes[4 * w] | (bytes[4 * w + 1] << 8) | (bytes[4 * w + 2] << 16) |
                         (static_cast<uint32_t>(bytes[4 * w + 3]) << 24));
  }
}

uintptr_t PlaySong(const void* data, uint32_t length, uint32_t flags) {
  StopSong();
  if (!data) return LoadSong(data, length, flags);
  Music.control.paused.store((flags & SongStartPaused) ? 1 : 0);
  Music.control.jumpRequest.store(0);
  if (Music.control.masterVolume.load() == 0) Music.control.masterVolume.store(32768);
  Music.output.backEnd = Music.output.selectedOutput == SongOutputClock ? &ClockAudio : &DeviceAudio;
  Music.output.deviceOpen = Music.output.backEnd->open() != 0;
  if (!LoadSong(data, length, flags)) {
    ReleaseSong();
    return 0;
  }
  Music.output.fillIndex = 0;
  do {
    if (FillBlock() == RenderSongEnded) {
      ReleaseSong();
      return 0;
    }
  } while (Music.output.fillIndex != 0);
  Music.control.stopRequest.store(0);
  if (!Music.output.deviceOpen || !Music.output.backEnd->start(Music.output.ring, RingBytes)) {
    ReleaseSong();
    return 0;
  }
  try {
    Music.output.thread = std::thread(OutputThread);
  } catch (...) {
    ReleaseSong();
    return 0;
  }
  // Exit handlers run before the destructors of everything built before
  // this one (the audio back end's state among them): stop the thread there,
  // while what it reads still exists.
  static bool stopAtExit = false;
  if (!stopAtExit) {
    stopAtExit = true;
    std::atexit(StopOutputAtExit);
  }
  return reinterpret_cast<uintptr_t>(Music.output.ring);
}

int StopSong() {
  EndOutputThread(Music.output.thread);
  ReleaseSong();
  return 0;
}

void PauseSong() { Music.control.paused.store(1); }

void ResumeSong() { Music.control.paused.store(0); }

void SetSongVolume(uint32_t level) { Music.control.masterVolume.store(VolumeFactor(level)); }

void JumpToOrder(uint32_t order) { Music.control.jumpRequest.store((order & 0xFFFF) + 1); }

uint32_t GetSongLevels() { return Music.stats.levels[Music.stats.ringIndex.load() % RingBlocks].load(); }

uint32_t GetSongPosition() { return Music.stats.positions[Music.stats.ringIndex.load() % RingBlocks].load(); }

uint32_t GetSongTime() { return Music.stats.elapsed.load(); }

const char* GetSongTitle() {
  for (int w = 0; w < 6; w++) {
    uint32_t word = Music.stats.title[w].load();
    for (int b = 0; b < 4; b++) Music.output.titleCopy[4 * w + b] = static_cast<char>((word >> (8 * b)) & 0xFF);
  }
  Music.output.titleCopy[23] = 0;
  return Music.output.titleCopy;
}

int OpenSongRender(const void* data, uint32_t length, uint32_t flags) {
  StopSong();
  if (!data) return LoadSong(data, length, flags);
  Music.control.paused.store(0);
  Music.control.jumpRequest.store(0);
  if (Music.control.masterVolume.load() == 0) Music.control.masterVolume.store(32768);
  if (!LoadSong(data, length, flags)) {
    ReleaseSong();
    return 0;
  }
  Music.output.fillIndex = 0;
  return 1;
}

int RenderSongBlock(int16_t* out) {
  if (!SongHeapExists() || Music.output.thread.joinable()) return 0;
  uint32_t block = Music.output.fillIndex;
  if (FillBlock() == RenderSongEnded) return 0;
  std::memcpy(out, Music.output.ring + block * BlockFrames * 2, BlockBytes);
  return 1;
}

void SelectSongOutput(int output) { Music.output.selectedOutput = output; }
