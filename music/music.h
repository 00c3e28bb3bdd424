// music.h - the XM module player: plays one module at a time from memory, a
// file or the program's built-in module table, rendered in software to 48 kHz
// 16-bit stereo and streamed from an output thread of its own.
// All operations are called from the game thread.
#pragma once

#include <cstdint>

// PlaySong flags. Without SongFromMemory or SongFromFile the module comes from
// the program's module table (SetSongResources).
constexpr uint32_t SongFromMemory = 1;  // data points at length bytes of XM module
constexpr uint32_t SongFromFile = 2;    // data is a file path; length is ignored
constexpr uint32_t SongNoLoop = 8;      // the song ends (and is freed) after its last order
constexpr uint32_t SongStartPaused = 16; // loaded, but silent until ResumeSong

// Stops any song, loads the module and starts streaming it. Returns a non-zero
// handle, or 0 when data is null, the module does not load or no output opens
// (nothing plays then).
uintptr_t PlaySong(const void* data, uint32_t length, uint32_t flags);
// Stops the output thread, closes the output and frees the module. Returns 0;
// safe to call when nothing plays.
int StopSong();
// Holds the song where it is (the output plays silence) / carries it on.
void PauseSong();
void ResumeSong();
// Master volume from level 0 (almost silent) to 25 (full, the default); higher
// levels count as 25. Kept across songs.
void SetSongVolume(uint32_t level);
// Continues at row 0 of the given order at the next row; an order past the
// song's end starts it again from order 0.
void JumpToOrder(uint32_t order);
// The block being heard: average level (left << 16 | right) and position
// (order << 16 | row). 0 when nothing plays.
uint32_t GetSongLevels();
uint32_t GetSongPosition();
// Milliseconds of the song rendered so far (0 when nothing plays).
uint32_t GetSongTime();
// The module's name (at most 23 characters; "" when nothing plays). The text
// stays valid until the next call.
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
// Installs the program's module table (count entries; kept, not copied).
void SetSongResources(const SongResource* table, uint32_t count);

// Where PlaySong sends its sound, from the next PlaySong on: the sound device,
// or a clock without a device whose play position moves only when
// AdvanceSongClock is called (tests).
constexpr int SongOutputDevice = 0;
constexpr int SongOutputClock = 1;
void SelectSongOutput(int output);
// Moves the clock output's play position on by bytes.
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

// The loaded song's header counts (all 0 when none is loaded). Any thread..
struct SongInfo {
  uint32_t channels;
  uint32_t patterns;
  uint32_t instruments;
  uint32_t songLength;
};
SongInfo GetSongInfo();

// What the last load (PlaySong or OpenSongRender) found, kept until the next
// one, StopSong included: why a module was refused, its format version, and
// what the file lacks of what its headers promise (those bytes play as
// nothing: a cut sample ends where its data ends). Game thread.
struct SongLoadReport {
  const char* refusal;   // why it does not load (plain words); nullptr when it loaded
  uint32_t version;      // the header's format version: 0x0104 is 1.04
  uint64_t missingBytes; // bytes promised beyond the end of the file
  uint32_t shortSamples; // samples cut short by the end of the file
};
SongLoadReport GetSongLoadReport();
