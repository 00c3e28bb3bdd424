#!/bin/bash
# The career and the track list in the real game, driven by scripts (the
# careful driver finishes the races: "autodrive on"):
#   medal_opens_tier  with two medals of tier 1 won, a career race on FIRST
#                     LOOP wins gold, the progress file takes it and tier 2
#                     opens: ICE BEND is raced to its gold
#   damaged_progress  a damaged progress file is set aside with a message,
#                     the career starts afresh and is stored anew
#   own_track         a track in the player's maps folder is listed and
#                     raced to its results; --track races a file at once
#   author_lap        the editor's test drive laps the saved standard track
#                     and, answered Yes, keeps the lap beside it: the track
#                     list shows its medal and author lap; a lap driven on
#                     unsaved changes is not offered, one that no longer
#                     replays is ignored with a message
#   missing_track     a career race on a missing track file says so on the
#                     list and goes back to it, never hangs
#   race_from_list    PRACTICE, RACE on the standard track with three
#                     opponents over one lap, to the results' finish order;
#                     back in the list the RACE and its rules are kept, and
#                     the same race run again (an opponent more and one less
#                     by clicks, START RACE clicked) ends on the same
#                     results, to the pixel
#   career_race_no_medal  a career race with opponents (from the command
#                     line) ends at the field's laps and wins no medal
# Usage: career_e2e.sh GAME_FOLDER CASE
set -u
GAME_FOLDER="$(cd "$1" && pwd)"; CASE="$2"
. "$(dirname "$0")/../../e2e/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$GAME_FOLDER" "$work/game"
g="$work/game"

# run SCRIPT [ARGS...] - the game under the script; output in $work/out.
run() {
  printf '%s\n' "$1" > "$work/script"
  shift
  (cd "$g" && timeout -k 5 300 ./dashlings --script "$work/script" --shots "$work/shots" "$@") > "$work/out" 2>&1
  local rc=$?
  grep -v '^ALSA' "$work/out"
  [ "$rc" = 0 ] || fail "exit code $rc"
}

# progress STEM=MEDAL,STEPS... - writes a progress file with those tracks won.
progress() {
  python3 - "$g/career.progress" "$@" <<'PY'
import struct, sys
entries = [a.split("=") for a in sys.argv[2:]]
data = b"DPRG" + struct.pack("<II", 1, len(entries))
for stem, won in entries:
    medal, steps = won.split(",")
    data += stem.encode().ljust(32, b"\0") + struct.pack("<II", int(medal), int(steps))
h = 2166136261
for b in data:
    h = ((h ^ b) * 16777619) & 0xffffffff
open(sys.argv[1], "wb").write(data + struct.pack("<I", h))
PY
}

# medal_of STEM - the medal the progress file holds for the track.
medal_of() {
  python3 - "$g/career.progress" "$1" <<'PY'
import struct, sys
d = open(sys.argv[1], "rb").read()
n = struct.unpack("<I", d[8:12])[0]
for i in range(n):
    e = d[12 + 40 * i: 52 + 40 * i]
    if e[:32].rstrip(b"\0").decode() == sys.argv[2]:
        print(struct.unpack("<I", e[32:36])[0])
PY
}

# medal_text SHOT - true when the first row of the list in screenshot SHOT
# shows a medal (its gold "MEDAL ..." text right of the name).
medal_text() {
  local lit
  lit=$(convert "$work/shots/$1.png" -crop 200x16+540+100 +repage txt:- |
    awk -F'[(),]' 'NR > 1 && $3 > 200 && $4 > 150 && $5 < 120 { n++ } END { print n + 0 }')
  [ "$lit" -gt 20 ]
}

CAREER='answer no
wait 700
move 300 420
wait 300
click
until tracks
wait 300'

case "$CASE" in
medal_opens_tier)
  progress 02-dogleg=1,4000 03-boost-strip=2,2600
  run "$CAREER
shot tier-2-locked
autodrive on
tap enter
until race
until results
wait 300
shot results
autodrive off
tap backspace
until menu
wait 300
click
until tracks
wait 300
shot tier-2-open
tap down
wait 150
tap down
wait 150
tap down
wait 150
tap down
wait 150
autodrive on
tap enter
until race
until results
wait 300
quit"
  [ "$(medal_of 01-first-loop)" = 3 ] || fail "FIRST LOOP's gold is not in the progress file"
  [ "$(medal_of 02-dogleg)" = 1 ] || fail "the earlier medals were lost"
  [ "$(medal_of 05-ice-bend)" = 3 ] || fail "tier 2 did not open: no medal on ICE BEND"
  ;;
damaged_progress)
  head -c 100 /dev/urandom > "$g/career.progress"
  cp "$g/career.progress" "$work/damaged"
  # One set aside before stays as it is: the new one takes a name of its own.
  echo earlier > "$g/career.progress.damaged"
  run "$CAREER
shot damaged
autodrive on
tap down
wait 150
tap down
wait 150
tap enter
until results
autodrive off
wait 300
quit"
  grep -q "career.progress is damaged" "$work/out" || fail "no message about the damaged file"
  cmp -s "$g/career.progress.damaged-2" "$work/damaged" || fail "the damaged file was not kept aside"
  [ "$(cat "$g/career.progress.damaged")" = earlier ] || fail "the file set aside before was overwritten"
  [ "$(medal_of 03-boost-strip)" = 3 ] || fail "the new progress was not stored"
  ;;
own_track)
  cp "$g/maps/test.Map" "$g/maps/my-loop.map"
  run 'answer no
wait 700
move 300 360
wait 300
click
until tracks
wait 300
shot practice-list
tap down
wait 150
tap down
wait 150
tap down
wait 150
tap down
wait 150
tap down
wait 150
autodrive on
tap enter
until results
wait 300
shot own-results
quit'
  [ -s "$g/maps/my-loop.map.best" ] || fail "no record beside the player's own track"
  run 'answer no
autodrive on
until results
say results of the track given
quit' --track "$g/maps/my-loop.map"
  grep -q '^results of the track given$' "$work/out" || fail "--track did not race the file"
  ;;
author_lap)
  # The box answers in order: the start-up question, then the author lap.
  EDITOR='answer no
answer yes
wait 700
move 300 475
wait 300
click
until editor
wait 300'
  # Drives a lap with the careful driver and leaves the drive.
  DRIVE='autodrive on
tap t
until race
told LAP FROM THE START
tap escape
until editor
autodrive off
wait 300'
  LIST='until menu
wait 300
move 300 360
wait 300
click
until tracks
wait 500'
  # A change not saved: the lap is not offered, nothing is written (Enter
  # answers the editor's own question about dropping the change).
  run "$EDITOR
control 6
wait 200
$DRIVE
shot unsaved
tap escape
wait 500
tap enter
$LIST
shot list-without-author
quit"
  grep -q "IS NO AUTHOR LAP: SAVE THE TRACK" "$work/out" || fail "no word that the track must be saved"
  [ ! -e "$g/maps/test.Map.author" ] || fail "an author lap was kept for unsaved changes"
  medal_text list-without-author && fail "a medal row without an author lap"
  run "$EDITOR
$DRIVE
shot kept
tap escape
$LIST
shot list-with-author
quit"
  grep -q "AUTHOR LAP [0-9.:]* KEPT BESIDE test.Map" "$work/out" || fail "the author lap was not kept"
  medal_text list-with-author || fail "the track list shows no medal for the player's track"
  # One changed input (checksum made good again) no longer replays: ignored.
  python3 - "$g/maps/test.Map.author" <<'PY'
import struct, sys
d = bytearray(open(sys.argv[1], "rb").read())
d[96 + 40] ^= 4   # a left turn where there was none
h = 2166136261
for b in d[:-4]:
    h = ((h ^ b) * 16777619) & 0xffffffff
d[-4:] = struct.pack("<I", h)
open(sys.argv[1], "wb").write(d)
PY
  run "answer no
wait 700
$LIST
shot list-ignored
quit"
  grep -q "the author lap .*test.Map.author is ignored" "$work/out" || fail "no message for a lap that does not replay"
  medal_text list-ignored && fail "a lap that does not replay still gives medals"
  ;;
missing_track)
  rm "$g/career/03-boost-strip.map"
  run "$CAREER
tap down
wait 150
tap down
wait 150
tap enter
told CANNOT RACE
wait 300
shot missing
say back on the list
tap backspace
until menu
quit"
  grep -q "CANNOT RACE BOOST STRIP: NO SUCH FILE OR DIRECTORY" "$work/out" || fail "the failure was not told"
  grep -q "^back on the list$" "$work/out" || fail "the list did not come back"
  [ ! -e "$g/career/03-boost-strip.map" ] || fail "an empty track file was made"
  ;;
race_from_list)
  # From five opponents over three laps (the first choice) to three over one.
  run 'answer no
wait 700
move 300 360
wait 300
click
until tracks
wait 300
tap right
wait 150
tap enter
until race-setup
wait 300
tap left
wait 100
tap left
wait 100
tap down
wait 100
tap down
wait 100
tap left
wait 100
tap left
wait 100
shot setup
autodrive on
tap enter
until race
wait 1000
shot grid
until results
wait 300
shot results-1
autodrive off
tap backspace
until menu
wait 300
click
until tracks
wait 300
tap enter
until race-setup
wait 300
shot setup-again
move 610 148
wait 200
click
wait 200
move 350 148
wait 200
click
wait 200
autodrive on
move 260 442
wait 200
click
until race
until results
wait 300
shot results-2
quit'
  s="$work/shots"
  for f in setup grid results-1 setup-again results-2; do [ -s "$s/$f.png" ] || fail "no screenshot $f"; done
  # The finish order: a line of text for each of the four cars, none below.
  text_in() { convert "$1" -crop 470x12+30+"$2" +repage -colorspace gray -threshold 40% -format '%[fx:int(mean*w*h)]' info:; }
  for row in 0 1 2 3; do
    [ "$(text_in "$s/results-1.png" $((110 + 20 * row)))" -gt 40 ] || fail "no car in place $((row + 1))"
  done
  [ "$(text_in "$s/results-1.png" 190)" -lt 5 ] || fail "more than four cars in the finish order"
  # The player's row is lit (amber), one of the four.
  lit=0
  for row in 0 1 2 3; do
    read -r r g b < <(pixel "$s/results-1.png" 26 $((116 + 20 * row)))
    [ "$r" -gt $((b + 30)) ] && lit=$((lit + 1))
  done
  [ "$lit" = 1 ] || fail "$lit rows lit for the player, not one"
  # The set-up was kept for the second race, and the race it ran was the same.
  cmp -s "$s/setup.png" "$s/setup-again.png" || fail "the RACE screen did not keep its choice"
  n=$(compare -metric AE "$s/results-1.png" "$s/results-2.png" null: 2>&1 | cut -d' ' -f1)
  [ "$n" = 0 ] || fail "the same race ran differently the second time ($n pixels differ)"
  ;;
career_race_no_medal)
  run "$CAREER
autodrive on
tap enter
until race
until results
wait 300
shot results
quit" --opponents 3 --laps 1
  [ -s "$work/shots/results.png" ] || fail "no results"
  [ -z "$([ -f "$g/career.progress" ] && medal_of 01-first-loop)" ] || fail "a race with opponents won a medal"
  ;;
*) fail "unknown case $CASE" ;;
esac
echo "ok $CASE"
