#!/bin/bash
# The Windows packages as cpack made them (build-win/Dashlings-windows-x64.zip
# and Dashlings-setup-x64.exe):
#  - the zip and the installer both carry README-Windows.txt, the font's
#    licence and the game's, and a stripped
#    dashlings.exe for the GUI subsystem that imports no ...A file functions
#    and carries its icon, version information and manifest;
#  - the installer installs silently (/S) under wine without the
#    administrator's places: into %LOCALAPPDATA%\Programs\Dashlings with a
#    Start-menu entry of the user's own; the installed game keeps the player's
#    files in %APPDATA%\Dashlings; the silent uninstaller removes the game
#    and its entry and leaves the player's files.
#   bash tests/windows/wine_packages.sh BUILD_DIR SOURCE_DIR
# Run by ctest on its own display (tests/own_display.sh).
# Exits 77 (skipped) without wine or the packages, or fails under CI=true.
set -u
build="$1"
source_dir="$2"
zip="$build/Dashlings-windows-x64.zip"
setup="$build/Dashlings-setup-x64.exe"
missing=""
command -v wine > /dev/null || missing="wine"
[ -f "$zip" ] && [ -f "$setup" ] || missing="packages (cpack in $build)"
if [ -n "$missing" ]; then
  [ "${CI:-}" = true ] && { echo "FAIL: no $missing under CI"; exit 1; }
  echo "no $missing: skipped"
  exit 77
fi
work=$(mktemp -d)
# A fresh prefix whose profile is named after USER.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" USER=player
cleanup() {
  wineserver -k < /dev/null > /dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
carried="README-Windows.txt LICENSE.txt DejaVu-LICENSE.txt"

# An executable as a player gets it: GUI subsystem, stripped, and no file
# function of the ANSI code page among its imports.
check_executable() {
  local dump
  dump=$(x86_64-w64-mingw32-objdump -p "$1") || fail "objdump cannot read $1"
  grep -q "^Subsystem.*(Windows GUI)" <<< "$dump" || fail "$1 is not a GUI program"
  local ansi
  ansi=$(grep -oE "\b(CreateFile|CreateDirectory|DeleteFile|MoveFile(Ex)?|GetFileAttributes(Ex)?|FindFirstFile(Ex)?|FindNextFile|GetModuleFileName|GetCurrentDirectory|SetCurrentDirectory|GetFullPathName|RemoveDirectory|CopyFile|GetOpenFileName|GetSaveFileName|AddFontResourceEx|GetTempPath)A\b" <<< "$dump" | sort -u)
  [ -z "$ansi" ] || fail "$1 imports ANSI file functions: $ansi"
  x86_64-w64-mingw32-objdump -h "$1" | grep -q "\.debug_" && fail "$1 is not stripped"
  # Its resources: the icon painted in the build (each size's picture), the
  # version information and the manifest.
  python3 - "$1" "$build/icons" <<'PY' || fail "$1 lacks its icon, version information or manifest"
import sys
exe = open(sys.argv[1], "rb").read()
for size in (16, 32, 48, 256):
    if open(f"{sys.argv[2]}/dashlings-{size}.png", "rb").read() not in exe:
        sys.exit(f"no {size} px icon")
if "FileVersion".encode("utf-16-le") not in exe or "Dashlings".encode("utf-16-le") not in exe:
    sys.exit("no version information")
for needed in (b"PerMonitorV2", b"<activeCodePage", b"supportedOS"):
    if needed not in exe:
        sys.exit(f"the manifest has no {needed.decode()}")
PY
  return 0
}

mkdir -p "$work/zip"
(cd "$work/zip" && unzip -q "$zip") || fail "the zip does not unpack"
top="$work/zip/Dashlings-windows-x64"
for f in $carried dashlings.exe maps/test.Map datgui/controls.ttf; do
  [ -f "$top/$f" ] || fail "the zip has no $f"
done
check_executable "$top/dashlings.exe"
echo "ok: the zip carries $carried and a stripped GUI dashlings.exe without ANSI file functions"

wineserver -p < /dev/null > /dev/null 2>&1
wineboot -i < /dev/null > /dev/null 2>&1
timeout 120 wine "$setup" /S < /dev/null > "$work/setup.out" 2>&1 || { cat "$work/setup.out"; fail "the silent install failed"; }
# The installer's own places, as the user's profile names them.
profile="$WINEPREFIX/drive_c/users/$USER"
installed="$profile/AppData/Local/Programs/Dashlings"
for f in $carried dashlings.exe Uninstall.exe installed.txt maps/test.Map; do
  [ -f "$installed/$f" ] || fail "the installed game has no $f in %LOCALAPPDATA%\\Programs\\Dashlings"
done
check_executable "$installed/dashlings.exe"
link=$(find "$profile/AppData/Roaming/Microsoft/Windows/Start Menu" -name "Dashlings.lnk" 2> /dev/null | head -1)
[ -n "$link" ] || fail "no Start-menu entry of the user's own"
echo "ok: /S installed the game into %LOCALAPPDATA%\\Programs\\Dashlings with a Start-menu entry"

# The installed game seeds the player's folder with the standard track.
echo quit > "$work/quit.script"
(cd "$work" && timeout 120 wine "$installed/dashlings.exe" --windowed \
  --script "$(winepath -w "$work/quit.script")" < /dev/null > "$work/game.out" 2>&1) ||
  { grep -v ALSA "$work/game.out" | tail; fail "the installed game failed"; }
mine="$profile/AppData/Roaming/Dashlings"
cmp -s "$mine/maps/test.Map" "$installed/maps/test.Map" ||
  fail "the installed game did not keep the player's files in %APPDATA%\\Dashlings"
echo "player's own" > "$mine/maps/mine.map"
echo "ok: the installed game keeps the player's files in %APPDATA%\\Dashlings"

timeout 120 wine "$installed/Uninstall.exe" /S < /dev/null > /dev/null 2>&1
# The uninstaller runs on from a copy of itself: wait for it to finish.
for _ in $(seq 600); do [ -e "$installed" ] || break; sleep 0.1; done
[ -e "$installed" ] && fail "the silent uninstall left $(ls "$installed" | head -5 | tr '\n' ' ')"
[ -n "$(find "$profile/AppData/Roaming/Microsoft/Windows/Start Menu" -name "Dashlings.lnk" 2> /dev/null)" ] &&
  fail "the uninstall left the Start-menu entry"
[ -f "$mine/maps/test.Map" ] && [ -f "$mine/maps/mine.map" ] || fail "the uninstall removed the player's files"
echo "ok: /S uninstalled the game and its entry and left the player's files"
