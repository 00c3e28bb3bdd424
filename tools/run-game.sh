#!/bin/bash
# Builds Dashlings and starts it. On a machine without a display it starts a
# virtual one (Xvfb), plays the built-in demo and says where its screenshots are.
set -e
cd "$(dirname "$0")/.."
bash tools/install-packages.sh
echo "== building (build/)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)"
if [ -n "$DISPLAY" ] && xdpyinfo > /dev/null 2>&1; then
  echo "== starting build/game/dashlings"
  exec build/game/dashlings "$@"
fi
echo "== no display: playing the demo on a virtual display"
shots="$(pwd)/build/demo-shots"
mkdir -p "$shots"
xvfb-run -a -s "-screen 0 1024x768x24" build/game/dashlings --demo --shots "$shots"
echo "== demo screenshots are in $shots"
