#!/bin/bash
# The Windows game in a wine virtual desktop (1024 x 768), where a display
# mode change works: "Fullscreen?" answered Yes switches the desktop to
# 800 x 600 (on a plain X server the change fails and the game scales its
# picture instead), the menu shows in it, QUIT ends the game with exit code 0
# and the desktop is back at 1024 x 768 when the game has gone.
#   bash tests/windows/wine_desktop_e2e.sh GAME_FOLDER
# Run by ctest on its own display (tests/own_display.sh), with a wine prefix
# of its own whose default desktop is set. Exits 77 (skipped) without wine.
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
# Inside a subshell, fail ends the test's own shell too.
trap 'exit 1' USR1
fail() {
  echo "FAIL: $*"
  import -window root "$shots_kept/desktop-failure.png" 2> /dev/null
  [ "$BASHPID" = "$$" ] || kill -USR1 $$
  exit 1
}

# wine's services keep every stream they inherit open: start them with none.
mkdir -p "$WINEPREFIX"
wineserver -p < /dev/null > /dev/null 2>&1
wineboot -i < /dev/null > /dev/null 2>&1
# Every program of the prefix runs in the virtual desktop "dash" (what
# winecfg's "Emulate a virtual desktop" sets); the game is then started as
# usual, so that its own exit code is what wine returns.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d dash /f < /dev/null > /dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v dash /d 1024x768 /f < /dev/null > /dev/null 2>&1

# The colour of pixel ($2, $3) of window $1 as "R,G,B".
pixel() {
  import -window "$1" "$work/look.png" 2> /dev/null &&
    convert "$work/look.png" -depth 8 -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info: 2> /dev/null
}
near() { # whether colours "R,G,B" $1 and $2 are within 8 on every channel
  local a=(${1//,/ }) b=(${2//,/ }) k d
  [ ${#a[@]} -eq 3 ] && [ ${#b[@]} -eq 3 ] || return 1
  for k in 0 1 2; do
    d=$((a[k] - b[k]))
    [ ${d#-} -le 8 ] || return 1
  done
}
size_of() { xdotool getwindowgeometry "$1" 2> /dev/null | sed -n 's/.*Geometry: //p'; }
# Polls "$@" every 0.1 s for up to 90 s.
wait_for() {
  local deadline=$((SECONDS + 90))
  while [ $SECONDS -lt $deadline ]; do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

started=$SECONDS
cd "$game"
wine ./dashlings.exe < /dev/null > "$work/out" 2>&1 &
pid=$!
desktop_id() { desktop=$(xdotool search --name "^dash - Wine desktop\$" 2> /dev/null | head -1); [ -n "$desktop" ]; }
wait_for desktop_id || fail "no virtual desktop window"
[ "$(size_of "$desktop")" = 1024x768 ] || fail "the virtual desktop is $(size_of "$desktop"), not 1024x768"
# The question is a box drawn inside the desktop, in its middle, with no X
# window of its own to find: it is seen by its light grey face there.
box_shown() { near "$(pixel "$desktop" 512 384)" 245,245,245; }
wait_for box_shown || fail "no \"Fullscreen?\" box in the virtual desktop"
xdotool windowfocus --sync "$desktop" 2> /dev/null
xdotool key --window "$desktop" Return
switched() { [ "$(size_of "$desktop")" = 800x600 ]; }
wait_for switched || { cat "$work/out"; fail "Yes did not switch the desktop to 800 x 600 (it is $(size_of "$desktop"))"; }
echo "ok: Yes switched the virtual desktop to 800 x 600"
# The menu, full screen: QUIT's red tab where the 800 x 600 picture has it.
menu_shown() { near "$(pixel "$desktop" 437 533)" 211,61,53; }
wait_for menu_shown || fail "the menu did not show in the 800 x 600 desktop"
import -window root "$shots_kept/desktop-fullscreen-menu.png" 2> /dev/null
echo "ok: the menu shows full screen in the switched desktop"

# QUIT. The game puts the mode back before it ends; the desktop window
# outlives the game by a moment (about a second), in which its size is seen.
xdotool mousemove --window "$desktop" 300 533
wait_for bash -c "xdotool getmouselocation | grep -q 'x:300 y:533'"
xdotool click 1
restored=""
deadline=$((SECONDS + 90))
while [ $SECONDS -lt $deadline ]; do
  [ "$(size_of "$desktop")" = 1024x768 ] && restored=1
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2> /dev/null && fail "QUIT did not end the game"
wait "$pid"
rc=$?
pid=""
[ "$rc" -eq 0 ] || { cat "$work/out"; fail "exit code $rc after QUIT"; }
# The desktop's size once more after the game has gone, while it is still there.
[ -z "$restored" ] && [ "$(size_of "$desktop")" = 1024x768 ] && restored=1
[ -n "$restored" ] || fail "the desktop was not put back to 1024 x 768"
echo "ok: QUIT ended the game with code 0 and the desktop is back at 1024 x 768"
echo "ok: the virtual desktop case took $((SECONDS - started)) s"
exit 0
