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

// Modules built into the program, found by the resource source (PlaySong
// without SongFromMemory or SongFromFile): data is an entry's name, or its
// numeric id when the pointer value is below 65536; length is the module
// that holds the table, 0 for the program itself (the only one there is).
struct SongResource {
  const char* name;
  uint32_t id;
  const void* data;
  uint32_t size;
};
void SetSongResources(const SongResource* table, uint32_t count);

// Where PlaySong sends its sound, from the next PlaySong on: the sound device,
// or a clock without a device whose play position moves only when
// AdvanceSongClock is called (tests).
constexpr int SongOutputDevice = 0;
constexpr int SongOutputClock = 1;
void SelectSongOutput(int output);
void AdvanceSongClock(uint32_t bytes);

// Rendering without any output (the xmrender tool, tests). OpenSongRender
// stops any song and loads the module like PlaySong (returns 1, or 0 when it
// does not load); each RenderSongBlock then renders the next 1,024 frames
// through the same block fill as the output thread into out (2,048 samples,
// left first) and returns 1, or 0 (writing nothing) when a song without loop
// has ended. StopSong frees the module.
int OpenSongRender(const void* data, uint32_t length, uint32_t flags);
int RenderSongBlock(int16_t* out);

// Rendering without output: the place of every row as it begins, before its
// first tick is played, for a renderer that ends a song where it starts to
// repeat. The watcher only looks; it is called on the rendering thread for
// as long as it is set (nullptr: none).
struct SongRowStart {
  uint32_t order;      // order position
  uint32_t row;
  uint32_t blockFrame; // frames of the block being rendered that come before the row
  uint32_t channels;
  uint8_t loopCounters[64]; // every channel's pattern loop counter
  int32_t loopRows[64];     // and its pattern loop row
};
void SetSongRowWatcher(void (*watcher)(const SongRowStart& row));

// The loaded song's header counts (all 0 when none is loaded; any thread).
struct SongInfo {
  uint32_t channels;
  uint32_t patterns;
  uint32_t instruments;
  uint32_t songLength;
};
SongInfo GetSongInfo();
