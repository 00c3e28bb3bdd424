#!/bin/bash
# End-to-end start-up of the real game under the virtual display, with real X
# input: the "Fullscreen?" question, the 800 x 600 window titled "Dashlings",
# the "info" credit box, closing the window, a start without data files,
# --windowed and --fullscreen answering the question in advance, and SIGTERM
# and SIGINT ending the game in every state (signal_STATE: the two boxes, the
# menu, the race, the editor and its file dialog), and screenshots that are
# never lost in silence (a missing --shots folder is made; a picture that
# cannot be written is said and fails the run).
set -u
GAME="$1"; XCLOSE="$2"; CASE="$3"
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'stop_games; rm -rf "$work"' EXIT

# signalled_game ARGS... - starts a copy of the game folder in the background,
# its output in $work/out; $pid is the game's own process.
signalled_game() {
  mkdir -p "$work/game"
  cp -r "$(dirname "$GAME")"/. "$work/game/"
  touch "$work/copied"
  (cd "$work/game" && exec ./dashlings "$@") > "$work/out" 2>&1 &
  pid=$!
}

# end_by_signal SIGNAL NUMBER - sends the signal to the game and waits for it
# to end; its exit code must be 128 + NUMBER, no box may outlive it, and no
# file may be left half-written in its folder.
end_by_signal() {
  local sent rc deadline=$((SECONDS + 30))
  sent=$(date +%s%N)
  kill -s "$1" "$pid"
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || { cat "$work/out"; kill -9 "$pid"; fail "still running 30 s after SIG$1"; }
    sleep 0.05
  done
  wait "$pid"; rc=$?
  echo "ended $((($(date +%s%N) - sent) / 1000000)) ms after SIG$1"
  [ "$rc" = $((128 + $2)) ] || { cat "$work/out"; fail "exit code $rc after SIG$1, not $((128 + $2))"; }
  # The box's child process ends with the game.
  deadline=$((SECONDS + 10))
  while has_window Dashlings || has_window ZKrequest; do
    [ $SECONDS -lt $deadline ] || fail "a window outlived the game"
    sleep 0.1
  done
  cmp -s "$work/game/maps/test.Map" "$(dirname "$GAME")/maps/test.Map" || fail "the track changed"
  [ -z "$(find "$work/game" -newer "$work/copied" -type f)" ] ||
    fail "files written: $(find "$work/game" -newer "$work/copied" -type f)"
}

# wait_said TEXT - waits until the game's script has said TEXT.
wait_said() { wait_output "$work/out" "$1" || { cat "$work/out"; fail "the game never said '$1'"; }; }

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
signal_question_box)
  signalled_game
  wait_window Dashlings > /dev/null || fail "no question box"
  end_by_signal TERM 15
  ;;
signal_info_box)
  signalled_game info
  wait_window ZKrequest > /dev/null || fail "no credit box"
  end_by_signal INT 2
  ;;
signal_menu)
  printf 'answer no\nwait 500\nsay menu\n' > "$work/script"
  signalled_game --script "$work/script"
  wait_said menu
  end_by_signal TERM 15
  ;;
signal_race)
  printf 'answer no\nwait 700\nmove 300 360\nwait 300\nclick\nwait 1200\ndown up\nsay race\n' > "$work/script"
  signalled_game --script "$work/script"
  wait_said race
  end_by_signal INT 2
  ;;
signal_editor)
  printf 'answer no\nwait 700\nmove 300 475\nwait 300\nclick\nwait 1200\ncontrol 6\nsay editor\n' > "$work/script"
  signalled_game --script "$work/script"
  wait_said editor
  end_by_signal TERM 15
  ;;
signal_file_dialog)
  # LOAD with no answer queued: the dialog waits on screen for the player.
  printf 'answer no\nwait 700\nmove 300 475\nwait 300\nclick\nwait 1200\nsay dialog\ncontrol 0\n' > "$work/script"
  signalled_game --script "$work/script"
  wait_said dialog
  win=$(wait_window_size Dashlings 800 600) || fail "no game window"
  # The dialog's blue title bar across the top of its centred panel.
  deadline=$((SECONDS + WAIT_SECONDS))
  until import -window "$win" "$work/now.png" 2>/dev/null && near "$(pixel "$work/now.png" 400 104)" "10 36 106"; do
    [ $SECONDS -lt $deadline ] || fail "the LOAD dialog did not appear"
    sleep 0.1
  done
  end_by_signal TERM 15
  ;;
shots_folder_made)
  (cd / && timeout 240 "$GAME" --pictures --shots "$work/new/deeper") > "$work/out" 2>&1
  rc=$?
  [ "$rc" = 0 ] || { cat "$work/out"; fail "exit code $rc"; }
  [ -s "$work/new/deeper/menu.png" ] || { cat "$work/out"; fail "no pictures in the new folder"; }
  ;;
shot_write_fails)
  # A shot into a folder that does not exist (root writes anywhere else).
  printf 'answer no\nwait 500\nshot nowhere/menu\nshot menu\nquit\n' > "$work/script"
  (cd / && timeout 240 "$GAME" --script "$work/script" --shots "$work/shots") > "$work/out" 2>&1
  rc=$?
  [ "$rc" = 1 ] || { cat "$work/out"; fail "exit code $rc after a lost screenshot"; }
  grep -q "^dashlings: cannot save the screenshot $work/shots/nowhere/menu.png: No such file or directory" "$work/out" ||
    { cat "$work/out"; fail "the lost screenshot was not reported"; }
  [ -s "$work/shots/menu.png" ] || fail "the next shot was not saved"
  ;;
*) fail "unknown case $CASE" ;;
esac
echo "ok $CASE"
