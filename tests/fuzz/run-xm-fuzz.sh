#!/bin/bash
# Builds the XM fuzz target (fuzz_xm.cpp) with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) into a build folder of its own
# and runs it over a copy of its seed corpus (corpus/xm) for a bounded time.
# It needs only the music player and the file service, so it runs in any
# build, sanitized or not.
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
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root"
sources=$(ls "$root"/music/*.cpp | grep -v music_device.cpp)
# The device back end needs the platform layer; the fuzz target never opens a device.
printf '#include <cstdint>\nint AudioStreamOpen(){return 0;}\nint AudioStreamStart(const int16_t*,uint32_t){return 0;}\nuint32_t AudioStreamPosition(){return 0;}\nvoid AudioStreamStop(){}\n' > "$build/no_device.cpp"
clang++ $flags $sources "$root/music/music_device.cpp" "$root/platform/platform_files.cpp" "$build/no_device.cpp" "$here/fuzz_xm.cpp" -o "$build/fuzz_xm" -lpthread
cp "$here"/corpus/xm/* "$build/corpus/"
cd "$build"
./fuzz_xm -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 corpus
