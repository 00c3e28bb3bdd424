#!/bin/bash
# Builds Dashlings and runs every test (unit, GL, audio and end-to-end tests
# of the real game under a virtual display), then the Windows build under wine.
set -e
cd "$(dirname "$0")/.."
bash tools/install-packages.sh
echo "== building (build/)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)"
echo "== running the tests under a virtual display"
# SDL's disk audio driver plays in real time without sound hardware; Mesa's
# software renderer gets two threads per process, since many tests draw at once.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null LP_NUM_THREADS=2
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
bash tests/own_display.sh ctest --test-dir build --output-on-failure --timeout 600 -j"$jobs" "$@"
[ $# -gt 0 ] || bash tools/run-sanitizers.sh # sanitizer builds, their tests and bounded fuzzing (whole runs only)
[ $# -gt 0 ] || bash tools/run-windows.sh    # the Windows zip, and its tests under wine (whole runs only)
