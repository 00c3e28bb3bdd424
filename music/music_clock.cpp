// music_clock.cpp - the audio back end without a device: its play position
// moves only when AdvanceSongClock is called, so tests can run the output
// thread block by block and read the ring it was given.
#include "music/music_internal.h"

namespace {

// The clock's position and ring. Set by ClockStart, kept until the next one.
struct ClockState {
  std::atomic<uint32_t> position;
  std::atomic<const int16_t*> ring;
};
ClockState Clock;

int ClockOpen() { return 1; }

int ClockStart(const int16_t* ring, uint32_t bytes) {
  Clock.position.store(0);
  Clock.ring.store(ring);
  return ring && bytes ? 1 : 0;
}

uint32_t ClockPosition() { return Clock.position.load(); }

void ClockStop() { Clock.ring.store(nullptr); }

} // namespace

const AudioBackEnd ClockAudio = {ClockOpen, ClockStart, ClockPosition, ClockStop};

void AdvanceSongClock(uint32_t bytes) { Clock.position.fetch_add(bytes); }

const int16_t* ClockAudioRing() { return Clock.ring.load(); }
