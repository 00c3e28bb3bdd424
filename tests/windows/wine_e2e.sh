#!/bin/bash
# The Windows game under wine on a display of its own, with a wine prefix of
# its own: "info" shows the "ZKrequest" box, "Fullscreen?" answered No opens
# the "Dashlings" window, its close box ends the game with exit code 0, and
# --demo runs to its end.
#   bash tests/windows/wine_e2e.sh GAME_FOLDER XCLOSE
# Run by ctest on its own display (tests/own_display.sh). Exits 77 (skipped)
# when wine is not installed.
set -u
game="$1"
xclose="$2"
command -v wine > /dev/null || { echo "wine not found: skipped"; exit 77; }
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# wine's services keep every stream they inherit open: start them with none.
wineserver -p < /dev/null > /dev/null 2>&1
wineboot -i < /dev/null > /dev/null 2>&1
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2> /dev/null
  wineserver -k < /dev/null > /dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Waits up to 60 s for a window with the given name; prints its id.
window_named() {
  for _ in $(seq 600); do
    id=$(xdotool search --name "^$1\$" 2> /dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Answers a message box by a key once it shows.
answer() {
  box=$(window_named "$1") || fail "no \"$1\" box"
  xdotool windowfocus --sync "$box" 2> /dev/null
  xdotool key --window "$box" "$2"
}

cd "$game"
wine ./dashlings.exe info < /dev/null > "$work/out" 2>&1 &
pid=$!
answer ZKrequest Return
echo "ok: info shows ZKrequest"
# The question "Fullscreen?" is captioned with the window's title.
answer Dashlings n
# The game's window: the one named Dashlings with the 800 x 600 client area.
opened=""
for _ in $(seq 600); do
  for x in $(xdotool search --name "^Dashlings\$" 2> /dev/null); do
    xdotool getwindowgeometry "$x" 2> /dev/null | grep -Eq "Geometry: (8[0-9][0-9])x(6[0-9][0-9])" && opened=$x
  done
  [ -n "$opened" ] && break
  sleep 0.1
done
[ -n "$opened" ] || fail "no 800 x 600 Dashlings window after No"
echo "ok: the Dashlings window opened"
sleep 2
# The close box: what a window manager sends when it is clicked.
for x in $(xdotool search --name "^Dashlings\$"); do "$xclose" "$x" 2> /dev/null; done
for _ in $(seq 300); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
kill -0 "$pid" 2> /dev/null && fail "the game did not end after the close box"
wait "$pid"
rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "exit code $rc after the close box"
echo "ok: the close box ends the game with code 0"

shots="$work/shots"
mkdir -p "$shots"
timeout 300 wine ./dashlings.exe --demo --shots "$(winepath -w "$shots" 2> /dev/null || echo "$shots")" \
  < /dev/null > "$work/demo" 2>&1
rc=$?
[ "$rc" -eq 0 ] || { cat "$work/demo"; fail "--demo ended with code $rc"; }
echo "ok: --demo ran to its end"
exit 0
