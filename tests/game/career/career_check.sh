#!/bin/bash
# dashlings --career-check without a display: a line per career track, each
# author lap replayed to its author time, exit code 0; an author lap with one
# input changed (its checksum made good again) is found out, exit code 1.
# Usage: career_check.sh GAME_FOLDER
set -u
GAME_FOLDER="$(cd "$1" && pwd)"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$GAME_FOLDER/dashlings" --career-check 2>&1)
rc=$?
echo "$out"
[ "$rc" = 0 ] || fail "exit code $rc"
[ "$(echo "$out" | grep -c 'author lap: same$')" = 12 ] || fail "not twelve tracks replayed to their author time"
echo "$out" | grep -q '^FIRST LOOP *laps 3  author [0-9.]*  gold [0-9.]*  silver [0-9.]*  bronze [0-9.]*  author lap: same$' ||
  fail "no line for the first track"

cp -r "$GAME_FOLDER" "$work/game"
python3 - "$work/game/career/05-ice-bend.map.author" <<'PY'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[96 + 200] ^= 4  # one step steers left the other way
h = 2166136261
for b in data[:-4]:
    h = ((h ^ b) * 16777619) & 0xffffffff
data[-4:] = struct.pack("<I", h)
open(path, "wb").write(data)
PY
out=$(env -u DISPLAY "$work/game/dashlings" --career-check 2>&1)
rc=$?
echo "$out"
[ "$rc" = 1 ] || fail "a changed author lap gave exit code $rc"
echo "$out" | grep -q '^ICE BEND .*author lap: DIFFERENT' || fail "the changed author lap was not named"
[ "$(echo "$out" | grep -c 'author lap: same$')" = 11 ] || fail "the other tracks did not replay"
echo ok
