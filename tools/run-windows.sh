#!/bin/bash
# Cross-builds the Windows game (build-win/game/dashlings.exe with its data
# folders and xmrender.exe), has cpack make the portable zip
# (build-win/Dashlings-windows-x64.zip) and the installer
# (build-win/Dashlings-setup-x64.exe), and runs the Windows tests under wine.
set -e
cd "$(dirname "$0")/.."
bash tools/install-packages.sh --windows
echo "== building the Windows game (build-win/)"
cmake -S . -B build-win -DDASHLINGS_PLATFORM=win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build-win -j"$(nproc)"
rm -f build-win/Dashlings-windows-x64.zip build-win/Dashlings-setup-x64.exe
(cd build-win && cpack > /dev/null)
echo "== build-win/Dashlings-windows-x64.zip, build-win/Dashlings-setup-x64.exe"
echo "== running the Windows tests under wine"
# The unit tests' wine prefix, with wine's services started here on
# /dev/null: started by a test, they would keep ctest's output pipe open.
export WINEPREFIX="$PWD/build-win/wine-tests" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# (The prefix's folder must exist before wineserver starts in it.)
mkdir -p "$WINEPREFIX"
wineserver -p < /dev/null > /dev/null 2>&1 || true
wineboot -i < /dev/null > /dev/null 2>&1 || true
status=0
ctest --test-dir build-win --output-on-failure --timeout 600 "$@" || status=$?
wineserver -k < /dev/null > /dev/null 2>&1
exit $status
