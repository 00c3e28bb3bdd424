#!/bin/bash
# Builds Dashlings and runs every test (unit, GL, audio and end-to-end tests
# of the real game under a virtual display), then, for a whole run, the
# sanitizer stages and the Windows build with its tests under wine. Every stage runs even when an earlier one fails; the exit
# code is non-zero when any failed.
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
# Tests of the real game take two of these slots each (ctest PROCESSORS), so
# on a 2-core machine they run alone.
failed=0
bash tests/own_display.sh ctest --test-dir build --output-on-failure --timeout 600 -j"$jobs" "$@" || failed=1
if [ $# -eq 0 ]; then
  # Sanitizer builds, their tests and bounded fuzzing (whole runs only).
  bash tools/run-sanitizers.sh || failed=1
  # The Windows zip, and its tests under wine.
  bash tools/run-windows.sh || failed=1
fi
if [ $failed -ne 0 ]; then
  echo "== tests: FAILED"
  exit 1
fi
echo "== tests: all passed"
