// fuzz_xm.cpp - a module from the input loaded for rendering and rendered
// block by block, with a script from the input run between the blocks: order
// jumps to any order (inside the song or far past it), volume changes, pause
// and resume, and the position, time, level and title queries. Whatever the
// bytes, the player must not crash, hang or read outside the module, and a
// paused song must render silence without moving, and a refused module must
// say why. Its seeds (corpus/xm) wrap every test module of
// tests/music/modules; run-xm-fuzz.sh fuzzes it in any
// build, the sanitizer stage in the address-sanitizer build.
//
// Input: one byte (its low 4 bits: the script length n; bit 4: load the module
// from a file, through the file source's cached reads and seeks, instead of
// from memory), n script bytes, then the XM file. Each script byte: the top 3
// bits choose the step, the low 5 bits its value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <string>

#include <unistd.h>

#include "music/music.h"

namespace {

std::vector<int16_t> Block(2048);

std::string ModulePath() {
  const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(folder) + "/dash_fuzz_" + std::to_string(getpid()) + "_module.xm";
}

// Renders up to `blocks` blocks; false once a song without loop has ended.
bool Render(int blocks) {
  for (int i = 0; i < blocks; i++)
    if (!RenderSongBlock(Block.data())) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t steps = data[0] % 16;
  if (size < 1 + steps) return 0;
  const uint8_t* script = data + 1;
  const uint8_t* module = data + 1 + steps;
  size_t length = size - 1 - steps;
  if (length > 0xFFFFFFFFu) return 0;
  uint32_t loop = (steps & 1) ? SongNoLoop : 0;
  int opened;
  if (data[0] & 16) {
    static const std::string path = ModulePath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (length > 0 && std::fwrite(module, 1, length, file) != length) std::abort();
    std::fclose(file);
    opened = OpenSongRender(path.c_str(), 0, SongFromFile | loop);
  } else {
    opened = OpenSongRender(length ? module : data, static_cast<uint32_t>(length), SongFromMemory | loop);
  }
  // A refused module always says why; a loaded one never gives a reason.
  const char* refusal = GetSongLoadReport().refusal;
  if (!opened && (refusal == nullptr || refusal[0] == 0)) {
    std::fprintf(stderr, "fuzz: a module was refused without a reason\n");
    std::abort();
  }
  if (opened && refusal != nullptr) {
    std::fprintf(stderr, "fuzz: a module that loaded has a refusal: %s\n", refusal);
    std::abort();
  }
  if (!opened) return 0;

  SongInfo info = GetSongInfo();
  bool going = Render(2);
  for (size_t s = 0; s < steps && going; s++) {
    int value = script[s] & 31;
    switch (script[s] >> 5) {
      case 0:  // jump to an order of the song
        JumpToOrder(info.songLength ? static_cast<uint32_t>(value) % info.songLength : 0);
        going = Render(1 + value % 4);
        break;
      case 1:  // jump past the end of the order list, or to the highest order there is
        JumpToOrder(value == 0 ? 0xFFFFFFFFu : info.songLength + static_cast<uint32_t>(value) * 1000);
        going = Render(2);
        break;
      case 2:  // a long stretch, to reach loops and late patterns
        going = Render(10 + value * 4);
        break;
      case 3:  // master volume from silent to past full
        SetSongVolume(static_cast<uint32_t>(value) * 9);
        going = Render(1);
        break;
      case 4: {  // paused: blocks are silent and the song does not move
        PauseSong();
        uint32_t before = GetSongPosition();
        going = Render(1 + value % 3);
        for (int16_t v : Block)
          if (going && v != 0) {
            std::fprintf(stderr, "fuzz: a paused song sounded\n");
            std::abort();
          }
        if (going && GetSongPosition() != before) {
          std::fprintf(stderr, "fuzz: a paused song moved\n");
          std::abort();
        }
        ResumeSong();
        break;
      }
      case 5:  // a jump asked for twice before one block
        JumpToOrder(static_cast<uint32_t>(value));
        JumpToOrder(static_cast<uint32_t>(value) * 3 + 1);
        going = Render(1);
        break;
      default:  // the queries the game makes while a song plays
        GetSongLevels();
        GetSongPosition();
        GetSongTime();
        going = Render(1);
        break;
    }
  }
  if (GetSongTitle() == nullptr) std::abort();
  SetSongVolume(256);
  StopSong();
  return 0;
}
