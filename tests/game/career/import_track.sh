#!/bin/bash
# dashlings --import FILE [--force] without a display: a track (and its
# author lap) copied into the player's maps folder; one of the same name
# there replaced only with --force; no track, no file: exit code 1 and why.
# Usage: import_track.sh GAME_FOLDER
set -u
GAME_FOLDER="$(cd "$1" && pwd)"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$GAME_FOLDER" "$work/game"
import() { (cd "$work" && env -u DISPLAY "$work/game/dashlings" --import "$@") > "$work/out" 2>&1; }

cp "$work/game/career/05-ice-bend.map" "$work/shared.map"
cp "$work/game/career/05-ice-bend.map.author" "$work/shared.map.author"
import shared.map || { cat "$work/out"; fail "the import failed"; }
cmp -s "$work/shared.map" "$work/game/maps/shared.map" || fail "the track was not copied"
cmp -s "$work/shared.map.author" "$work/game/maps/shared.map.author" || fail "its author lap was not copied"

cp "$work/game/career/06-zigzag.map" "$work/shared.map"
import shared.map && fail "a track of the same name was replaced without --force"
grep -q "is there already; --force replaces it" "$work/out" || { cat "$work/out"; fail "no reason given"; }
cmp -s "$work/game/career/05-ice-bend.map" "$work/game/maps/shared.map" || fail "the track there was changed"
import shared.map --force || { cat "$work/out"; fail "--force did not replace it"; }
cmp -s "$work/shared.map" "$work/game/maps/shared.map" || fail "--force copied something else"

echo "not a track" > "$work/notes.txt"
import notes.txt && fail "a file that is no .map was imported"
grep -q "is not a track" "$work/out" || fail "no reason for the refusal"
import missing.map && fail "a missing file was imported"
grep -q "cannot read" "$work/out" || fail "no reason for the missing file"
[ ! -e "$work/game/maps/missing.map" ] || fail "a missing file left a track behind"
echo ok
