#!/bin/bash
# The Windows game under wine switches a race between its 800 x 600 window
# and the full screen by real keys: F11, Alt+Enter, F11. On a plain 1280 x 720
# X server the 800 x 600 mode change fails, so the full screen is the scaled
# one (960 x 720 between black bars). The race goes on through every switch
# (its frames keep running game steps) and reaches its results.
#   bash tests/windows/wine_screen_mode.sh GAME_FOLDER
# Run by ctest on its own 1280 x 720 display (tests/own_display.sh), with a
# wine prefix of its own. Exits 77 (skipped) without wine.
set -u
game="$1"
if ! command -v wine > /dev/null; then
  [ "${CI:-}" = true ] && { echo "FAIL: wine not found under CI"; exit 1; }
  echo "wine not found: skipped"
  exit 77
fi
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2> /dev/null
  wineserver -k < /dev/null > /dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
shots_kept="$(dirname "$game")/wine-e2e-shots"
mkdir -p "$shots_kept"
trap 'exit 1' USR1
fail() {
  echo "FAIL: $*"
  import -window root "$shots_kept/screen-mode-failure.png" 2> /dev/null
  [ -f "$work/out" ] && tr -d '\r' < "$work/out" | grep -v ALSA | tail -5
  [ "$BASHPID" = "$$" ] || kill -USR1 $$
  exit 1
}
# Polls "$@" every 0.1 s for up to 90 s.
wait_for() {
  local deadline=$((SECONDS + 90))
  while [ $SECONDS -lt $deadline ]; do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
said() { tr -d '\r' < "$work/out" 2> /dev/null | grep -qx "$1"; }
# The Dashlings window whose geometry matches the pattern, in $found.
window_sized() {
  local x
  for x in $(xdotool search --name "^Dashlings\$" 2> /dev/null); do
    xdotool getwindowgeometry "$x" 2> /dev/null | grep -Eq "Geometry: $1\$" && { found=$x; return 0; }
  done
  return 1
}
race_frames() { awk '!/^#/ && $3 > 0 { n++ } END { print n + 0 }' "$work/frames.txt" 2> /dev/null; }
# Waits until 20 more frames with game steps are logged.
race_goes_on() {
  local from deadline=$((SECONDS + 90))
  from=$(race_frames)
  until [ "$(race_frames)" -ge $((from + 20)) ]; do
    [ $SECONDS -lt $deadline ] || fail "$1: the race stopped"
    sleep 0.1
  done
}
lit_pixels() { convert "$1" "${@:2}" -threshold 4% -format '%[fx:int(mean*w*h)]' info:; }
full_screen_shown() {
  wait_for window_sized 1280x720 || fail "$1: no 1280 x 720 window"
  race_goes_on "$1"
  import -window root "$work/$1.png"
  cp "$work/$1.png" "$shots_kept/screen-mode-$1.png"
  [ "$(lit_pixels "$work/$1.png" -crop 100x720+20+0)" -eq 0 ] || fail "$1: the left bar is not black"
  [ "$(lit_pixels "$work/$1.png" -crop 100x720+1160+0)" -eq 0 ] || fail "$1: the right bar is not black"
  lit=$(lit_pixels "$work/$1.png" -crop 960x720+160+0)
  [ "$lit" -gt 100000 ] || fail "$1: no picture between the bars ($lit lit pixels)"
}

mkdir -p "$WINEPREFIX"
wineserver -p < /dev/null > /dev/null 2>&1
wineboot -i < /dev/null > /dev/null 2>&1

printf '%s\n' 'autodrive on' 'until race' 'say racing' 'until results' 'say finished' 'wait 300' 'quit' > "$work/script"
cd "$game"
wine ./dashlings.exe --windowed --opponents 1 --laps 1 --track maps/test.Map \
  --script "$(winepath -w "$work/script")" --frame-log "$(winepath -w "$work/frames.txt")" \
  < /dev/null > "$work/out" 2>&1 &
pid=$!
wait_for said racing || fail "no race"
wait_for window_sized '8[0-9][0-9]x6[0-9][0-9]' || fail "no 800 x 600 window"
race_goes_on window
xdotool windowfocus --sync "$found" 2> /dev/null
xdotool key F11
full_screen_shown f11
echo "ok: F11 switched the race to the scaled full screen"
xdotool key alt+Return
wait_for window_sized '8[0-9][0-9]x6[0-9][0-9]' || fail "Alt+Enter: no 800 x 600 window again"
race_goes_on alt-enter
import -window "$found" "$work/window.png"
cp "$work/window.png" "$shots_kept/screen-mode-window.png"
lit=$(lit_pixels "$work/window.png")
[ "$lit" -gt 100000 ] || fail "Alt+Enter: the window shows no picture ($lit lit pixels)"
echo "ok: Alt+Enter switched it back to the window"
xdotool windowfocus --sync "$found" 2> /dev/null
xdotool key F11
full_screen_shown f11-again
wait_for said finished || fail "the race did not reach its results"
echo "ok: the race went on to its results"
for _ in $(seq 300); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
kill -0 "$pid" 2> /dev/null && fail "the game did not end"
wait "$pid"
rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "ok: the game ended with code 0"
exit 0
