#!/bin/bash
# Builds Dashlings and runs every test (unit, GL, audio and end-to-end tests
# of the real game under a virtual display).
set -e
cd "$(dirname "$0")/.."
bash tools/install-packages.sh
echo "== building (build/)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)"
echo "== running the tests under a virtual display"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir build --output-on-failure --timeout 600 -j"$(nproc)" "$@"
