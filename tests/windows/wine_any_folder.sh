#!/bin/bash
# The Windows game under wine in folders outside any ANSI code page: the game
# in "Gra łódź 車", started from another folder, by a user "Łucja 車" (so
# the profile folder is named so too). It must find its data (the menu is
# drawn), write its log to %LOCALAPPDATA%\Dashlings\dashlings.log under that
# profile, and the editor must load a track named "łódź.map" and save one
# named "zapisż.map", both through the editor's file dialogs; its screenshot
# goes to a --shots folder "zrzuty ż 車". The command line's own UTF-8: the
# folders are named on it.
#   bash tests/windows/wine_any_folder.sh GAME_FOLDER
# Run by ctest on its own display (tests/own_display.sh). Exits 77 (skipped)
# when wine is not installed, or fails under CI=true.
set -u
game="$1"
if ! command -v wine > /dev/null; then
  [ "${CI:-}" = true ] && { echo "FAIL: wine not found under CI"; exit 1; }
  echo "wine not found: skipped"
  exit 77
fi
work=$(mktemp -d)
# A prefix of the test's own, made for this user: wine names the profile
# folder after USER.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" USER="Łucja 車"
cleanup() {
  wineserver -k < /dev/null > /dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
wineserver -p < /dev/null > /dev/null 2>&1
wineboot -i < /dev/null > /dev/null 2>&1

folder="$work/Gra łódź 車"
cp -r "$game" "$folder"
# łódź.map: a track of empty cells, unlike the standard track the editor opens.
head -c 104040 /dev/zero > "$folder/maps/łódź.map"
shots="$work/zrzuty ż 車"
mkdir -p "$work/elsewhere"
# LOAD is the editor's control 0, SAVE its control 1.
printf '%s\n' 'dialog maps/łódź.map' 'dialog maps/zapisż.map' 'wait 1500' 'shot menu' 'move 300 475' 'wait 300' \
  'click' 'wait 1500' 'control 0' 'wait 500' 'control 1' 'wait 500' 'quit' > "$folder/łódź.script"
cd "$work/elsewhere"
timeout 120 wine "$(winepath -w "$folder")\\dashlings.exe" --windowed --script "$(winepath -w "$folder/łódź.script")" \
  --shots "$(winepath -w "$shots")" < /dev/null > "$work/out" 2>&1
rc=$?
[ "$rc" -eq 0 ] || { tail -n 20 "$work/out"; fail "the game ended with code $rc"; }
grep "dashlings: cannot" "$work/out" && fail "the game could not read its files in \"Gra łódź 車\""
[ -f "$shots/menu.png" ] || { tail -n 20 "$work/out"; fail "no menu screenshot in \"zrzuty ż 車\""; }
# EDITOR's orange tab: the menu was drawn with its textures.
colour=$(convert "$shots/menu.png" -depth 8 -format "%[fx:int(255*p{437,477}.r)],%[fx:int(255*p{437,477}.g)],%[fx:int(255*p{437,477}.b)]" info:)
[ "$colour" = "222,148,35" ] || fail "the menu was not drawn from the game's data (EDITOR's tab is $colour)"
echo "ok: started from another folder, the game in \"Gra łódź 車\" found its data"

cmp -s "$folder/maps/zapisż.map" "$folder/maps/łódź.map" ||
  fail "the editor did not load łódź.map and save it as zapisż.map"
echo "ok: the editor loaded łódź.map and saved zapisż.map"

log="$WINEPREFIX/drive_c/users/$USER/AppData/Local/Dashlings/dashlings.log"
[ -f "$log" ] || fail "no log in the profile folder of \"$USER\""
# The log holds the same lines as the game prints on both of its streams.
# (Windows ends them with CR LF.)
grep "^dashlings: " "$work/out" | tr -d '\r' | sort > "$work/printed"
grep "^dashlings: " "$log" | tr -d '\r' | sort > "$work/logged"
cmp -s "$work/printed" "$work/logged" || { diff "$work/printed" "$work/logged"; fail "the log's lines are not the printed ones"; }
echo "ok: the log in \"$USER\"'s profile holds the $(wc -l < "$work/logged") printed lines"
