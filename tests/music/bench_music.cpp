// bench_music - how many times faster than real time the player renders an
// 8-channel module (every channel sounding looped samples with effects),
// through the same block fill as the output thread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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

void RenderModule(benchmark::State& state, const std::string& path) {
  std::vector<uint8_t> song = ReadFile(path);
  if (song.empty() || !OpenSongRender(song.data(), static_cast<uint32_t>(song.size()), SongFromMemory)) {
    state.SkipWithError("the module does not load");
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
void RenderEightChannels(benchmark::State& state) {
  RenderModule(state, std::string(MUSIC_MODULES) + "/eight_channels.xm");
}
BENCHMARK(RenderEightChannels)->MinTime(2.0);

} // namespace

// MUSIC_BENCH_FILE=song.xm adds that module (looping) as a second case.
int main(int argc, char** argv) {
  if (const char* file = std::getenv("MUSIC_BENCH_FILE")) {
    benchmark::RegisterBenchmark("RenderFile", [file](benchmark::State& state) { RenderModule(state, file); })
        ->MinTime(2.0);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
