// fuzz_music - libFuzzer target: loads arbitrary bytes as a module and, when
// they load, renders two seconds of them (looping and not) through the same
// block fill as the player. Built with clang only (tests/music/run-fuzz.sh).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "music/music.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<int16_t> block(2048);
  uint32_t flags = SongFromMemory | ((size & 1) ? SongNoLoop : 0);
  if (size > 0xFFFFFFFFu || !OpenSongRender(data, static_cast<uint32_t>(size), flags)) return 0;
  if (size > 400) JumpToOrder(data[size - 1]);
  for (int i = 0; i < 94 && RenderSongBlock(block.data()); i++) {
  }
  GetSongTitle();
  StopSong();
  return 0;
}
