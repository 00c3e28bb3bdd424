#!/bin/bash
# End-to-end tests of the menu and the race in the real game, driven by
# scripts (the same input paths as a player's keys and mouse) and by real X
# input (xdotool). Usage: play_e2e.sh GAME XCLOSE CASE
set -u
GAME="$1"; XCLOSE="$2"; CASE="$3"
. "$(dirname "$0")/../smoke/lib.sh"
work=$(mktemp -d)
trap 'pkill -f "^$GAME" 2>/dev/null; rm -rf "$work"' EXIT

# run_script TEXT - runs the game with the script TEXT, screenshots into
# $work; prints the game's output; fails on a non-zero exit code.
run_script() {
  printf '%s\n' "$1" > "$work/script"
  timeout 60 "$GAME" --script "$work/script" --shots "$work" > "$work/out" 2>&1
  local rc=$?
  grep -v '^ALSA' "$work/out" || true
  [ "$rc" = 0 ] || fail "exit code $rc"
}

# differs A B - true when two screenshots differ in more than 100 pixels.
differs() {
  local n
  n=$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1)
  [ "$(echo "$n" | awk '{ print ($1 + 0 > 100) ? "yes" : "no" }')" = yes ]
}

shot_exists() { [ -s "$work/$1.png" ] || fail "no screenshot $1"; }

# The race from the menu's PRACTICE button.
TO_RACE='answer no
wait 700
move 300 360
wait 300
click
wait 1200'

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
  # Hovering PRACTICE lights the bar (150..650 x 340..390) over the panel; the
  # caption appears at y 580. Outside the hit box nothing lights up.
  differs outside practice || fail "no highlight under the pointer"
  a=$(pixel "$work/practice.png" 460 385); b=$(pixel "$work/outside.png" 460 385)
  [ "$a" != "$b" ] || fail "highlight bar not drawn at (460,385)"
  c=$(pixel "$work/practice.png" 40 585); d=$(pixel "$work/barOnly.png" 40 585)
  [ "$c" != "$d" ] || fail "caption not shown for PRACTICE"
  e=$(pixel "$work/barOnly.png" 460 385); f=$(pixel "$work/outside.png" 460 385)
  [ "$e" = "$f" ] || fail "highlight drawn with the pointer outside the hit box"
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
  # A release over the part of the bar outside the hit box chooses nothing.
  run_script 'answer no
wait 800
move 600 360
wait 300
click
wait 800
shot after
quit' > /dev/null
  run_script 'answer no
wait 800
move 600 360
wait 1100
shot still
quit' > /dev/null
  cp "$work/after.png" "$work/a.png"
  differs still a && fail "a click outside the hit box changed the picture"
  ;;
practice_and_career_same_race)
  run_script "$TO_RACE
shot practice
tap escape" > /dev/null
  run_script 'answer no
wait 700
move 300 420
wait 300
click
wait 1200
shot career
tap escape' > /dev/null
  shot_exists practice; shot_exists career
  differs practice career && fail "PRACTICE and CAREER start different races"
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
tap escape")
  echo "$out"
  differs rest moving || fail "holding Up did not move the view"
  rest=$(echo "$out" | grep '^effect 5' | head -1 | awk '{print $4}')
  moving=$(echo "$out" | grep '^effect 5' | tail -1 | awk '{print $4}')
  [ "$rest" = 8000 ] || fail "motor at rest is $rest Hz, not 8000"
  [ "$moving" -gt 8000 ] || fail "motor did not rise with the speed ($moving Hz)"
  echo "$out" | grep '^effect 5' | head -1 | grep -q 'playing 1' || fail "motor not looping"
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
tap escape" > /dev/null
  differs frozen1 frozen2 && fail "the race moved while the window was inactive"
  differs frozen2 thawed || fail "the race did not go on after the window came back"
  ;;
escape_real_keys)
  # Real X input: the pointer clicks PRACTICE, Escape ends the program with 0.
  start_game "$work/rc"
  box=$(wait_window Dashlings) || fail "no question"
  answer_box "$box" Escape
  win=$(wait_window_size Dashlings 800 600) || fail "no window"
  sleep 1
  xdotool mousemove --window "$win" 300 360
  sleep 0.3
  xdotool click --window "$win" 1
  sleep 1.5
  xdotool windowfocus "$win" 2>/dev/null
  xdotool key Escape
  rc=$(wait_exit "$work/rc" 10) || fail "Escape did not end the race"
  [ "$rc" = 0 ] || fail "exit code $rc"
  ;;
*) fail "unknown case $CASE" ;;
esac
echo "ok $CASE"
