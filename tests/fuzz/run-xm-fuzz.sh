#!/bin/bash
# Builds the XM fuzz target (fuzz_xm.cpp) with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) into a build folder of its own
# and runs it over a copy of its seed corpus (corpus/xm) for a bounded time.
# It needs only the music player on the platform's null back end, so it runs
# with any build, sanitized or not, and with any back end.
#   bash tests/fuzz/run-xm-fuzz.sh [SECONDS] [BUILD_DIR]
# Exits 77 (skipped) when clang is not installed, except under CI (CI=true),
# which installs clang: there a missing clang fails. Non-zero on any finding,
# whose input is left in BUILD_DIR.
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
rm -rf "$build/corpus"
mkdir -p "$build/corpus"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root -isystem /usr/include/stb"
# The player runs on the platform's null back end: no window, no sound device.
sources="$(ls "$root"/music/*.cpp) $(ls "$root"/platform/*.cpp "$root"/platform/gui/*.cpp) $root/platform/null/null_backend.cpp"
clang++ $flags $sources "$here/fuzz_xm.cpp" -o "$build/fuzz_xm" -lGL -lz -lpthread
cp "$here"/corpus/xm/* "$build/corpus/"
cd "$build"
./fuzz_xm -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 corpus
