#!/bin/bash
# End-to-end tests of the menu and the race in the real game, driven by
# scripts (the same input paths as a player's keys and mouse) and by real X
# input (xdotool). Usage: play_e2e.sh GAME XCLOSE CASE
set -u
GAME="$1"; XCLOSE="$2"; CASE="$3"
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'stop_games; rm -rf "$work"' EXIT

# run_script TEXT - runs the game with the script TEXT, screenshots into
# $work; prints the game's output; fails on a non-zero exit code.
run_script() {
  printf '%s\n' "$1" > "$work/script"
  timeout 240 "$GAME" --script "$work/script" --shots "$work" > "$work/out" 2>&1
  local rc=$?
  grep -v '^ALSA' "$work/out" || true
  [ "$rc" = 0 ] || fail "exit code $rc"
}

# differs A B - true when two screenshots differ in more than 100 pixels
# (by more than a rounding's worth of colour).
differs() {
  local n
  n=$(compare -metric AE -fuzz 5% "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1)
  [ "$(echo "$n" | awk '{ print ($1 + 0 > 100) ? "yes" : "no" }')" = yes ]
}

# caption_pixels FILE - white pixels in the caption line (y 580..590).
caption_pixels() {
  convert "$1" -crop 780x11+10+580 +repage -fuzz 8% -fill black +opaque white -fill white -opaque white \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

shot_exists() { [ -s "$work/$1.png" ] || fail "no screenshot $1"; }

# The race from the menu's PRACTICE button.
TO_RACE='answer no
wait 700
move 300 360
wait 300
click
wait 800
tap enter
wait 4200'

case "$CASE" in
menu_pixels)
  run_script 'answer no
wait 800
leave
wait 300
shot outside
move 300 360
wait 300
shot practice
move 600 360
wait 300
shot barOnly
move 300 530
wait 200
quit' > /dev/null
  for s in outside practice barOnly; do shot_exists $s; done
  # Hovering PRACTICE lights the bar (150..650 x 340..390) over the panel's
  # opaque PRACTICE plate; the caption appears at y 580. The pointer outside
  # the hit box lights nothing. (The backdrop scrolls with the pointer, so
  # only pixels over the opaque plate are compared.)
  plate_out=$(pixel "$work/outside.png" 300 372)
  plate_in=$(pixel "$work/practice.png" 300 372)
  plate_bar=$(pixel "$work/barOnly.png" 300 372)
  [ "$plate_in" != "$plate_out" ] || fail "no highlight under the pointer"
  [ "$plate_bar" = "$plate_out" ] || fail "highlight drawn with the pointer outside the hit box"
  white_in=$(caption_pixels "$work/practice.png")
  white_bar=$(caption_pixels "$work/barOnly.png")
  [ "$white_in" -gt 50 ] || fail "no caption for PRACTICE ($white_in white pixels)"
  [ "$white_bar" -eq 0 ] || fail "caption shown with the pointer outside the hit box"
  # The read-outs show the pointer: "MOUSEX -1" has a minus sign where
  # "MOUSEX 300" has a digit.
  differs outside practice || fail "read-outs did not change with the pointer"
  ;;
menu_paced)
  # The menu draws at most 80 frames a second and sleeps in between.
  out=$(run_script 'answer no
wait 1000
frames
wait 2000
frames
quit')
  first=$(echo "$out" | awk '/^frames/ {print $2; exit}')
  last=$(echo "$out" | awk '/^frames/ {n=$2} END {print n}')
  n=$((last - first))
  echo "menu frames in 2 s: $n"
  [ "$n" -le 162 ] || fail "menu not paced: $n frames in 2 s"
  [ "$n" -ge 20 ] || fail "menu hardly draws: $n frames in 2 s"
  ;;
menu_quit)
  run_script 'answer no
wait 800
move 300 530
wait 300
click
wait 3000
say still-running' > "$work/log"
  grep -q still-running "$work/log" && fail "QUIT did not end the game"
  ;;
click_outside_hit_box)
  # A release over the part of the bar outside the hit box chooses nothing:
  # two seconds later the menu is still there (its opaque PRACTICE plate).
  run_script 'answer no
wait 800
move 600 360
wait 300
shot before
click
wait 2000
shot after
quit' > /dev/null
  shot_exists before; shot_exists after
  [ "$(pixel "$work/before.png" 300 372)" = "$(pixel "$work/after.png" 300 372)" ] ||
    fail "a click outside the hit box left the menu"
  ;;
practice_and_career_lists)
  # PRACTICE and CAREER each open their own track list, and Enter races its
  # first track: the standard track, and the career's first.
  out=$(run_script 'answer no
wait 700
move 300 360
wait 300
click
until tracks
wait 300
shot practice_list
tap enter
until race
say practice race
tap backspace
until menu
wait 300
move 300 420
wait 300
click
until tracks
wait 300
shot career_list
tap enter
until race
say career race
wait 4200
tap tab
wait 200
shot career
wait 200
tap escape')
  echo "$out"
  shot_exists practice_list; shot_exists career_list
  differs practice_list career_list || fail "PRACTICE and CAREER show the same list"
  echo "$out" | grep -q '^practice race$' || fail "Enter on the practice list started no race"
  echo "$out" | grep -q '^career race$' || fail "Enter on the career list started no race"
  run_script "$TO_RACE
tap tab
wait 200
shot practice
wait 200
tap escape" > /dev/null
  differs practice career || fail "the career's first track is the standard track"
  ;;
cameras_and_cars)
  run_script "$TO_RACE
shot f1
tap f2
wait 300
shot f2
tap f3
wait 300
shot f3
tap f4
wait 300
shot f4
tap f1
tap f5
wait 300
shot hearse
tap f6
wait 300
shot racer
tap f7
wait 300
shot oldtimer
wait 200
tap escape" > /dev/null
  for a in f1 f2 f3 f4; do for b in f1 f2 f3 f4; do
    [ "$a" \< "$b" ] && { differs $a $b || fail "cameras $a and $b look the same"; }
  done; done
  differs hearse racer || fail "hearse and racer look the same"
  differs racer oldtimer || fail "racer and oldtimer look the same"
  differs hearse oldtimer || fail "hearse and oldtimer look the same"
  ;;
drive_and_motor)
  out=$(run_script "$TO_RACE
effect 5
shot rest
down up
wait 1500
effect 5
shot moving
up up
wait 200
tap escape")
  echo "$out"
  differs rest moving || fail "holding Up did not move the view"
  rest=$(echo "$out" | grep '^effect 5' | head -1 | awk '{print $4}')
  moving=$(echo "$out" | grep '^effect 5' | tail -1 | awk '{print $4}')
  [ "$rest" = 8000 ] || fail "motor at rest is $rest Hz, not 8000"
  [ "$moving" -gt 8000 ] || fail "motor did not rise with the speed ($moving Hz)"
  echo "$out" | grep '^effect 5' | head -1 | grep -q 'playing 1' || fail "motor not looping"
  ;;
full_screen_switch)
  # Real keys switch a race between its 800 x 600 window and the scaled full
  # screen of a 1280 x 720 display (960 x 720, black bars left and right):
  # F11, Alt+Enter, F11. The same window shows the same race going on, which
  # runs to its results.
  cd "$(dirname "$GAME")" || fail "no game folder"
  printf 'autodrive on\nuntil race\nsay racing\nuntil results\nsay finished\nwait 300\nquit\n' > "$work/script"
  start_game "$work/rc" --windowed --opponents 1 --laps 1 --track maps/test.Map --script "$work/script" \
    --frame-log "$work/frames.txt"
  wait_output "$work/rc.out" racing || fail "no race"
  win=$(wait_window_size Dashlings 800 600) || fail "no window"
  # wait_race_frames N - waits until N more frames with game steps are logged.
  wait_race_frames() {
    local from deadline=$((SECONDS + WAIT_SECONDS))
    from=$(awk '!/^#/ && $3 > 0 { n++ } END { print n + 0 }' "$work/frames.txt")
    until [ "$(awk '!/^#/ && $3 > 0 { n++ } END { print n + 0 }' "$work/frames.txt")" -ge $((from + $1)) ]; do
      [ $SECONDS -lt $deadline ] || fail "the race stopped"
      sleep 0.1
    done
  }
  # full_screen_shown NAME - the whole display shows the scaled picture.
  full_screen_shown() {
    local id
    id=$(wait_window_size Dashlings 1280 720) || fail "$1: no full screen"
    [ "$id" = "$win" ] || fail "$1: another window for the full screen"
    wait_race_frames 20
    import -window root "$work/$1.png"
    [ "$(pixel "$work/$1.png" 40 360)" = "0 0 0" ] || fail "$1: left bar not black"
    [ "$(pixel "$work/$1.png" 1240 360)" = "0 0 0" ] || fail "$1: right bar not black"
    lit=$(convert "$work/$1.png" -crop 960x720+160+0 -threshold 4% -format '%[fx:int(mean*w*h)]' info:)
    [ "$lit" -gt 100000 ] || fail "$1: no picture between the bars ($lit lit pixels)"
  }
  wait_drawn "$win" || fail "the window shows no frame"
  xdotool windowfocus "$win" 2>/dev/null
  xdotool key F11
  full_screen_shown f11
  xdotool key alt+Return
  [ "$(wait_window_size Dashlings 800 600)" = "$win" ] || fail "Alt+Enter: no window again"
  wait_race_frames 20
  import -window "$win" "$work/window.png"
  lit=$(convert "$work/window.png" -threshold 4% -format '%[fx:int(mean*w*h)]' info:)
  [ "$lit" -gt 100000 ] || fail "Alt+Enter: the window shows no picture ($lit lit pixels)"
  xdotool key F11
  full_screen_shown f11-again
  wait_output "$work/rc.out" finished || fail "the race did not reach its results"
  rc=$(wait_exit "$work/rc") || fail "the game did not end"
  [ "$rc" = 0 ] || fail "exit code $rc"
  ;;
frame_log)
  # One line per presented frame: numbered from 1, the swaps' ends in
  # order; the menu's frames run no steps, the race's do, and every time
  # is a real duration.
  printf '%s\n' "$TO_RACE
wait 1000
frames
tap escape" > "$work/script"
  timeout 240 "$GAME" --script "$work/script" --frame-log "$work/frames.txt" > "$work/out" 2>&1 || fail "exit code $?"
  presented=$(grep -E '^frames [0-9]+' "$work/out" | awk '{ print $2 }')
  awk -v presented="$presented" '
    /^#/ { next }
    NF != 5 { print "line " NR ": " NF " fields"; bad = 1 }
    $1 != ++n { print "frame " $1 " where " n " was due"; bad = 1 }
    n > 1 && $2 < last { print "frame " n " swapped at " $2 " ms, before " last; bad = 1 }
    $3 < 0 || $4 < 0 || $5 < 0 { print "frame " n ": a negative time"; bad = 1 }
    $3 > 0 { stepped++; if (!firstStep) firstStep = n }
    { last = $2 }
    END {
      if (n < presented) { print n " lines for " presented " presented frames"; bad = 1 }
      if (firstStep < 5) { print "menu frames with steps (first at " firstStep ")"; bad = 1 }
      if (stepped < 30) { print "only " stepped " race frames with steps"; bad = 1 }
      exit bad
    }' "$work/frames.txt" || fail "frame log: $(head -3 "$work/frames.txt")"
  ;;
frozen_while_inactive)
  run_script "$TO_RACE
focus off
down up
wait 300
shot frozen1
wait 1000
shot frozen2
focus on
wait 1000
shot thawed
up up
wait 200
tap escape" > /dev/null
  differs frozen1 frozen2 && fail "the race moved while the window was inactive"
  differs frozen2 thawed || fail "the race did not go on after the window came back"
  ;;
escape_real_keys)
  # Real X input: the pointer clicks PRACTICE, Escape ends the program with 0.
  # The PRACTICE plate's colour, lit under the pointer, tells the menu from
  # the race (the backdrop around it scrolls).
  run_script 'answer no
wait 800
move 300 360
wait 300
shot lit
quit' > /dev/null
  shot_exists lit
  lit=$(pixel "$work/lit.png" 300 372)
  start_game "$work/rc"
  box=$(wait_window Dashlings) || fail "no question"
  answer_box "$box" Escape
  win=$(wait_window_size Dashlings 800 600) || fail "no window"
  xdotool mousemove --window "$win" 300 360
  plate_is() { import -window "$win" "$work/now.png" 2>/dev/null && [ "$(pixel "$work/now.png" 300 372)" = "$1" ]; }
  deadline=$((SECONDS + WAIT_SECONDS))
  step=0
  until plate_is "$lit"; do
    [ $SECONDS -lt $deadline ] || fail "PRACTICE did not light up under the pointer"
    # A pointer put there before the window listened for motion is only seen
    # once it moves: nudge it by a pixel, to and fro, until the menu sees it.
    step=$((1 - step))
    xdotool mousemove --window "$win" $((300 + step)) 360
    sleep 0.1
  done
  xdotool click --window "$win" 1
  deadline=$((SECONDS + WAIT_SECONDS))
  while plate_is "$lit"; do
    [ $SECONDS -lt $deadline ] || fail "PRACTICE did not start the race"
    sleep 0.1
  done
  xdotool windowfocus "$win" 2>/dev/null
  xdotool key Escape
  rc=$(wait_exit "$work/rc") || fail "Escape did not end the race"
  [ "$rc" = 0 ] || fail "exit code $rc"
  ;;
pause_holds_the_race)
  # P: the picture (lap timer included) stays while paused, and goes on after.
  run_script "$TO_RACE
down up
wait 500
tap p
wait 300
shot paused1
wait 1000
shot paused2
tap p
wait 600
shot resumed
up up
tap escape" > /dev/null
  differs paused1 paused2 && fail "the race moved while paused"
  differs paused2 resumed || fail "the race did not go on after the pause"
  ;;
backspace_to_menu_and_back)
  # Backspace leaves the race for the menu; PRACTICE starts a new race.
  out=$(run_script "$TO_RACE
down up
wait 800
up up
shot race1
tap backspace
wait 800
move 300 530
wait 300
shot menu
move 300 360
wait 300
click
wait 1200
shot race2
tap escape")
  echo "$out"
  [ "$(caption_pixels "$work/menu.png")" -gt 50 ] || fail "no menu after Backspace"
  differs race1 menu || fail "Backspace did not leave the race"
  differs menu race2 || fail "no second race"
  ;;
replay_ended)
  # A replay ends on "REPLAY ENDED": Enter plays it again, Backspace goes to
  # the menu. The lap is a seed lap moved onto the standard track.
  python3 - "$(dirname "$0")/../fuzz/corpus/record/valid_lap" "$(dirname "$GAME")/maps/test.Map" "$work/lap.lap" <<'PY'
import struct, sys
lap = bytearray(open(sys.argv[1], "rb").read())
h = 14695981039346656037
for b in open(sys.argv[2], "rb").read():
    h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
lap[8:16] = struct.pack("<Q", h)
c = 2166136261
for b in lap[:-4]:
    c = ((c ^ b) * 16777619) & 0xFFFFFFFF
lap[-4:] = struct.pack("<I", c)
open(sys.argv[3], "wb").write(lap)
PY
  start_game "$work/rc" --windowed --replay "$work/lap.lap"
  win=$(wait_window_size Dashlings 800 600) || fail "no window"
  ends() { grep -c '^replay: ended' "$work/rc.out" 2>/dev/null; }
  wait_ends() {
    local deadline=$((SECONDS + WAIT_SECONDS))
    until [ "$(ends)" -ge "$1" ]; do
      [ $SECONDS -lt $deadline ] || { cat "$work/rc.out"; fail "the replay did not end ($1)"; }
      sleep 0.1
    done
  }
  # White glyphs of the banner's big line (y 262..298) over its dark strip.
  banner_pixels() {
    import -window "$win" "$work/now.png" 2>/dev/null &&
      convert "$work/now.png" -crop 420x36+190+262 +repage -fuzz 6% -fill black +opaque white \
        -fill white -opaque white -format '%[fx:int(mean*w*h+0.5)]' info:
  }
  wait_ends 1
  deadline=$((SECONDS + WAIT_SECONDS))
  until [ "$(banner_pixels)" -gt 1500 ]; do
    [ $SECONDS -lt $deadline ] || fail "no REPLAY ENDED at the end of the replay"
    sleep 0.2
  done
  cp "$work/now.png" "$work/ended.png"
  answer_box "$win" Return
  wait_ends 2
  answer_box "$win" BackSpace
  # The menu: PRACTICE's caption under the pointer along the bottom line.
  deadline=$((SECONDS + WAIT_SECONDS))
  step=0
  until import -window "$win" "$work/menu.png" 2>/dev/null && [ "$(caption_pixels "$work/menu.png")" -gt 50 ]; do
    [ $SECONDS -lt $deadline ] || fail "Backspace did not lead to the menu"
    step=$((1 - step))
    xdotool mousemove --window "$win" $((300 + step)) 360
    sleep 0.2
  done
  "$XCLOSE" "$win"
  rc=$(wait_exit "$work/rc") || fail "the game did not end"
  [ "$rc" = 0 ] || { cat "$work/rc.out"; fail "exit code $rc"; }
  [ -n "${DASH_KEEP_SHOTS:-}" ] && cp "$work/ended.png" "$work/menu.png" "$DASH_KEEP_SHOTS/"
  ;;
replay_bad_files)
  # Each bad lap is refused before a window opens, with exit code 1 and one
  # line that gives its own reason.
  seeds="$(dirname "$0")/../fuzz/corpus/record"
  : > "$work/empty-script"
  while IFS='|' read -r f reason; do
    timeout 30 "$GAME" --replay "$seeds/$f" --script "$work/empty-script" > "$work/out" 2>&1 <<< ""
    rc=$?
    [ "$rc" = 1 ] || fail "$f: exit code $rc"
    line=$(grep "cannot replay" "$work/out")
    [ "$line" = "dashlings: cannot replay $seeds/$f: $reason" ] || fail "$f: said '$line', not '$reason'"
  done << 'CASES'
valid_lap|made on another track
cut_short|cut short or padded
newer_version|written by a newer version (7)
version_bit_flipped|checksum does not match
bad_keys|bad key state
nan_heading|start heading not a number
absurd_heading|start heading out of range
CASES
  ;;
*) fail "unknown case $CASE" ;;
esac
echo "ok $CASE"
