// music_clock.cpp - the audio back end without a device: its play position
// moves only when AdvanceSongClock is called, so tests can run the output
// thread block by block and read the ring it was given.
#include "music/music_internal.h"

namespace {

int ClockOpen() { return 1; }

int ClockStart(const int16_t* ring, uint32_t bytes) {
  Music.clock.position.store(0);
  Music.clock.ring.store(ring);
  return ring && bytes ? 1 : 0;
}

uint32_t ClockPosition() { return Music.clock.position.load(); }

void ClockStop() { Music.clock.ring.store(nullptr); }

} // namespace

const AudioBackEnd ClockAudio = {ClockOpen, ClockStart, ClockPosition, ClockStop};

void AdvanceSongClock(uint32_t bytes) { Music.clock.position.fetch_add(bytes); }

const int16_t* ClockAudioRing() { return Music.clock.ring.load(); }
