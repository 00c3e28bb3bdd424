#!/bin/bash
# End-to-end start-up of the real game under the virtual display, with real X
# input: the "Fullscreen?" question, the 800 x 600 window titled "Dashlings",
# the "info" credit box, closing the window, and a start without data files.
set -u
GAME="$1"; XCLOSE="$2"; CASE="$3"
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT

case "$CASE" in
question_then_close)
  "$GAME" > "$work/out" 2>&1 &
  pid=$!
  box=$(wait_window '^Dashlings$') || fail "no question box"
  answer_box "$box" Escape
  win=$(wait_window_size '^Dashlings$' 800 600) || fail "no 800x600 window after answering No"
  sleep 1
  "$XCLOSE" "$win"
  rc=$(wait_exit $pid) || fail "game did not end after its window was closed"
  [ "$rc" = 0 ] || fail "exit code $rc after closing the window"
  ;;
info_box_first)
  "$GAME" info > "$work/out" 2>&1 &
  pid=$!
  box=$(wait_window '^ZKrequest$') || fail "no ZKrequest box for info"
  xdotool search --name '^Dashlings$' > /dev/null 2>&1 && fail "question shown before the credit box was closed"
  answer_box "$box" Return
  box=$(wait_window '^Dashlings$') || fail "no question after the credit box"
  answer_box "$box" Escape
  win=$(wait_window_size '^Dashlings$' 800 600) || fail "no window"
  "$XCLOSE" "$win"
  rc=$(wait_exit $pid); [ "$rc" = 0 ] || fail "exit code $rc"
  ;;
info_upper_case_shows_nothing)
  "$GAME" INFO > "$work/out" 2>&1 &
  pid=$!
  box=$(wait_window '^Dashlings$') || fail "no question"
  xdotool search --name '^ZKrequest$' > /dev/null 2>&1 && fail "credit box shown for INFO"
  answer_box "$box" Escape
  win=$(wait_window_size '^Dashlings$' 800 600) || fail "no window"
  "$XCLOSE" "$win"
  rc=$(wait_exit $pid); [ "$rc" = 0 ] || fail "exit code $rc"
  ;;
no_data_files)
  # The executable alone in an empty folder: every data file is missing.
  mkdir "$work/bare"
  cp "$GAME" "$work/bare/dashlings"
  printf 'answer no\nwait 1500\nshot menu\nwait 300\nquit\n' > "$work/script"
  (cd / && timeout 30 "$work/bare/dashlings" --script "$work/script" --shots "$work") > "$work/out" 2>&1
  rc=$?
  [ "$rc" = 0 ] || { cat "$work/out"; fail "exit code $rc without data files"; }
  [ -s "$work/menu.png" ] || fail "no menu frame drawn without data files"
  ;;
*) fail "unknown case $CASE" ;;
esac
echo "ok $CASE"
