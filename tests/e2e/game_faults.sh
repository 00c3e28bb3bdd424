#!/bin/bash
# The real game under faults, on a virtual display of its own:
#   audio_missing        no sound device at start: the game runs silently,
#                        and says so in the menu in red
#   audio_vanishes       the sound device fails while the menu music and the
#                        race play: the game goes on silently
#   data_partial         a game folder with missing folders and cut, empty or
#                        garbage data files: the game starts, races, edits
#   data_fifo            FIFOs in place of a sound, textures, meshes, an editor
#                        icon, the controls font and the standard track: the
#                        game starts, races and edits without waiting on them
#   editor_read_only     the game folder cannot be written: LOAD, SAVE and a
#                        dialog shown on screen and cancelled do not crash the
#                        editor, and the track on disk stays as it was
#   audio_server_silent  a sound server that takes connections and never
#                        answers: the game tries it once, gives up after a
#                        few seconds and runs the menu and the race silently
#   boost_everywhere     a track of boost cells only: the car's speed grows
#                        without bound and the motor's pitch stays in range
#   display_vanishes_in_menu, display_vanishes_in_race
#                        the X server ends while the music plays: the game
#                        ends with a message and exit code 1, without an abort
# Each case runs a script through the menu into the race or the editor and
# ends with "quit"; the game must exit with code 0 and have drawn its frames.
# Usage: game_faults.sh GAME_FOLDER CASE
set -u
GAME_FOLDER="$(cd "$1" && pwd)"; CASE="$2"
GAME=dashlings
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
mounted=()
cleanup() {
  stop_games 2>/dev/null
  for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null; done
  chmod -R u+w "$work" 2>/dev/null
  if [ -n "${DASH_KEEP_WORK:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# A copy of the game folder to break at will.
copy_game() {
  mkdir -p "$work/game"
  cp -r "$GAME_FOLDER"/. "$work/game/"
}

# run_script SCRIPT [SECONDS]: runs the copy with the script and its shots in
# $work/shots; fails unless it exits with 0 (SECONDS, default 240, only
# bounds a game that hangs).
run_script() {
  mkdir -p "$work/shots"
  printf '%b' "$1" > "$work/script"
  (cd "$work/game" && timeout -k 5 "${2:-240}" ./dashlings --script "$work/script" --shots "$work/shots") > "$work/out" 2>&1
  local rc=$?
  [ "$rc" = 0 ] || { tail -n 40 "$work/out"; fail "exit code $rc"; }
}

# Menu, PRACTICE, half a lap's worth of driving with the engine sound, a shot.
RACE='answer no\nwait 1500\nshot menu\nmove 300 360\nwait 300\nclick\nwait 800\ntap enter\nwait 3500\ndown up\nwait 2500\nshot race\nup up\nwait 300\nquit\n'

case "$CASE" in
audio_missing)
  copy_game
  export SDL_AUDIODRIVER=no_such_audio_driver
  run_script "$RACE"
  grep -q "no sound" "$work/out" || fail "the game did not notice the missing device"
  [ -s "$work/shots/menu.png" ] && [ -s "$work/shots/race.png" ] || fail "frames missing"
  # The notice's red glyphs on the bottom line of the menu (y 552..568).
  red=$(convert "$work/shots/menu.png" -crop 780x17+10+552 +repage -fx 'r > 0.8 && g < 0.5 && b < 0.5' \
    -format '%[fx:int(mean*w*h+0.5)]' info:)
  [ "$red" -gt 300 ] || fail "no notice of the missing sound device in the menu ($red red pixels)"
  ;;
audio_vanishes)
  copy_game
  # The disk driver "plays" into a file; when the file cannot grow the device
  # is lost (after about a second of sound here).
  mkdir -p "$work/audio"
  if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=192k tmpfs "$work/audio" 2>/dev/null; then
    mounted+=("$work/audio")
    limit=""
  else
    limit=1 # no small filesystem: a file-size limit for the game alone instead
  fi
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio/device.raw"
  if [ -n "$limit" ]; then
    (trap '' XFSZ; ulimit -f 192; run_script "$RACE") || exit 1
  else
    run_script "$RACE"
  fi
  size=$(stat -c %s "$work/audio/device.raw")
  [ "$size" -ge 150000 ] || fail "the device never filled its file ($size bytes): it did not vanish"
  [ "$size" -le 196608 ] || fail "the device file grew past its limit ($size bytes)"
  [ -s "$work/shots/race.png" ] || fail "no race frame after the device vanished"
  ;;
data_partial)
  copy_game
  g="$work/game"
  rm -rf "$g/datobj"                                              # a whole folder gone
  for f in "$g"/dattex/*.zkt; do head -c 1000 "$f" > "$f.cut"; mv "$f.cut" "$f"; done  # cut short
  for f in "$g"/datcar/*.zkm; do head -c 4099 /dev/urandom > "$f"; done               # garbage
  for f in "$g"/datsfx/*.wav; do : > "$f"; done                                       # empty
  head -c 777 "$g/maps/test.Map" > "$g/maps/test.cut" 2>/dev/null; mv "$g/maps/test.cut" "$g/maps/test.Map"
  rm -f "$g"/datgui/*.zkt                                         # no menu pictures
  run_script "$RACE"
  run_script 'answer no\nwait 1500\nmove 300 475\nwait 300\nclick\nwait 1500\nshot editor\ncontrol 2\nwait 500\nshot editor_new\nwait 300\nquit\n'
  [ -s "$work/shots/race.png" ] && [ -s "$work/shots/editor.png" ] || fail "frames missing"
  ;;
data_fifo)
  copy_game
  g="$work/game"
  # Nobody ever writes into these: opening one for reading would wait for ever.
  for f in datsfx/motor.wav dattex/asphaltstrasse1.zkt datobj/mapobj1.zkm datcar/racer.zkm \
           editor/mapobj1.zkt editor/coltype1.zkt datgui/controls.ttf maps/test.Map; do
    rm -f "$g/$f"; mkfifo "$g/$f" || fail "cannot make a FIFO"
  done
  run_script "$RACE" 40
  run_script 'answer no\nwait 1500\nmove 300 475\nwait 300\nclick\nwait 1500\nshot editor\nwait 300\nquit\n' 40
  [ -s "$work/shots/race.png" ] && [ -s "$work/shots/editor.png" ] || fail "frames missing"
  [ -p "$g/maps/test.Map" ] || fail "the FIFO in place of the track was replaced"
  ;;
editor_read_only)
  copy_game
  g="$work/game"
  cp "$g/maps/test.Map" "$work/before.Map"
  if [ "$(id -u)" = 0 ]; then
    # Root writes through permissions: only a read-only mount stops it.
    if ! { mount --bind "$g" "$g" && mounted+=("$g") && mount -o remount,bind,ro "$g"; }; then
      # CI runs as root with mount rights: there a skip would hide the test.
      [ "${CI:-}" = true ] && fail "no read-only bind mount can be made under CI"
      echo "skipped: no read-only bind mount can be made here"
      exit 77
    fi
    touch "$g/probe" 2>/dev/null && fail "the folder is still writable"
  else
    chmod -R a-w "$g"
  fi
  # SAVE over the track and as a new file, LOAD of a file that does not exist
  # (it cannot be created; Enter answers Yes to dropping the unsaved SET),
  # then SAVE through the dialog on screen, cancelled with Escape.
  printf 'answer no\ndialog maps/test.Map\ndialog newtrack.map\ndialog maps/nothing.Map\nwait 1500\nmove 300 475\nwait 300\nclick\nwait 1500\ncontrol 6\nwait 200\ncontrol 1\nwait 300\ncontrol 1\nwait 300\ncontrol 0\nwait 300\ntap enter\nwait 300\nshot after_load\ncontrol 1\nwait 500\nshot after_dialog\nwait 300\nquit\n' > "$work/script"
  mkdir -p "$work/shots"
  GAME="$g/dashlings"
  start_game "$work/rc" --script "$work/script" --shots "$work/shots"
  win=$(wait_window_size Dashlings 800 600) || fail "no game window"
  # The shot before the last SAVE, then that SAVE's dialog over the editor.
  wait_output "$work/rc.out" "screenshot $work/shots/after_load.png" || { cat "$work/rc.out"; fail "no editor frame"; }
  # The dialog's blue title bar across the top of its centred panel.
  deadline=$((SECONDS + WAIT_SECONDS))
  until import -window "$win" "$work/now.png" 2>/dev/null && near "$(pixel "$work/now.png" 400 104)" "10 36 106"; do
    [ $SECONDS -lt $deadline ] || fail "the SAVE dialog did not appear"
    sleep 0.1
  done
  import -window root "$work/dialog.png" 2>/dev/null
  answer_box "$win" Escape
  rc=$(wait_exit "$work/rc") || { cat "$work/rc.out"; fail "the game did not end"; }
  [ "$rc" = 0 ] || { tail -n 40 "$work/rc.out"; fail "exit code $rc"; }
  cmp -s "$g/maps/test.Map" "$work/before.Map" || fail "the track changed on a read-only folder"
  [ -e "$g/newtrack.map" ] && fail "a new track appeared in a read-only folder"
  [ -s "$work/shots/after_load.png" ] && [ -s "$work/shots/after_dialog.png" ] || fail "frames missing"
  ;;
audio_server_silent)
  copy_game
  # A server on a Unix socket that accepts every connection, notes it, and
  # never sends a byte.
  cat > "$work/server.py" <<'PY'
import os, socket, sys
path, log = sys.argv[1], sys.argv[2]
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(path)
s.listen(16)
open(log + ".ready", "w").close()
held = []
while True:
    c, _ = s.accept()
    held.append(c)
    with open(log, "a") as f:
        f.write("connection\n")
PY
  python3 "$work/server.py" "$work/pulse.sock" "$work/connections" &
  server=$!
  for _ in $(seq 100); do [ -e "$work/connections.ready" ] && break; sleep 0.1; done
  [ -e "$work/connections.ready" ] || fail "the silent server did not start"
  export SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$work/pulse.sock"
  start=$SECONDS
  run_script "$RACE" 60
  kill $server 2>/dev/null
  echo "menu, race and quit took $((SECONDS - start)) s"
  attempts=$(grep -c connection "$work/connections" 2>/dev/null)
  # Start-up, the menu music and the race music each asked before.
  [ "$attempts" = 1 ] || fail "$attempts connections to the sound server (one expected)"
  grep -q "no sound" "$work/out" || fail "the game did not say it has no sound"
  [ -s "$work/shots/menu.png" ] && [ -s "$work/shots/race.png" ] || fail "frames missing"
  ;;
boost_everywhere)
  copy_game
  # Every cell's surface (the third of its ten fields) is a boost.
  python3 -c 'import struct, sys; sys.stdout.buffer.write(struct.pack("<10i", 0, 0, 5, 0, 0, 0, 0, 0, 0, 0) * (51 * 51))' \
    > "$work/game/maps/test.Map"
  run_script 'answer no\nwait 1500\nmove 300 360\nwait 300\nclick\nwait 800\ntap enter\nwait 3500\ndown up\nwait 1200\nup up\nwait 4000\neffect 5\nshot race\nquit\n' 60
  hz=$(sed -n 's/^effect 5 frequency \(-\{0,1\}[0-9]*\) .*/\1/p' "$work/out")
  [ -n "$hz" ] || { tail -n 20 "$work/out"; fail "no motor frequency printed"; }
  # The speed has overflowed by now: the pitch is the highest the mixer plays.
  [ "$hz" = 3072000 ] || fail "motor frequency $hz Hz"
  [ -s "$work/shots/race.png" ] || fail "no race frame"
  ;;
display_vanishes_in_menu | display_vanishes_in_race)
  copy_game
  # The X server of this test is own_display.sh's other child.
  server=$(ps --ppid $PPID -o pid=,comm= | awk '$2 == "Xvfb" { print $1 }')
  [ -n "$server" ] || fail "no virtual display of this test's own to end"
  if [ "$CASE" = display_vanishes_in_menu ]; then
    script='answer no\nwait 1000\nshot playing\n'
  else
    script='answer no\nwait 1500\nmove 300 360\nwait 300\nclick\nwait 800\ntap enter\nwait 3500\ndown up\nwait 500\nshot playing\n'
  fi
  printf '%b' "$script" > "$work/script"
  mkdir -p "$work/shots"
  GAME="$work/game/dashlings"
  start_game "$work/rc" --script "$work/script" --shots "$work/shots"
  for _ in $(seq 600); do
    [ -s "$work/shots/playing.png" ] || [ -s "$work/rc" ] || { sleep 0.1; continue; }
    break
  done
  [ -s "$work/shots/playing.png" ] || { cat "$work/rc.out"; fail "the game never showed its frame"; }
  kill "$server"
  rc=$(wait_exit "$work/rc" 60) || { cat "$work/rc.out"; fail "the game did not end without its display"; }
  cat "$work/rc.out"
  [ "$rc" = 1 ] || fail "exit code $rc without the display"
  grep -q "terminate called" "$work/rc.out" && fail "the game aborted"
  grep -q "the display .* went away" "$work/rc.out" || fail "no message about the lost display"
  ;;
*)
  fail "unknown case $CASE"
  ;;
esac
echo "ok: $CASE"
