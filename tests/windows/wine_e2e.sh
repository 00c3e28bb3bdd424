#!/bin/bash
# The Windows game under wine on a display of its own, with a wine prefix and
# a PulseAudio server (one null sink) of its own: "info" shows the "ZKrequest"
# box, "Fullscreen?" answered No opens the "Dashlings" window, whose menu
# music reaches the sink, its close box ends the game with exit code 0, the
# editor's LOAD and SAVE go through the system's own file dialogs, and
# --demo runs to its end. Given the Linux build's game folder, the demo's
# screenshots are compared with the Linux build's, and the picture set
# (--pictures) with the Linux build's recorded hashes.
#   bash tests/windows/wine_e2e.sh GAME_FOLDER XCLOSE [LINUX_GAME_FOLDER EXPECTED_PICTURES]
# Run by ctest on its own display (tests/own_display.sh). Exits 77 (skipped)
# when wine is not installed; without the Linux game it fails under CI=true.
set -u
game="$1"
xclose="$2"
linux_game="${3:-}"
expected_pictures="${4:-}"
here="$(cd "$(dirname "$0")" && pwd)"
if ! command -v wine > /dev/null; then
  [ "${CI:-}" = true ] && { echo "FAIL: wine not found under CI"; exit 1; }
  echo "wine not found: skipped"
  exit 77
fi
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
pid=""
pulse=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2> /dev/null
  wineserver -k < /dev/null > /dev/null 2>&1
  [ -n "$pulse" ] && kill "$pulse" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Inside a subshell, fail ends the test's own shell too.
trap 'exit 1' USR1
fail() {
  echo "FAIL: $*"
  [ "$BASHPID" = "$$" ] || kill -USR1 $$
  exit 1
}

# A sound server of the test's own with one null sink ("dash"), reached
# through its socket; wine's PulseAudio driver finds it by PULSE_SERVER.
mkdir -p "$work/pulse"
HOME="$work/pulse" PULSE_RUNTIME_PATH="$work/pulse" PULSE_STATE_PATH="$work/pulse" \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --log-target=stderr \
  -L "module-null-sink sink_name=dash rate=48000" \
  -L "module-native-protocol-unix socket=$work/pulse/socket auth-anonymous=1" \
  < /dev/null > "$work/pulse/log" 2>&1 &
pulse=$!
export PULSE_SERVER="unix:$work/pulse/socket"
for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
pactl info > /dev/null 2>&1 || { cat "$work/pulse/log"; fail "the PulseAudio server did not start"; }

# wine's services keep every stream they inherit open: start them with none.
wineserver -p < /dev/null > /dev/null 2>&1
wineboot -i < /dev/null > /dev/null 2>&1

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
# The menu music, captured from the sink's monitor a second at a time until
# a second holds sound (or 30 s have passed).
heard=""
for _ in $(seq 30); do
  timeout 1 parec -d dash.monitor --raw --format=s16le --channels=2 --rate=48000 > "$work/music.raw" 2> /dev/null
  peak=$(python3 "$here/peak.py" "$work/music.raw")
  [ "$peak" -gt 100 ] && { heard=$peak; break; }
done
[ -n "$heard" ] || fail "no music reached the sound server's sink"
echo "ok: the menu music reached the null sink (peak $heard)"
# The close box: what a window manager sends when it is clicked.
for x in $(xdotool search --name "^Dashlings\$"); do "$xclose" "$x" 2> /dev/null; done
for _ in $(seq 300); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
kill -0 "$pid" 2> /dev/null && fail "the game did not end after the close box"
wait "$pid"
rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "exit code $rc after the close box"
echo "ok: the close box ends the game with code 0"

# The colour of a pixel of window $1 as "R,G,B".
pixel() {
  import -window "$1" "$work/look.png" 2> /dev/null &&
    convert "$work/look.png" -depth 8 -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info: 2> /dev/null
}
# Whether pixel ($2, $3) of window $1 is within 8 of one of the colours
# that follow ("R,G,B" each).
is_colour() {
  local window=$1 x=$2 y=$3
  shift 3
  got=($(pixel "$window" "$x" "$y" | tr ',' ' '))
  [ ${#got[@]} -eq 3 ] || return 1
  for colour in "$@"; do
    want=(${colour//,/ })
    ok=1
    for k in 0 1 2; do
      d=$((got[k] - want[k]))
      [ ${d#-} -le 8 ] || ok=0
    done
    [ $ok -eq 1 ] && return 0
  done
  return 1
}
# Waits up to 60 s until is_colour holds.
wait_colour() {
  for _ in $(seq 300); do
    is_colour "$@" && return 0
    sleep 0.2
  done
  return 1
}
click_at() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.2
  xdotool click 1
}
# The editor's LOAD and SAVE open the system's own file dialogs, titled as
# the editor asks ("Bitte Datei zum saven auswählen"). With no window manager
# on the display, the test gives the keyboard focus itself: to a dialog once
# it shows, and back to the game once it has gone.
dialog_title="^Bitte Datei zum saven ausw"
# Waits up to 90 s for the file dialog; prints its id.
dialog_window() {
  local deadline=$((SECONDS + 90)) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(xdotool search --onlyvisible --name "$dialog_title" 2> /dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits up to 90 s until the dialog has gone and the game has drawn its
# picture again where the dialog was (the dialog's white file list stays on
# the screen until then); gives the game the focus back.
dialog_closed() {
  local deadline=$((SECONDS + 90)) colour
  while [ $SECONDS -lt $deadline ]; do
    if [ -z "$(xdotool search --onlyvisible --name "$dialog_title" 2> /dev/null)" ]; then
      colour=$(pixel "$window" 300 150) && [ "$colour" != "255,255,255" ] && {
        xdotool windowfocus --sync "$window" 2> /dev/null
        return 0
      }
    fi
    sleep 0.2
  done
  fail "the file dialog stayed open, or the picture did not come back after it ($1)"
}
# Types NAME into the dialog (its initial ".map" is selected, so typing
# replaces it) and confirms it with Enter.
answer_dialog() {
  local box
  box=$(dialog_window) || fail "no file dialog for $1"
  xdotool windowfocus --sync "$box" 2> /dev/null
  xdotool type --delay 20 "$1"
  xdotool key Return
  dialog_closed "$1"
}
# Waits up to 90 s until file $1 holds the bytes of file $2.
wait_same() {
  local deadline=$((SECONDS + 90))
  while [ $SECONDS -lt $deadline ]; do
    cmp -s "$1" "$2" && return 0
    sleep 0.1
  done
  return 1
}
# Screenshots of what the player sees, kept beside the game folder.
shots_kept="$(dirname "$game")/wine-e2e-shots"
mkdir -p "$shots_kept"

# SAVE and LOAD in a copy of the game folder; the names are typed in full
# (a dialog opens in the folder of the last file chosen).
cp -r "$game" "$work/edit"
head -c 104040 /dev/zero > "$work/edit/maps/empty.Map"
cd "$work/edit"
maps=$(winepath -w "$work/edit/maps" 2> /dev/null) || fail "winepath cannot name the maps folder"
started=$SECONDS
wine ./dashlings.exe < /dev/null > "$work/edit.out" 2>&1 &
pid=$!
answer Dashlings n
window=""
for _ in $(seq 600); do
  for x in $(xdotool search --name "^Dashlings\$" 2> /dev/null); do
    xdotool getwindowgeometry "$x" 2> /dev/null | grep -Eq "Geometry: 8[0-9][0-9]x6[0-9][0-9]" && window=$x
  done
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no Dashlings window for the editor"
xdotool windowfocus --sync "$window" 2> /dev/null
# The menu is up once EDITOR's orange tab shows.
wait_colour "$window" 437 477 222,148,35 || fail "no menu in the Dashlings window"
click_at "$window" 300 477
wait_colour "$window" 50 13 212,208,200 232,230,224 || fail "the editor did not open"

# LOAD of a name that does not exist: the open dialog refuses it with a box
# of its own and stays open; cancelled, it leaves the grid as it was.
click_at "$window" 50 20
box=$(dialog_window) || fail "no open dialog"
xdotool windowfocus --sync "$box" 2> /dev/null
before=$(xdotool search --onlyvisible --name "" 2> /dev/null | sort)
xdotool type --delay 20 "$maps\\missing.Map"
xdotool key Return
refusal=""
deadline=$((SECONDS + 90))
while [ -z "$refusal" ] && [ $SECONDS -lt $deadline ]; do
  refusal=$(xdotool search --onlyvisible --name "" 2> /dev/null | sort | comm -13 <(echo "$before") - | head -1)
  [ -z "$refusal" ] && sleep 0.2
done
[ -n "$refusal" ] || fail "the open dialog took a file that does not exist"
import -window root "$shots_kept/editor-open-dialog-refuses.png" 2> /dev/null
xdotool windowfocus --sync "$refusal" 2> /dev/null
xdotool key Return
for _ in $(seq 450); do xdotool search --onlyvisible --name "" 2> /dev/null | grep -qx "$refusal" || break; sleep 0.2; done
[ -n "$(xdotool search --onlyvisible --name "$dialog_title" 2> /dev/null)" ] || fail "the open dialog closed on a file that does not exist"
echo "ok: the open dialog refuses a file that does not exist"
xdotool windowfocus --sync "$box" 2> /dev/null
xdotool key Escape
dialog_closed "cancelled LOAD"

# SAVE of a name without an extension: ".map" is added, and the file holds
# the standard track still (the cancelled LOAD kept the grid), 104,040 bytes.
click_at "$window" 50 40
dialog_window > /dev/null && import -window root "$shots_kept/editor-save-dialog.png" 2> /dev/null
answer_dialog "$maps\\wine"
wait_same maps/wine.map maps/test.Map ||
  fail "SAVE did not write the standard track's 104,040 bytes to maps/wine.map (a cancelled LOAD must keep the grid)"
echo "ok: SAVE through the system's dialog wrote the 104,040-byte track, named with .map; a cancelled LOAD kept the grid"

# LOAD reads another track (all cells empty); SAVE over the other existing
# file asks first, and Yes replaces it with the loaded track.
click_at "$window" 50 20
answer_dialog "$maps\\empty.Map"
click_at "$window" 50 40
answer_dialog "$maps\\wine.map"
wait_colour "$window" 300 316 212,209,199 || fail "SAVE over another existing file did not ask before replacing it"
xdotool key Return
wait_same maps/wine.map maps/empty.Map || fail "LOAD through the system's dialog did not read maps/empty.Map"
echo "ok: LOAD through the system's dialog read the track; SAVE asked before replacing another file"
echo "ok: the editor's dialog cases took $((SECONDS - started)) s"
kill "$pid" 2> /dev/null
wait "$pid" 2> /dev/null
pid=""

# The demo in a fresh copy of the game folder: no lap record of an earlier
# run (its ghost would show) is beside the track. Given the Linux game, its
# demo runs at the same time in a fresh copy of its own.
cp -r "$game" "$work/game"
rm -f "$work/game"/maps/*.best
mkdir -p "$work/shots" "$work/linux-shots" "$work/pictures" "$work/linux-pictures"
if [ -n "$linux_game" ]; then
  cp -r "$linux_game" "$work/linux"
  rm -f "$work/linux"/maps/*.best
  (cd "$work/linux" && SDL_AUDIODRIVER=dummy timeout 600 ./dashlings --demo --shots "$work/linux-shots" \
    < /dev/null > "$work/linux-demo" 2>&1) &
  linux_demo=$!
fi
cd "$work/game"
timeout 600 wine ./dashlings.exe --demo --shots "$(winepath -w "$work/shots" 2> /dev/null || echo "$work/shots")" \
  < /dev/null > "$work/demo" 2>&1
rc=$?
[ "$rc" -eq 0 ] || { cat "$work/demo"; fail "--demo ended with code $rc"; }
echo "ok: --demo ran to its end"
if [ -z "$linux_game" ]; then
  # CI builds the Linux game first: there a missing one hides the comparison.
  [ "${CI:-}" = true ] && fail "no Linux game given under CI: the pictures cannot be compared"
  echo "no Linux game given: the pictures are not compared"
  exit 0
fi
wait "$linux_demo" || { cat "$work/linux-demo"; fail "the Linux demo failed"; }

# Each demo screenshot against the Linux one, both scaled down to 80 x 60 so
# that a frame taken a step earlier or later (the moment depends on the frame
# rate) still matches: any two different scenes of the demo are over 0.2 apart.
count=0
largest=0
for shot in "$work/linux-shots"/*.png; do
  name=$(basename "$shot")
  [ -f "$work/shots/$name" ] || fail "the Windows demo took no $name"
  convert "$shot" -scale 80x60 "$work/a.png"
  convert "$work/shots/$name" -scale 80x60 "$work/b.png"
  distance=$(compare -metric RMSE "$work/a.png" "$work/b.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  python3 -c "import sys; sys.exit(0 if float('$distance') < 0.1 else 1)" ||
    fail "$name differs from the Linux build's (distance $distance)"
  largest=$(python3 -c "print(max($largest, $distance))")
  count=$((count + 1))
done
[ "$count" -ge 10 ] || fail "only $count demo screenshots"
echo "ok: $count demo screenshots match the Linux build's (largest distance $largest)"

# The picture set draws from fixed states: the menu and every race picture
# must be the Linux build's pixel for pixel. The editor's controls write
# their text with the system's font renderer (GDI here), so the editor
# pictures are compared as the demo's are, against the Linux build's.
wine ./dashlings.exe --pictures --shots "$(winepath -w "$work/pictures" 2> /dev/null || echo "$work/pictures")" \
  < /dev/null > "$work/pictures.out" 2>&1 || { cat "$work/pictures.out"; fail "--pictures failed"; }
(cd "$work/linux" && SDL_AUDIODRIVER=dummy ./dashlings --pictures --shots "$work/linux-pictures" \
  < /dev/null > /dev/null 2>&1) || fail "the Linux picture set failed"
exact=0
while read -r name hash; do
  [ -f "$work/pictures/$name.png" ] || fail "the Windows picture set has no $name"
  case "$name" in
    editor*)
      convert "$work/linux-pictures/$name.png" -scale 80x60 "$work/a.png"
      convert "$work/pictures/$name.png" -scale 80x60 "$work/b.png"
      distance=$(compare -metric RMSE "$work/a.png" "$work/b.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
      python3 -c "import sys; sys.exit(0 if float('$distance') < 0.03 else 1)" ||
        fail "picture $name differs from the Linux build's (distance $distance)"
      ;;
    *)
      [ "$(identify -format '%#' "$work/pictures/$name.png")" = "$hash" ] ||
        fail "picture $name is not the Linux build's pixel for pixel"
      exact=$((exact + 1))
      ;;
  esac
done < "$expected_pictures"
echo "ok: the picture set matches ($exact pictures pixel for pixel, the editor's within the font's difference)"
exit 0
