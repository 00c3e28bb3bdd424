// xmrender - renders an XM module through the game's music player without a
// sound device, block by block through the same conversion the output thread
// uses, into a 48 kHz 16-bit stereo WAV file.
//
//   xmrender IN.xm OUT.wav                    one pass of the song (below)
//   xmrender --loop --seconds S IN.xm OUT.wav S seconds of the looping song
//   xmrender --info IN.xm                     title, counts and duration
//
// One pass of a song ends at the first row it would play a second time in
// the same state - the same order position, row and pattern-loop counters
// (and, inside a pattern loop, the same loop rows) - whether it gets there by
// running off the end of its order table to the restart position or by
// jumping back (Bxx, Dxx). The game's player loops such a song for ever;
// other module renderers stop there, after the last row has played in full,
// and so does this one. The loop rows of channels outside a loop are left
// out of the state: every well-formed loop sets its row again with E60
// before it jumps, and counting them would play a song whose end jumps back
// to before its first E60 one pass too many.
//
// A module that does not load ends the program with status 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "music/music.h"

namespace {

constexpr uint32_t Rate = 48000;
constexpr uint32_t BlockFrames = 1024;
constexpr double LongestSong = 3600.0; // a pass that never repeats a row is cut here
constexpr uint32_t WriteBlocks = 64;   // blocks gathered before each write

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

// The rows played so far, and where the first repeated one begins in the
// block being rendered (-1: none yet).
std::set<std::vector<int32_t>> PlayedRows;
int64_t RepeatFrame = -1;

void WatchRow(const SongRowStart& row) {
  if (RepeatFrame >= 0) return;
  std::vector<int32_t> state = {static_cast<int32_t>(row.order), static_cast<int32_t>(row.row)};
  for (uint32_t c = 0; c < row.channels && c < 64; c++) {
    state.push_back(row.loopCounters[c]);
    state.push_back(row.loopCounters[c] != 0 ? row.loopRows[c] : 0);
  }
  if (!PlayedRows.insert(state).second) RepeatFrame = row.blockFrame;
}

// Renders the next block into out; returns the frames of it that belong to
// the song: BlockFrames, or fewer where one pass ends inside it.
uint32_t NextBlock(int16_t* out, bool onePass) {
  if (!RenderSongBlock(out)) return 0;
  if (onePass && RepeatFrame >= 0) return static_cast<uint32_t>(RepeatFrame);
  return BlockFrames;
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

  // The song always loops in the player; one pass is cut by WatchRow.
  uint32_t flags = SongFromFile;
  if (!OpenSongRender(files[0], 0, flags)) {
    std::printf("xmrender: %s does not load as an XM module\n", files[0]);
    return 1;
  }
  const bool onePass = !loop;
  if (onePass) SetSongRowWatcher(WatchRow);
  std::vector<int16_t> blocks(static_cast<size_t>(WriteBlocks) * BlockFrames * 2);
  if (info) {
    SongInfo song = GetSongInfo();
    std::printf("title: %s\n", GetSongTitle());
    std::printf("channels: %u\npatterns: %u\ninstruments: %u\nsong length: %u\n", song.channels, song.patterns,
                song.instruments, song.songLength);
    uint64_t frames = 0;
    for (uint32_t got = BlockFrames; got == BlockFrames && frames < LongestSong * Rate;) {
      got = NextBlock(blocks.data(), onePass);
      frames += got;
    }
    if (frames >= LongestSong * Rate) {
      std::printf("duration: no end within %.0f s\n", LongestSong);
    } else {
      std::printf("duration: %.3f s\n", static_cast<double>(frames) / Rate);
    }
    SetSongRowWatcher(nullptr);
    StopSong();
    return 0;
  }

  FILE* out = std::fopen(files[1], "wb");
  if (!out) {
    std::printf("xmrender: cannot write %s\n", files[1]);
    SetSongRowWatcher(nullptr);
    StopSong();
    return 1;
  }
  WriteWavHeader(out, 0);
  const uint64_t limit = static_cast<uint64_t>((loop ? seconds : LongestSong) * Rate);
  uint64_t frames = 0;
  bool ended = false;
  while (frames < limit && !ended) {
    // Gather up to WriteBlocks blocks, then write them at once; the samples
    // are little-endian 16-bit, as the host holds them.
    uint64_t gathered = 0;
    while (gathered < static_cast<uint64_t>(WriteBlocks) * BlockFrames && frames + gathered < limit) {
      uint32_t got = NextBlock(blocks.data() + gathered * 2, onePass);
      uint64_t take = limit - frames - gathered < got ? limit - frames - gathered : got;
      gathered += take;
      if (got < BlockFrames) {
        ended = true;
        break;
      }
    }
    std::fwrite(blocks.data(), 4, gathered, out);
    frames += gathered;
  }
  if (!loop && !ended) std::fprintf(stderr, "xmrender: the song has no end; cut after %.0f s\n", LongestSong);
  std::fseek(out, 0, SEEK_SET);
  WriteWavHeader(out, static_cast<uint32_t>(frames));
  std::fclose(out);
  SetSongRowWatcher(nullptr);
  StopSong();
  return 0;
}
