// xmrender - renders an XM module through the game's music player without a
// sound device, block by block through the same conversion the output thread
// uses, into a 48 kHz 16-bit stereo WAV file. Installed as
// dashlings-xmrender; the usage below names it as it was started.
//
//   xmrender IN.xm OUT.wav                    one pass of the song (below)
//   xmrender --loops N IN.xm OUT.wav          N passes
//   xmrender --loop --seconds S IN.xm OUT.wav S seconds of the looping song
//   xmrender --info IN.xm                     title, version, counts, duration
//   xmrender --help | --version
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
// to before its first E60 one pass too many. N passes end where a row state
// would begin for the (N + 1)th time: the repeated part plays N times.
//
// A module that does not load ends the program with status 1 and the
// reason; a bad command line with status 2 and the usage. A module whose
// file ends before its sample data does plays what it holds, with a warning.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#define StderrIsTerminal() (_isatty(_fileno(stderr)) != 0)
#else
#include <unistd.h>
#define StderrIsTerminal() (isatty(STDERR_FILENO) != 0)
#endif

#include "music/music.h"

#ifndef DASHLINGS_VERSION
#define DASHLINGS_VERSION "unknown"
#endif

namespace {

constexpr uint32_t Rate = 48000;
constexpr uint32_t BlockFrames = 1024;
constexpr double LongestSong = 3600.0; // a pass that never repeats a row is cut here
constexpr uint32_t WriteBlocks = 64;   // blocks gathered before each write
constexpr double ProgressAfter = 60.0; // seconds of song rendered before the progress line shows
constexpr double ProgressEvery = 0.25; // seconds of work between its updates

const char* Program = "xmrender";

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

void PrintUsage(FILE* to) {
  std::fprintf(to,
               "usage: %s [--loops N | --loop --seconds S] IN.xm OUT.wav\n"
               "       %s --info IN.xm\n",
               Program, Program);
}

void PrintHelp() {
  PrintUsage(stdout);
  std::printf("Renders an XM module through the game's own music player to a 48 kHz\n"
              "16-bit stereo WAV file.\n"
              "\n"
              "  --loops N        play the song N times (default 1): a pass ends where the\n"
              "                   song would play a row a second time\n"
              "  --loop --seconds S\n"
              "                   render S seconds of the song looping as the game plays it\n"
              "  --info IN.xm     print the title, format version, channels, patterns,\n"
              "                   instruments, song length and the duration of one pass\n"
              "  --help           print this help and exit\n"
              "  --version        print the version and exit\n"
              "\n"
              "On a terminal, a render past its first minute shows a progress line.\n");
}

int Usage() {
  PrintUsage(stderr);
  return 2;
}

// The rows played so far with the times each began, the passes asked for,
// and where the pass that ends begins in the block being rendered (-1: none
// yet). Set up once per run.
struct PassWatch {
  std::map<std::vector<int32_t>, uint32_t> playedRows;
  uint32_t passes = 1;
  int64_t endFrame = -1;
  uint32_t order = 0; // the order position of the latest row
};
PassWatch Watch;

void WatchRow(const SongRowStart& row) {
  Watch.order = row.order;
  if (Watch.endFrame >= 0) return;
  std::vector<int32_t> state = {static_cast<int32_t>(row.order), static_cast<int32_t>(row.row)};
  for (uint32_t c = 0; c < row.channels && c < 64; c++) {
    state.push_back(row.loopCounters[c]);
    state.push_back(row.loopCounters[c] != 0 ? row.loopRows[c] : 0);
  }
  if (++Watch.playedRows[state] > Watch.passes) Watch.endFrame = row.blockFrame;
}

// Renders the next block into out; returns the frames of it that belong to
// the song: BlockFrames, or fewer where the last pass ends inside it.
uint32_t NextBlock(int16_t* out, bool byPasses) {
  if (!RenderSongBlock(out)) return 0;
  if (byPasses && Watch.endFrame >= 0) return static_cast<uint32_t>(Watch.endFrame);
  return BlockFrames;
}

// The progress line on a terminal: shown once a render is past its first
// minute of song, rewritten in place a few times a second, erased at the end.
struct Progress {
  bool enabled = false;
  bool shown = false;
  std::chrono::steady_clock::time_point last;
};
Progress Line;

void StartProgress() { Line.enabled = StderrIsTerminal(); }

void ShowProgress(uint64_t frames, double limitSeconds, bool byPasses) {
  double seconds = static_cast<double>(frames) / Rate;
  if (!Line.enabled || seconds < ProgressAfter) return;
  auto now = std::chrono::steady_clock::now();
  if (Line.shown && std::chrono::duration<double>(now - Line.last).count() < ProgressEvery) return;
  Line.last = now;
  Line.shown = true;
  if (byPasses) {
    std::fprintf(stderr, "\r%s: %.0f s rendered, order %u of %u   ", Program, seconds, Watch.order + 1,
                 GetSongInfo().songLength);
  } else {
    std::fprintf(stderr, "\r%s: %.0f of %.0f s rendered   ", Program, seconds, limitSeconds);
  }
  std::fflush(stderr);
}

void EndProgress() {
  if (Line.shown) std::fprintf(stderr, "\r%60s\r", "");
  Line.shown = false;
}

// The version field as trackers show it: 0x0104 is 1.04.
std::string VersionText(uint32_t version) {
  char text[16];
  std::snprintf(text, sizeof text, "%x.%02x", (version >> 8) & 0xFF, version & 0xFF);
  return text;
}

void WarnAboutMissingData(const char* file) {
  SongLoadReport report = GetSongLoadReport();
  if (report.missingBytes == 0) return;
  std::fprintf(stderr, "%s: %s ends %llu bytes before its headers say", Program, file,
               static_cast<unsigned long long>(report.missingBytes));
  if (report.shortSamples > 0) {
    std::fprintf(stderr, "; %u sample%s cut short, played as far as %s", report.shortSamples,
                 report.shortSamples == 1 ? " is" : "s are", report.shortSamples == 1 ? "it goes" : "they go");
  }
  std::fprintf(stderr, "\n");
}

// Parses a whole positive number; 0 when the text is not one.
uint32_t ParseCount(const char* text) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || value < 1 || value > 1000000) return 0;
  return static_cast<uint32_t>(value);
}

} // namespace

int main(int argc, char** argv) {
  if (argc > 0 && argv[0]) {
    const char* name = argv[0];
    for (const char* p = argv[0]; *p; p++)
      if (*p == '/' || *p == '\\') name = p + 1;
    if (*name) Program = name;
  }
  bool loop = false, info = false, passesGiven = false;
  double seconds = -1;
  std::vector<const char*> files;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--help") == 0) {
      PrintHelp();
      return 0;
    } else if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s %s\n", Program, DASHLINGS_VERSION);
      return 0;
    } else if (std::strcmp(argv[i], "--loop") == 0) {
      loop = true;
    } else if (std::strcmp(argv[i], "--info") == 0) {
      info = true;
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--loops") == 0 && i + 1 < argc) {
      Watch.passes = ParseCount(argv[++i]);
      passesGiven = true;
      if (Watch.passes == 0) {
        std::fprintf(stderr, "%s: --loops needs a whole number of passes from 1 up, not \"%s\"\n", Program, argv[i]);
        return Usage();
      }
    } else if (argv[i][0] == '-' && argv[i][1] == '-') {
      std::fprintf(stderr, "%s: unknown option %s\n", Program, argv[i]);
      return Usage();
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.size() != (info ? 1u : 2u) || (loop && seconds < 0) || (!loop && seconds >= 0 && !info) ||
      (loop && passesGiven))
    return Usage();

  // The song always loops in the player; the passes are cut by WatchRow.
  uint32_t flags = SongFromFile;
  if (!OpenSongRender(files[0], 0, flags)) {
    const char* reason = GetSongLoadReport().refusal;
    std::fprintf(stderr, "%s: %s does not load: %s\n", Program, files[0],
                 reason ? reason : "the file cannot be read");
    return 1;
  }
  WarnAboutMissingData(files[0]);
  const bool byPasses = !loop;
  if (byPasses) SetSongRowWatcher(WatchRow);
  std::vector<int16_t> blocks(static_cast<size_t>(WriteBlocks) * BlockFrames * 2);
  StartProgress();
  if (info) {
    SongInfo song = GetSongInfo();
    std::printf("title: %s\n", GetSongTitle());
    std::printf("format version: %s\n", VersionText(GetSongLoadReport().version).c_str());
    std::printf("channels: %u\npatterns: %u\ninstruments: %u\nsong length: %u\n", song.channels, song.patterns,
                song.instruments, song.songLength);
    uint64_t frames = 0;
    for (uint32_t got = BlockFrames; got == BlockFrames && frames < LongestSong * Rate;) {
      got = NextBlock(blocks.data(), byPasses);
      frames += got;
      ShowProgress(frames, LongestSong, byPasses);
    }
    EndProgress();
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
    std::fprintf(stderr, "%s: cannot write %s\n", Program, files[1]);
    SetSongRowWatcher(nullptr);
    StopSong();
    return 1;
  }
  WriteWavHeader(out, 0);
  const double limitSeconds = loop ? seconds : LongestSong * Watch.passes;
  const uint64_t limit = static_cast<uint64_t>(limitSeconds * Rate);
  uint64_t frames = 0;
  bool ended = false;
  while (frames < limit && !ended) {
    // Gather up to WriteBlocks blocks, then write them at once; the samples
    // are little-endian 16-bit, as the host holds them.
    uint64_t gathered = 0;
    while (gathered < static_cast<uint64_t>(WriteBlocks) * BlockFrames && frames + gathered < limit) {
      uint32_t got = NextBlock(blocks.data() + gathered * 2, byPasses);
      uint64_t take = limit - frames - gathered < got ? limit - frames - gathered : got;
      gathered += take;
      if (got < BlockFrames) {
        ended = true;
        break;
      }
    }
    std::fwrite(blocks.data(), 4, gathered, out);
    frames += gathered;
    ShowProgress(frames, limitSeconds, byPasses);
  }
  EndProgress();
  if (byPasses && !ended) std::fprintf(stderr, "%s: the song has no end; cut after %.0f s\n", Program, limitSeconds);
  std::fseek(out, 0, SEEK_SET);
  WriteWavHeader(out, static_cast<uint32_t>(frames));
  std::fclose(out);
  SetSongRowWatcher(nullptr);
  StopSong();
  return 0;
}
