#!/bin/bash
# Builds the music player's fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into its own build folder and runs it over the
# seed corpus for a bounded time.
#   bash tests/music/run-fuzz.sh [SECONDS] [BUILD_DIR]
# Exits 77 (skipped) when clang is not installed, except under CI (CI=true),
# which installs clang: there a missing clang fails. Non-zero on any finding.
set -e
seconds=${1:-60}
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build=${2:-$root/build-fuzz}
if ! command -v clang++ > /dev/null; then
  [ "${CI:-}" = true ] && { echo "clang++ not found: CI cannot fuzz the music player"; exit 1; }
  echo "clang++ not found: fuzzing skipped"
  exit 77
fi
mkdir -p "$build/corpus"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root"
# The player runs on the platform's null back end: no window, no sound device.
sources="$(ls "$root"/music/*.cpp) $(ls "$root"/platform/*.cpp "$root"/platform/gui/*.cpp) $root/platform/null/null_backend.cpp"
clang++ $flags $sources "$here/fuzz_music.cpp" -o "$build/fuzz_music" -lGL -lpthread
cp "$here"/corpus/* "$build/corpus/"
cd "$build"
./fuzz_music -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 corpus
