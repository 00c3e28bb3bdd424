#!/bin/bash
# The installed game: `cmake --install` into a fresh prefix, then the game
# started from there with a fresh HOME and XDG_DATA_HOME, as a player who
# installed it would. It must find its data from its own place (the pictures
# are the picture set's, pixel for pixel), keep every file it writes in the
# player's folder and nowhere else (the install stays as installed), and copy
# the standard track there once, never over the player's own. The demo plays
# in a scratch copy and leaves the player's folder as it was; a user without
# any home folder plays on and nothing is written.
# Usage: installed_game.sh BUILD_DIR CASE    (CASE: layout, demo, no_home)
set -u
BUILD="$1"; CASE="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
work=$(mktemp -d)
trap 'stop_games; rm -rf "$work"' EXIT

prefix="$work/prefix"
cmake --install "$BUILD" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
GAME="$prefix/games/dashlings"
data="$prefix/share/games/dashlings"
mkdir -p "$work/home" "$work/xdg"
export HOME="$work/home" XDG_DATA_HOME="$work/xdg"
player="$work/xdg/dashlings"

# Every file of the install with its checksum: compared after the runs.
install_sums() { (cd "$prefix" && find . -type f -print0 | sort -z | xargs -0 md5sum; find . | sort); }
install_sums > "$work/install.before"

# The files the runs wrote: none may lie outside the player's folder.
check_only_player_files() {
  install_sums > "$work/install.after"
  diff "$work/install.before" "$work/install.after" > /dev/null || {
    diff "$work/install.before" "$work/install.after" | head; fail "the game changed its installed files"; }
  local stray
  # (Mesa may keep its shader cache in the home folder: that is Mesa's.)
  stray=$(find "$work/home" "$work/xdg" -type f ! -path "$player/*" ! -path "$HOME/.cache/mesa_shader_cache/*" | head -5)
  [ -z "$stray" ] || fail "files written outside $player: $stray"
}

# A start that answers the question and quits at once, from an unrelated
# working directory.
start_and_quit() {
  printf 'answer no\nwait 300\nquit\n' > "$work/quit"
  (cd / && timeout 120 "$GAME" --script "$work/quit") > "$work/quit.out" 2>&1 ||
    { cat "$work/quit.out"; fail "the installed game did not start and quit"; }
}

case "$CASE" in
layout)
  # Where Debian puts a game: the executables in games/, the data in
  # share/games/dashlings, the menu entry and the icons for the desktop.
  for f in games/dashlings games/dashlings-xmrender; do [ -x "$prefix/$f" ] || fail "$f is not installed"; done
  for d in dattex datobj datcar datgui datsfx editor maps; do [ -d "$data/$d" ] || fail "no data folder $d"; done
  cmp -s "$data/maps/test.Map" "$BUILD/gen/test.Map.generated" || fail "the installed standard track is not the generated one"
  [ -s "$data/datgui/controls.ttf" ] || fail "the controls font is not installed"
  desktop="$prefix/share/applications/dashlings.desktop"
  for line in '[Desktop Entry]' 'Type=Application' 'Name=Dashlings' 'Exec=dashlings' 'Icon=dashlings' 'Terminal=false'; do
    grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
  done
  grep -q '^Categories=.*Game;' "$desktop" || fail "the desktop entry is not in the Game category"
  for size in 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/dashlings.png"
    [ "$(identify -format '%wx%h %[channels]' "$icon" 2>/dev/null)" = "${size}x${size} srgba" ] ||
      fail "icon $icon is not a ${size}x${size} picture with alpha: $(identify "$icon" 2>&1)"
    # Transparent round the rounded corners, opaque in the middle.
    a=$(convert "$icon" -format "%[fx:int(255*p{0,0}.a)] %[fx:int(255*p{$((size / 2)),$((size / 2))}.a)]" info:)
    [ "$a" = "0 255" ] || fail "icon $size: corner and middle alpha are $a"
  done
  "$prefix/games/dashlings-xmrender" 2>&1 | grep -qi usage || fail "dashlings-xmrender does not start"

  # The picture set, drawn by the installed game into the player's folder
  # (no --shots), pixel for pixel as the portable build draws it.
  (cd / && timeout 240 "$GAME" --pictures) > "$work/pictures.out" 2>&1 ||
    { cat "$work/pictures.out"; fail "the installed picture set failed"; }
  shots="$player/screenshots"
  [ -s "$shots/menu.png" ] || { cat "$work/pictures.out"; fail "no pictures in $shots"; }
  (cd "$shots" && for f in *.png; do printf '%s %s\n' "${f%.png}" "$(identify -format '%#' "$f")"; done) > "$work/actual.txt"
  diff "$here/../pictures/expected.txt" "$work/actual.txt" > "$work/diff.txt" ||
    { head "$work/diff.txt"; fail "the installed game draws other pictures than the picture set"; }
  cmp -s "$player/maps/test.Map" "$data/maps/test.Map" || fail "the standard track was not copied to $player/maps"
  check_only_player_files

  # The player's own track is never overwritten by the next start.
  printf 'my own track' > "$player/maps/test.Map"
  start_and_quit
  [ "$(cat "$player/maps/test.Map")" = "my own track" ] || fail "a start overwrote the player's track"
  rm "$player/maps/test.Map"

  # SAVE in the editor: a name relative to the player's folder lands there.
  printf 'answer no\ndialog maps/mine.map\nwait 1500\nmove 300 475\nwait 300\nclick\nwait 1500\ncontrol 6\nwait 200\ncontrol 1\nwait 500\nshot saved\nwait 300\nquit\n' > "$work/save"
  (cd / && timeout 240 "$GAME" --script "$work/save") > "$work/save.out" 2>&1 || { cat "$work/save.out"; fail "the editor run failed"; }
  [ "$(stat -c %s "$player/maps/mine.map" 2>/dev/null)" = 104040 ] || { cat "$work/save.out"; fail "SAVE did not write $player/maps/mine.map"; }
  cmp -s "$player/maps/test.Map" "$data/maps/test.Map" || fail "the removed standard track was not copied again"
  [ -s "$player/screenshots/saved.png" ] || fail "the script's shot is not in $player/screenshots"
  check_only_player_files

  # Without XDG_DATA_HOME the player's folder is ~/.local/share/dashlings.
  unset XDG_DATA_HOME
  player="$HOME/.local/share/dashlings"
  start_and_quit
  cmp -s "$player/maps/test.Map" "$data/maps/test.Map" || fail "no standard track in $player without XDG_DATA_HOME"
  player="$work/xdg/dashlings"
  stray=$(find "$work/home" "$work/xdg" -type f ! -path "$player/*" ! -path "$HOME/.local/share/dashlings/*" \
    ! -path "$HOME/.cache/mesa_shader_cache/*" | head -5)
  [ -z "$stray" ] || fail "files written outside the player's folders: $stray"
  ;;
demo)
  # The demo drives its two laps in a scratch copy: a new player's folder is
  # not even made, no temporary folder stays behind, no picture is saved.
  mkdir "$work/tmp"
  export TMPDIR="$work/tmp"
  (cd / && timeout 600 "$GAME" --demo) > "$work/demo.out" 2>&1 || { tail "$work/demo.out"; fail "the installed demo failed"; }
  grep -q '^demo: lap 2 completed' "$work/demo.out" || { tail "$work/demo.out"; fail "the demo did not drive its laps"; }
  [ ! -e "$player" ] || fail "the demo wrote into the player's folder: $(find "$player" | head -5)"
  [ -z "$(ls -A "$work/tmp")" ] || fail "the demo left $(ls "$work/tmp") in the temporary folder"
  grep -q '^demo screenshots' "$work/demo.out" && fail "the demo saved pictures without --shots"
  # A player with files of their own: the demo with --shots into a folder it
  # makes; the player's folder stays byte for byte as it was.
  start_and_quit
  printf 'my record' > "$player/maps/test.Map.best"
  player_sums() { (cd "$player" && find . -print0 | sort -z | xargs -0 ls -ld --time-style=+%s%N; find . -type f -print0 | sort -z | xargs -0 md5sum); }
  player_sums > "$work/player.before"
  (cd / && timeout 600 "$GAME" --demo --shots "$work/shots/new") > "$work/demo.out" 2>&1 ||
    { tail "$work/demo.out"; fail "the installed demo with --shots failed"; }
  folder=$(sed -n 's/^demo screenshots: //p' "$work/demo.out")
  [ "$folder" = "$work/shots/new" ] || fail "the demo's screenshots went to '$folder'"
  [ "$(ls "$folder"/*.png | wc -l)" -ge 10 ] || fail "the demo saved few screenshots in $folder"
  player_sums | diff "$work/player.before" - || fail "the demo changed the player's folder"
  [ -z "$(ls -A "$work/tmp")" ] || fail "the demo left $(ls "$work/tmp") in the temporary folder"
  check_only_player_files
  ;;
no_home)
  # A user with no password entry and no HOME, started from a folder anyone
  # may write: the game says so once, plays, and writes nothing anywhere.
  if [ "$(id -u)" != 0 ]; then
    [ "${CI:-}" = true ] && fail "CI runs as root: no user without a password entry to be here"
    echo "skipped: only root can run the game as a user without a password entry"
    exit 77
  fi
  uid=54321
  while getent passwd "$uid" > /dev/null; do uid=$((uid + 1)); done
  chmod 755 "$work"
  mkdir -m 777 "$work/cwd"
  printf 'answer no\nwait 500\nmove 300 360\nwait 300\nclick\nwait 1000\ntap f12\nwait 500\nsay raced\nquit\n' > "$work/script"
  chmod 644 "$work/script"
  (cd "$work/cwd" && setpriv --reuid="$uid" --regid="$uid" --clear-groups \
    env -u HOME -u XDG_DATA_HOME timeout 120 "$GAME" --script "$work/script") > "$work/out" 2>&1
  rc=$?
  [ "$rc" = 0 ] || { cat "$work/out"; fail "exit code $rc without a home folder"; }
  grep -qx raced "$work/out" || { cat "$work/out"; fail "the game did not play without a home folder"; }
  [ "$(grep -c 'no home folder' "$work/out")" = 1 ] || { cat "$work/out"; fail "the missing home folder was not said once"; }
  [ -z "$(ls -A "$work/cwd")" ] || fail "files written into the working folder: $(find "$work/cwd" | head -5)"
  install_sums > "$work/install.after"
  diff -q "$work/install.before" "$work/install.after" > /dev/null || fail "the game changed its installed files"
  ;;
*) fail "unknown case $CASE" ;;
esac
echo "ok $CASE"
