#!/bin/bash
# The Windows game under wine with bad input, as the Linux game's fault tests
# check it, each case on a fresh copy of the game folder and without any
# sound server (wine finds no sound device):
#   audio_missing     no sound device: the game says so, then plays the menu
#                     and a race silently and ends with code 0
#   data_missing      the object and sound folders removed: the game starts,
#                     races and edits (missing data is drawn as nothing)
#   editor_read_only  SAVE over a track whose file is read-only: refused,
#                     the track kept byte for byte, no temporary left
#   settings_appdata  the options screen keeps its settings in
#                     %APPDATA%\Dashlings\settings.ini; the next start reads
#                     them and names a line it cannot use
#   save_fails        SAVE into a maps folder on a read-only mount: refused,
#                     the track kept, no temporary left (root only: a skip
#                     elsewhere, a failure under CI)
# What the editor says for each refused save, and the file service's own
# refusals, are checked by the unit tests under wine (editor_rules_test,
# track_test). A SAVE into the game folder after each refused one shows that
# the SAVE was made. Every case runs the game with a script (--script) to its
# "quit", bounded by a timeout only against a hang.
#   bash tests/windows/wine_faults.sh GAME_FOLDER [CASE...]
# Run by ctest on its own display (tests/own_display.sh) with a wine prefix
# of its own; it stops only what it started. Exits 77 (skipped) when wine is
# not installed.
set -u
game="$(cd "$1" && pwd)"
shift
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(audio_missing data_missing editor_read_only settings_appdata save_fails)
if ! command -v wine > /dev/null; then
  [ "${CI:-}" = true ] && { echo "FAIL: wine not found under CI"; exit 1; }
  echo "wine not found: skipped"
  exit 77
fi
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No sound server: the socket named here never exists.
export PULSE_SERVER="unix:$work/no-sound-server"
mounted=()
cleanup() {
  for m in "${mounted[@]}"; do umount -l "$m" 2> /dev/null; done
  wineserver -k < /dev/null > /dev/null 2>&1
  chmod -R u+w "$work" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Inside a subshell, fail ends the test's own shell too.
trap 'exit 1' USR1
fail() {
  echo "FAIL: $case: $*"
  [ "$BASHPID" = "$$" ] || kill -USR1 $$
  exit 1
}

# wine's services keep every stream they inherit open: start them with none.
mkdir -p "$WINEPREFIX"
wineserver -p < /dev/null > /dev/null 2>&1
wineboot -i < /dev/null > /dev/null 2>&1

# Menu, PRACTICE, a second and a half of driving, a shot of each.
RACE='answer no\nwait 1500\nshot menu\nmove 300 360\nwait 300\nclick\nwait 800\ntap enter\nwait 3500\ndown up\nwait 1500\nshot race\nup up\nwait 300\nquit\n'
# The editor opened from the menu, NEW (control 2: a grid unlike the file),
# SAVE (control 1) as maps/test.Map, then as copy.Map in the game folder
# (which shows that the SAVEs were made).
EDIT_SAVE='answer no\ndialog maps/test.Map\ndialog copy.Map\nwait 1500\nmove 300 475\nwait 300\nclick\nwait 1500\nshot editor\ncontrol 2\nwait 300\ncontrol 1\nwait 500\nshot saved\ncontrol 1\nwait 500\nwait 300\nquit\n'

# A fresh copy of the game folder in $work/game.
copy_game() {
  rm -rf "$work/game" "$work/shots"
  cp -r "$game" "$work/game"
  mkdir -p "$work/shots"
}

# run_script SCRIPT: runs the copy with the script; fails unless it ends with
# code 0 (the timeout only bounds a game that hangs).
run_script() {
  printf '%b' "$1" > "$work/script"
  (cd "$work/game" && timeout -k 5 240 wine ./dashlings.exe --script "$(winepath -w "$work/script")" \
    --shots "$(winepath -w "$work/shots")" < /dev/null > "$work/out" 2>&1)
  rc=$?
  [ "$rc" = 0 ] || { tail -n 40 "$work/out"; fail "exit code $rc"; }
}

have_shots() {
  for name in "$@"; do
    [ -s "$work/shots/$name.png" ] || { grep -v '^ALSA lib' "$work/out" | tail -n 20; ls "$work/shots"; fail "no $name frame"; }
  done
}

# The maps folder holds the standard track as it was and nothing new, and
# the second SAVE wrote NEW's grid as copy.Map.
track_kept() {
  [ "$(stat -c %s "$work/game/copy.Map" 2> /dev/null)" = 104040 ] || fail "the SAVE as copy.Map wrote no track"
  cmp -s "$work/game/copy.Map" "$game/maps/test.Map" && fail "NEW did not change the grid"
  cmp -s "$work/game/maps/test.Map" "$game/maps/test.Map" || fail "the track changed"
  extra=$(comm -13 <(ls -A "$game/maps") <(ls -A "$work/game/maps"))
  [ -z "$extra" ] || fail "left in maps/: $extra"
}

for case in "${cases[@]}"; do
  case "$case" in
  audio_missing)
    copy_game
    run_script "$RACE"
    grep -q "no sound device" "$work/out" || { cat "$work/out"; fail "the game did not say it has no sound"; }
    have_shots menu race
    ;;
  data_missing)
    copy_game
    rm -rf "$work/game/datobj" "$work/game/datsfx"
    run_script "$RACE"
    have_shots menu race
    run_script 'answer no\nwait 1500\nmove 300 475\nwait 300\nclick\nwait 1500\nframes\nshot editor\nwait 300\nsay quitting\nquit\n'
    have_shots editor
    ;;
  settings_appdata)
    copy_game
    # The music one level down on the options screen, opened with O.
    run_script 'answer no\nuntil menu\nwait 300\ntap o\nuntil options\nwait 300\ntap left\nwait 300\nshot options\nquit\n'
    have_shots options
    ini=$(find "$WINEPREFIX/drive_c/users" -path '*/Dashlings/settings.ini' | head -1)
    [ -n "$ini" ] || { find "$WINEPREFIX/drive_c/users" -name '*.ini'; fail "no Dashlings\\settings.ini under APPDATA"; }
    case "$ini" in */AppData/Roaming/Dashlings/settings.ini | */Application\ Data/Dashlings/settings.ini) ;;
      *) fail "the settings went to $ini" ;; esac
    grep -qx 'music_volume = 9' "$ini" || { cat "$ini"; fail "the music volume is not kept"; }
    printf 'warp_speed = 9\r\n' >> "$ini"
    cp "$ini" "$work/ini_before"
    run_script 'answer no\nuntil menu\nwait 300\nquit\n'
    grep -q 'settings.ini line 3 (warp_speed = 9): no such setting: left out' "$work/out" ||
      { cat "$work/out"; fail "the unknown line is not named"; }
    cmp -s "$ini" "$work/ini_before" || fail "a run that changed nothing rewrote the settings"
    ;;
  editor_read_only)
    copy_game
    chmod a-w "$work/game/maps/test.Map"
    run_script "$EDIT_SAVE"
    have_shots editor saved
    track_kept
    ;;
  save_fails)
    copy_game
    maps="$work/game/maps"
    if ! { [ "$(id -u)" = 0 ] && mount --bind "$maps" "$maps" && mounted+=("$maps") &&
           mount -o remount,bind,ro "$maps"; }; then
      [ "${CI:-}" = true ] && fail "no read-only bind mount can be made under CI"
      echo "skipped: $case (no read-only bind mount can be made here)"
      continue
    fi
    touch "$maps/probe" 2> /dev/null && fail "the maps folder is still writable"
    run_script "$EDIT_SAVE"
    have_shots editor saved
    track_kept
    umount "$maps" && mounted=()
    ;;
  *)
    fail "unknown case"
    ;;
  esac
  echo "ok: $case"
done
exit 0
