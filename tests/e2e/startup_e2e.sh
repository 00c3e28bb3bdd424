#!/bin/bash
# End-to-end start-up of the real game under the virtual display, with real X
# input: the "Fullscreen?" question, the 800 x 600 window titled "Dashlings",
# the "info" credit box, closing the window, a start without data files, and
# --windowed and --fullscreen answering the question in advance.
set -u
GAME="$1"; XCLOSE="$2"; CASE="$3"
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'stop_games; rm -rf "$work"' EXIT

case "$CASE" in
question_then_close)
  start_game "$work/rc"
  box=$(wait_window Dashlings) || fail "no question box"
  answer_box "$box" Escape
  win=$(wait_window_size Dashlings 800 600) || fail "no 800x600 window after answering No"
  wait_drawn "$win" || fail "the window shows no frame"
  "$XCLOSE" "$win"
  rc=$(wait_exit "$work/rc") || fail "game did not end after its window was closed"
  [ "$rc" = 0 ] || fail "exit code $rc after closing the window"
  ;;
info_box_first)
  start_game "$work/rc" info
  box=$(wait_window ZKrequest) || fail "no ZKrequest box for info"
  has_window Dashlings && fail "question shown before the credit box was closed"
  answer_box "$box" Return
  box=$(wait_window Dashlings) || fail "no question after the credit box"
  answer_box "$box" Escape
  win=$(wait_window_size Dashlings 800 600) || fail "no window"
  "$XCLOSE" "$win"
  rc=$(wait_exit "$work/rc"); [ "$rc" = 0 ] || fail "exit code $rc"
  ;;
info_upper_case_shows_nothing)
  start_game "$work/rc" INFO
  box=$(wait_window Dashlings) || fail "no question"
  has_window ZKrequest && fail "credit box shown for INFO"
  answer_box "$box" Escape
  win=$(wait_window_size Dashlings 800 600) || fail "no window"
  "$XCLOSE" "$win"
  rc=$(wait_exit "$work/rc"); [ "$rc" = 0 ] || fail "exit code $rc"
  ;;
no_data_files)
  # The executable alone in an empty folder: every data file is missing.
  mkdir "$work/bare"
  cp "$GAME" "$work/bare/dashlings"
  printf 'answer no\nwait 1500\nshot menu\nwait 300\nquit\n' > "$work/script"
  (cd / && timeout 240 "$work/bare/dashlings" --script "$work/script" --shots "$work") > "$work/out" 2>&1
  rc=$?
  [ "$rc" = 0 ] || { cat "$work/out"; fail "exit code $rc without data files"; }
  [ -s "$work/menu.png" ] || fail "no menu frame drawn without data files"
  ;;
fullscreen_yes)
  # Run on a 1280 x 720 display: no 800 x 600 mode, so the picture is scaled
  # to 960 x 720 with black bars left and right.
  start_game "$work/rc"
  box=$(wait_window Dashlings) || fail "no question box"
  answer_box "$box" Return
  win=$(wait_window_size Dashlings 1280 720) || fail "no full-screen window"
  wait_drawn "$win" || fail "the full screen shows no frame"
  import -window root "$work/screen.png"
  [ "$(pixel "$work/screen.png" 40 360)" = "0 0 0" ] || fail "left bar not black"
  [ "$(pixel "$work/screen.png" 1240 360)" = "0 0 0" ] || fail "right bar not black"
  [ "$(pixel "$work/screen.png" 640 360)" != "0 0 0" ] || fail "no picture in the middle"
  "$XCLOSE" "$win"
  rc=$(wait_exit "$work/rc"); [ "$rc" = 0 ] || fail "exit code $rc"
  ;;
windowed_option|fullscreen_option)
  # The option answers "Fullscreen?" in advance: the first window named
  # Dashlings is the game's own, 800 x 600 or the whole 1280 x 720 display.
  if [ "$CASE" = windowed_option ]; then option=--windowed size="800 600"; else option=--fullscreen size="1280 720"; fi
  start_game "$work/rc" "$option"
  first=$(wait_window Dashlings) || fail "no window for $option"
  # shellcheck disable=SC2086
  win=$(wait_window_size Dashlings $size) || fail "no ${size/ /x} window for $option"
  [ "$first" = "$win" ] || fail "another window came first for $option (the question?)"
  wait_drawn "$win" || fail "the window shows no frame"
  "$XCLOSE" "$win"
  rc=$(wait_exit "$work/rc"); [ "$rc" = 0 ] || fail "exit code $rc"
  ;;
*) fail "unknown case $CASE" ;;
esac
echo "ok $CASE"
