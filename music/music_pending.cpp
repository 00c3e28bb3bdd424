// Placeholder player until the real one lands: plays nothing.
#include "music/music.h"

uintptr_t PlaySong(const void*, uint32_t, uint32_t) { return 0; }
int StopSong() { return 0; }
void PauseSong() {}
void ResumeSong() {}
void SetSongVolume(uint32_t) {}
void JumpToOrder(uint32_t) {}
uint32_t GetSongLevels() { return 0; }
uint32_t GetSongPosition() { return 0; }
uint32_t GetSongTime() { return 0; }
const char* GetSongTitle() { return ""; }
