// music.h - the XM module player: plays one module at a time from memory, a
// file or the program's built-in module table, rendered in software to 48 kHz
// 16-bit stereo and streamed from an output thread of its own.
// All operations are called from the game thread.
#pragma once

#include <cstdint>

constexpr uint32_t SongFromMemory = 1;
constexpr uint32_t SongFromFile = 2;
constexpr uint32_t SongNoLoop = 8;
constexpr uint32_t SongStartPaused = 16;

uintptr_t PlaySong(const void* data, uint32_t length, uint32_t flags);
int StopSong();
void PauseSong();
void ResumeSong();
void SetSongVolume(uint32_t level);
void JumpToOrder(uint32_t order);
uint32_t GetSongLevels();
uint32_t GetSongPosition();
uint32_t GetSongTime();
const char* GetSongTitle();
