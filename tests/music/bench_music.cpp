// bench_music - how many times faster than real time the player renders an
// 8-channel module (every channel sounding looped samples with effects),
// through the same block fill as the output thread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "music/music.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

void RenderEightChannels(benchmark::State& state) {
  std::vector<uint8_t> song = ReadFile(std::string(MUSIC_CORPUS) + "/eight_channels.xm");
  if (song.empty() || !OpenSongRender(song.data(), static_cast<uint32_t>(song.size()), SongFromMemory)) {
    state.SkipWithError("eight_channels.xm does not load");
    return;
  }
  std::vector<int16_t> block(2048);
  int64_t blocks = 0;
  for (auto _ : state) {
    RenderSongBlock(block.data());
    benchmark::DoNotOptimize(block.data());
    blocks++;
  }
  StopSong();
  // Seconds of music per block: 1024 / 48000.
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(blocks) * 1024.0 / 48000.0,
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(RenderEightChannels)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
