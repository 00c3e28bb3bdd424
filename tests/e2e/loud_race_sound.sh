#!/bin/bash
# The game's sound as the player hears it, recorded through SDL's disk audio
# driver: a race at top speed over a track of boosts, ice, rough ground and
# barriers (the motor at its highest pitch, hits, skids and rough-ground
# rumble every step, over the race music) has no sample at full scale.
# Usage: loud_race_sound.sh GAME_FOLDER
set -u
GAME_FOLDER="$(cd "$1" && pwd)"
GAME=dashlings
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'stop_games; rm -rf "$work"' EXIT

mkdir -p "$work/game" "$work/shots"
cp -r "$GAME_FOLDER"/. "$work/game/"
# Every cell's surface (the third of its ten fields) from a mix of boosts,
# ice, rough ground, barriers and road, so that every few steps meet another.
python3 - "$work/game/maps/test.Map" <<'PY'
import struct, sys
pattern = [5, 4, 2, 1, 5, 0, 4, 2]
with open(sys.argv[1], "wb") as f:
    for y in range(51):
        for x in range(51):
            f.write(struct.pack("<10i", 0, 0, pattern[(3 * x + 5 * y) % len(pattern)], 0, 0, 0, 0, 0, 0, 0))
PY
printf '%s\n' 'answer no' 'wait 1500' 'move 300 360' 'wait 300' 'click' 'wait 800' 'tap enter' 'wait 3500' 'down up' \
  'wait 1500' 'down left' 'wait 1000' 'up left' 'down right' 'wait 1500' 'up right' 'wait 1500' \
  'down lctrl' 'wait 1000' 'up lctrl' 'wait 1500' 'effect 5' 'quit' > "$work/script"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
(cd "$work/game" && timeout -k 5 240 ./dashlings --script "$work/script" --shots "$work/shots") > "$work/out" 2>&1
rc=$?
[ "$rc" = 0 ] || { tail -n 40 "$work/out"; fail "exit code $rc"; }
grep -q '^effect 5 .*playing 1' "$work/out" || { tail -n 20 "$work/out"; fail "the motor was not playing"; }

# 48 kHz stereo signed 16-bit samples: how many at full scale, and the peak.
python3 - "$work/sound.raw" > "$work/counts" <<'PY'
import array, sys
a = array.array("h")
with open(sys.argv[1], "rb") as f:
    a.frombytes(f.read())
print(len(a), sum(1 for v in a if v >= 32767 or v <= -32768), max((abs(v) for v in a), default=0))
PY
read -r samples clipped peak < "$work/counts"
echo "recorded $((samples / 96000)) s: peak $peak, $clipped samples at full scale"
sox -t raw -r 48000 -e signed -b 16 -c 2 "$work/sound.raw" -n stat 2>&1 | grep -E 'Maximum amplitude|Minimum amplitude|RMS +amplitude' || true
[ "$samples" -ge $((96000 * 8)) ] || fail "only $samples samples recorded"
[ "$peak" -gt 16000 ] || fail "the race was hardly heard (peak $peak)"
[ "$clipped" = 0 ] || fail "$clipped samples at full scale"
echo "ok"
