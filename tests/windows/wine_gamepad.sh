#!/bin/bash
# The Windows game's gamepad under wine, through a stand-in xinput1_4.dll
# (stand_in_xinput.c, built by the test's build) that reports scripted pad
# states. On a track of road only, in a race:
#   0 s .. 2.5 s    the pad plugged in, at rest: the car stands
#   2.5 s .. 5.5 s  its stick and trigger inside the game's dead zones: the
#                   car still stands (the motor idles)
#   5.5 s .. 8.5 s  the right trigger full: the car speeds up
#   8.5 s .. 10 s   the pad pulled out: the car slows down
#   10 s ..         plugged in again, the trigger full: it speeds up again
# (the pad's clock starts at the game's first reading, a little after the
# game's script starts)
# The motor's pitch follows the car's speed ("effect 5" prints it). The game
# must also start and race with no XInput at all (every XInput DLL disabled).
#   bash tests/windows/wine_gamepad.sh GAME_FOLDER STAND_IN_DLL
# Run by ctest on its own display (tests/own_display.sh). Exits 77 (skipped)
# when wine is not installed, or fails under CI=true.
set -u
game="$1"
stand_in="$2"
if ! command -v wine > /dev/null; then
  [ "${CI:-}" = true ] && { echo "FAIL: wine not found under CI"; exit 1; }
  echo "wine not found: skipped"
  exit 77
fi
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
cleanup() {
  wineserver -k < /dev/null > /dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
[ -n "${KEEP_OUT:-}" ] && trap 'cp "$work/out" "$KEEP_OUT"; cleanup' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
wineserver -p < /dev/null > /dev/null 2>&1
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i < /dev/null > /dev/null 2>&1

cp -r "$game" "$work/game"
rm -f "$work/game"/maps/*.best
python3 - "$work/game/maps/test.Map" <<'PY'
import struct, sys
with open(sys.argv[1], "wb") as f:
    for _ in range(51 * 51):
        f.write(struct.pack("<10i", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0))
PY
# The race starts at once (--track) and the car waits through the countdown;
# the pad's clock runs from the game's first reading.
printf '%s\n' 'wait 4500' 'say idle' 'effect 5' \
  'wait 2800' 'say dead' 'effect 5' 'wait 3000' 'say throttle' 'effect 5' 'wait 1600' 'say pulled' 'effect 5' \
  'wait 2200' 'say again' 'effect 5' 'quit' > "$work/script"
# MS CONNECTED LX LY LT RT BUTTONS; 8000 and 40 lie inside the dead zones.
printf '%s\n' '0 1 0 0 0 0 0' '5200 1 8000 -8000 40 40 0' '7600 1 0 0 0 255 0' '10600 0 0 0 0 0 0' \
  '12100 1 0 0 0 255 0' > "$work/pad"

cd "$work/game"
cp "$stand_in" xinput1_4.dll
DASHLINGS_PAD_SCRIPT="$(winepath -w "$work/pad")" WINEDLLOVERRIDES="xinput1_4=n;mscoree,mshtml=" \
  timeout 120 wine ./dashlings.exe --windowed --track maps/test.Map --script "$(winepath -w "$work/script")" \
  < /dev/null > "$work/out" 2>&1
rc=$?
[ "$rc" -eq 0 ] || { grep -v ALSA "$work/out" | tail; fail "the game ended with code $rc"; }
grep -q "stand-in pad: line 5" "$work/out" || { grep -v ALSA "$work/out" | tail; fail "the game did not read the stand-in pad"; }
pitch() { tr -d '\r' < "$work/out" | grep -A1 "^$1\$" | sed -n 's/^effect 5 frequency \([0-9]*\).*/\1/p' | head -1; }
idle=$(pitch idle) dead=$(pitch dead) throttle=$(pitch throttle) pulled=$(pitch pulled) again=$(pitch again)
echo "motor pitch: idle $idle, dead zone $dead, throttle $throttle, pulled out $pulled, plugged again $again"
[ -n "$idle" ] && [ -n "$again" ] || { grep -v ALSA "$work/out" | tail; fail "no motor pitch printed"; }
[ "$dead" -eq "$idle" ] || fail "a stick and trigger inside the dead zones moved the car"
[ "$throttle" -gt "$dead" ] || fail "the pad's trigger did not speed the car up"
[ "$pulled" -lt "$throttle" ] || fail "the car sped on after the pad was pulled out"
[ "$again" -gt "$pulled" ] || fail "the pad plugged in again did not drive"
echo "ok: the stand-in pad drives, inside the dead zones it does not, and it may be pulled out and plugged in"

rm xinput1_4.dll
printf '%s\n' 'wait 1500' 'move 300 360' 'wait 300' 'click' 'wait 1500' 'say racing' 'quit' > "$work/script"
WINEDLLOVERRIDES="xinput1_4,xinput1_3,xinput9_1_0=d;mscoree,mshtml=" \
  timeout 120 wine ./dashlings.exe --windowed --script "$(winepath -w "$work/script")" < /dev/null > "$work/out" 2>&1
rc=$?
[ "$rc" -eq 0 ] && tr -d '\r' < "$work/out" | grep -q "^racing$" || { grep -v ALSA "$work/out" | tail; fail "without XInput the game did not race (code $rc)"; }
echo "ok: without any XInput DLL the game starts and races"
