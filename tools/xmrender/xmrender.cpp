// xmrender - renders an XM module through the game's music player without a
// sound device, block by block through the same conversion the output thread
// uses, into a 48 kHz 16-bit stereo WAV file.
//
//   xmrender IN.xm OUT.wav                    until the song's end (no loop)
//   xmrender --loop --seconds S IN.xm OUT.wav S seconds of the looping song
//   xmrender --info IN.xm                     title, counts and duration
//
// A module that does not load ends the program with status 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "music/music.h"

namespace {

constexpr uint32_t Rate = 48000;
constexpr uint32_t BlockFrames = 1024;
constexpr double LongestSong = 3600.0; // a song that never ends is cut here

void PutLe(FILE* f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

void WriteWavHeader(FILE* f, uint32_t frames) {
  uint32_t data = frames * 4;
  std::fwrite("RIFF", 1, 4, f);
  PutLe(f, 36 + data, 4);
  std::fwrite("WAVEfmt ", 1, 8, f);
  PutLe(f, 16, 4);
  PutLe(f, 1, 2); // PCM
  PutLe(f, 2, 2);
  PutLe(f, Rate, 4);
  PutLe(f, Rate * 4, 4);
  PutLe(f, 4, 2);
  PutLe(f, 16, 2);
  std::fwrite("data", 1, 4, f);
  PutLe(f, data, 4);
}

int Usage() {
  std::fprintf(stderr,
               "usage: xmrender [--loop --seconds S] IN.xm OUT.wav\n"
               "       xmrender --info IN.xm\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  bool loop = false, info = false;
  double seconds = -1;
  std::vector<const char*> files;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--loop") == 0) {
      loop = true;
    } else if (std::strcmp(argv[i], "--info") == 0) {
      info = true;
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.size() != (info ? 1u : 2u) || (loop && seconds < 0) || (!loop && seconds >= 0 && !info)) return Usage();

  uint32_t flags = SongFromFile | (loop ? 0 : SongNoLoop);
  if (!OpenSongRender(files[0], 0, flags)) {
    std::printf("xmrender: %s does not load as an XM module\n", files[0]);
    return 1;
  }
  std::vector<int16_t> block(BlockFrames * 2);
  if (info) {
    SongInfo song = GetSongInfo();
    std::printf("title: %s\n", GetSongTitle());
    std::printf("channels: %u\npatterns: %u\ninstruments: %u\nsong length: %u\n", song.channels, song.patterns,
                song.instruments, song.songLength);
    uint64_t frames = 0;
    while (frames < LongestSong * Rate && RenderSongBlock(block.data())) frames += BlockFrames;
    if (frames >= LongestSong * Rate) {
      std::printf("duration: no end within %.0f s\n", LongestSong);
    } else {
      std::printf("duration: %.3f s\n", static_cast<double>(frames) / Rate);
    }
    StopSong();
    return 0;
  }

  FILE* out = std::fopen(files[1], "wb");
  if (!out) {
    std::printf("xmrender: cannot write %s\n", files[1]);
    StopSong();
    return 1;
  }
  WriteWavHeader(out, 0);
  uint64_t limit = static_cast<uint64_t>((loop ? seconds : LongestSong) * Rate);
  uint64_t frames = 0;
  while (frames < limit && RenderSongBlock(block.data())) {
    uint64_t take = limit - frames < BlockFrames ? limit - frames : BlockFrames;
    // The samples are little-endian 16-bit, as the host holds them.
    std::fwrite(block.data(), 4, take, out);
    frames += take;
  }
  if (!loop && frames >= limit) std::fprintf(stderr, "xmrender: the song has no end; cut after %.0f s\n", LongestSong);
  std::fseek(out, 0, SEEK_SET);
  WriteWavHeader(out, static_cast<uint32_t>(frames));
  std::fclose(out);
  StopSong();
  return 0;
}
