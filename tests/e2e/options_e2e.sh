#!/bin/bash
# The options screen and the settings file in the real game, driven by
# scripts through the same input paths as a player's keys:
#   round_trip    each setting changed on the screen, the game started again
#                 with the settings in force (the volume heard, the camera
#                 seen, the new key driving and the old one not), the options
#                 reached from the pause too
#   hostile_file  a settings file full of lines it cannot use: the game
#                 starts, names them, plays with what it could read, and a
#                 change rewrites one line and keeps every other
#   no_file       a game played without the file writes none
#   screen_chosen the screen mode the options chose answers "Fullscreen?":
#                 the game starts without asking (a script without an
#                 answer would leave the question open until the timeout)
# Usage: options_e2e.sh GAME CASE
set -u
GAME="$1"; CASE="$2"
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'stop_games; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
settings="$XDG_CONFIG_HOME/dashlings/settings.ini"

# run_script NAME TEXT - runs the game in a window with the script TEXT, its
# sound recorded into $work/NAME.raw and its screenshots in $work; prints its
# output; fails on a non-zero exit code.
run_script() {
  printf '%s\n' "$2" > "$work/$1.script"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" \
    timeout 240 "$GAME" ${SCREEN_OPTION---windowed} --script "$work/$1.script" --shots "$work" > "$work/$1.out" 2>&1
  local rc=$?
  grep -v '^ALSA\|^CRITICAL' "$work/$1.out" || true
  [ "$rc" = 0 ] || fail "$1: exit code $rc"
}

# peak FILE SECONDS - the loudest sample of the first SECONDS of a recording.
peak() {
  python3 - "$1" "$2" <<'PY'
import array, sys
data = array.array('h')
with open(sys.argv[1], 'rb') as f:
    data.frombytes(f.read(int(float(sys.argv[2]) * 48000 * 4)))
print(max((abs(s) for s in data), default=0))
PY
}

# True when the race's first picture and the one after F4 (the chase
# camera) differ in fewer than 500 pixels.
started_in_chase() {
  local n
  n=$(compare -metric AE -fuzz 5% "$work/race_start.png" "$work/race_chase.png" null: 2>&1 | cut -d' ' -f1)
  echo "pixels that F4 changed at the start: $n"
  [ "$(echo "$n" | awk '{ print ($1 + 0 < 500) ? "yes" : "no" }')" = yes ]
}

# The motor's pitch printed by "effect 5" lines, in order.
motor() { awk '/^effect 5 / { print $4 }' "$work/$1.out"; }

# From the menu to the editor's test drive of the standard track: a race
# without a countdown, so that the car drives as soon as the race shows,
# however slowly a loaded machine runs it. Its first picture, and the same
# after F4 (the chase camera).
TO_RACE='until menu
wait 300
move 300 475
wait 300
click
until editor
tap t
until race
shot race_start
tap f4
wait 300
shot race_chase'

case "$CASE" in
round_trip)
  # Three seconds of the menu's song at full volume, then every setting
  # changed with the keys: music 10 -> 3, effects 10 -> 4, the full screen
  # (at once: the window is the screen's size then), the camera to
  # chase, the ghost and car contact off, player 1's throttle Q and player
  # 2's brake I (Escape first keeps the old one, and W is refused: it is
  # player 2's throttle).
  run_script first 'answer no
until menu
wait 3000
tap o
until options
wait 200
tap left
tap left
tap left
tap left
tap left
tap left
tap left
wait 100
tap down
wait 100
tap left
tap left
tap left
tap left
tap left
tap left
wait 100
tap down
wait 100
tap enter
wait 300
tap down
wait 100
tap right
tap right
tap right
wait 100
tap down
wait 100
tap enter
wait 100
tap down
wait 100
tap enter
wait 100
tap down
wait 100
tap enter
wait 100
tap escape
wait 100
tap enter
wait 100
tap w
wait 100
shot refused
tap u
wait 100
tap right
tap down
wait 100
tap enter
wait 100
tap i
wait 200
shot options
tap backspace
until menu
wait 200
quit' > /dev/null
  grep -q 'could not switch' "$work/first.out" && fail "the full screen was refused"
  # (The second run's --windowed wins over "fullscreen = yes" for that run.)
  expected='# Dashlings settings: the options screen writes them, one "key = value" a line.
music_volume = 3
effects_volume = 4
fullscreen = yes
camera = chase
ghost = off
contact = off
p1_throttle = u
p2_brake = i'
  [ "$(cat "$settings")" = "$expected" ] || { cat "$settings"; fail "the settings file is not as set"; }

  # Started again: the settings are in force.
  out=$(run_script second "answer no
until menu
wait 3000
$TO_RACE
down up
wait 1000
effect 5
up up
wait 1000
down u
wait 1000
effect 5
up u
tap p
wait 100
tap o
until options
say options over the pause
tap backspace
until race
say back in the race
quit")
  # The music plays at level 3 of 10: its gain is 9/100.
  loud=$(peak "$work/first.raw" 2.5); quiet=$(peak "$work/second.raw" 2.5)
  echo "menu song peak: $loud at full volume, $quiet at 3"
  [ "$loud" -gt 3000 ] || fail "the menu's song is hardly heard at full volume ($loud)"
  [ "$quiet" -gt 0 ] && [ $((quiet * 100)) -lt $((loud * 15)) ] || fail "the music is not at volume 3 ($quiet against $loud)"
  # The race's first picture is the chase camera's: F4 changes nothing in it
  # (the car stands still until GO).
  started_in_chase || fail "the race did not start in the chase camera"
  # Up no longer drives player 1's car: the motor idles; Q does.
  idle=$(motor second | sed -n 1p); driving=$(motor second | sed -n 2p)
  echo "motor with Up: $idle, with Q: $driving"
  [ -n "$driving" ] && [ "$driving" -gt "$idle" ] || fail "Q does not drive (motor $idle, then $driving)"
  echo "$out" | grep -qx 'options over the pause' || fail "O in the pause did not open the options"
  echo "$out" | grep -qx 'back in the race' || fail "the options did not go back to the race"
  [ "$(cat "$settings")" = "$expected" ] || fail "a run that changed nothing rewrote the settings"
  ;;
hostile_file)
  mkdir -p "$(dirname "$settings")"
  printf '%s\n' '# kept as it is' 'music_volume = 11' 'this is no setting' 'warp_speed = 9' \
    'p1_throttle = escape' 'camera = chase' 'p1_brake = w' > "$settings"
  printf 'ghost = off\nnul = \0\n\xff\xfe\n' >> "$settings"
  cp "$settings" "$work/before"
  out=$(run_script hostile "answer no
until menu
wait 500
shot menu_notices
$TO_RACE
tap p
tap o
until options
wait 200
tap enter
wait 100
quit")
  echo "$out" | grep -q 'settings.ini line 2 (music_volume = 11): a volume is a number from 0 to 10: left out' ||
    { echo "$out"; fail "the bad volume is not named"; }
  echo "$out" | grep -q 'settings.ini line 3 (this is no setting)' || fail "the line without = is not named"
  echo "$out" | grep -q 'settings.ini: 4 more lines left out' || fail "the other bad lines are not counted"
  # The lines it could read are in force: the race starts in the chase camera.
  started_in_chase || fail "camera = chase was not read"
  # Enter on the music row changes nothing; on its own the file is untouched.
  cmp -s "$settings" "$work/before" || fail "the file was rewritten without a change"
  # One change: the music volume's line replaced, every other line as it was.
  run_script change 'answer no
until menu
tap o
until options
wait 200
tap left
wait 200
quit' > /dev/null
  sed 's/^music_volume = 11$/music_volume = 9/' "$work/before" > "$work/expected"
  cmp -s "$settings" "$work/expected" || { diff "$work/expected" "$settings"; fail "the rewrite lost or changed other lines"; }
  ;;
no_file)
  run_script plain "answer no
$TO_RACE
tap p
wait 200
quit" > /dev/null
  [ ! -e "$XDG_CONFIG_HOME" ] || fail "a game without a settings file wrote $(find "$XDG_CONFIG_HOME")"
  # As the game always started: the overhead camera, which F4 changes.
  started_in_chase && fail "without settings the race started in the chase camera"
  ;;
screen_chosen)
  mkdir -p "$(dirname "$settings")"
  for choice in no yes; do
    printf 'fullscreen = %s\n' "$choice" > "$settings"
    SCREEN_OPTION= run_script "screen_$choice" "until menu
wait 300
shot menu_$choice
quit" > /dev/null
    [ -s "$work/menu_$choice.png" ] || fail "fullscreen = $choice: no menu"
  done
  ;;
*) fail "no case $CASE" ;;
esac
echo ok
