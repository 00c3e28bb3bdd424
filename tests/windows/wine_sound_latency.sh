#!/bin/bash
# How late the sound is: from the frame that shows the car's first hit on a
# barrier to the first sample of its bang reaching the sound device, by the
# game's own timestamps (DASHLINGS_SOUND_TRACE), for the Windows game under
# wine and the Linux game, both on the same PulseAudio server (one null sink)
# of the test's own. Prints the two figures side by side and fails when the
# Windows one is more than 60 ms later, or when the Windows sound ran dry.
#   bash tests/windows/wine_sound_latency.sh GAME_FOLDER LINUX_GAME_FOLDER
# Run by ctest on its own display (tests/own_display.sh). Exits 77 (skipped)
# without wine or without the Linux game, or fails under CI=true.
set -u
game="$1"
linux_game="${2:-}"
missing=""
command -v wine > /dev/null || missing="wine"
[ -x "$linux_game/dashlings" ] || missing="the Linux game"
if [ -n "$missing" ]; then
  [ "${CI:-}" = true ] && { echo "FAIL: no $missing under CI"; exit 1; }
  echo "no $missing: skipped"
  exit 77
fi
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
pulse=""
cleanup() {
  wineserver -k < /dev/null > /dev/null 2>&1
  [ -n "$pulse" ] && kill "$pulse" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

mkdir -p "$work/pulse"
HOME="$work/pulse" PULSE_RUNTIME_PATH="$work/pulse" PULSE_STATE_PATH="$work/pulse" \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --log-target=stderr \
  -L "module-null-sink sink_name=dash rate=48000" \
  -L "module-native-protocol-unix socket=$work/pulse/socket auth-anonymous=1" \
  < /dev/null > "$work/pulse/log" 2>&1 &
pulse=$!
export PULSE_SERVER="unix:$work/pulse/socket"
for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
pactl info > /dev/null 2>&1 || { cat "$work/pulse/log"; fail "the PulseAudio server did not start"; }
wineserver -p < /dev/null > /dev/null 2>&1
wineboot -i < /dev/null > /dev/null 2>&1

# A track of barriers only: the car meets one on its first step.
barriers() {
  python3 - "$1/maps/test.Map" <<'PY'
import struct, sys
with open(sys.argv[1], "wb") as f:
    for _ in range(51 * 51):
        f.write(struct.pack("<10i", 0, 0, 2, 0, 0, 0, 0, 0, 0, 0))
PY
  rm -f "$1"/maps/*.best
}
cp -r "$game" "$work/windows"
cp -r "$linux_game" "$work/linux"
barriers "$work/windows"
barriers "$work/linux"
# PRACTICE, the first track of the list, Up held through the countdown: the
# car meets a barrier on its first step after GO.
printf '%s\n' 'answer no' 'wait 1500' 'move 300 360' 'wait 300' 'click' 'until tracks' 'wait 300' 'tap enter' \
  'until race' 'down up' 'wait 5000' 'quit' \
  > "$work/script"

# The milliseconds from the bang's frame to its first sample at the device,
# from the trace in file $1 (effect 3 is the hit).
latency() {
  python3 - "$1" <<'PY'
import re, sys
text = open(sys.argv[1], errors="replace").read()
shown = re.search(r"sound trace: effect 3 shown at (\d+) ms", text)
heard = re.search(r"sound trace: effect 3 reaches the device at (\d+) ms", text)
if not shown or not heard:
    sys.exit(1)
print(int(heard.group(1)) - int(shown.group(1)))
PY
}
# Three runs each, alternating; the middle figure of each counts.
export DASHLINGS_SOUND_TRACE=1
windows=()
linux=()
for run in 1 2 3; do
  # A start that fails is shown in full and tried once more: the figure
  # wanted is the latency, and a second failure in a row fails the test.
  for attempt in 1 2; do
    status=0
    (cd "$work/windows" && timeout 120 wine ./dashlings.exe --script "$(winepath -w "$work/script")" \
      < /dev/null > "$work/windows.out" 2>&1) || status=$?
    [ $status -eq 0 ] && break
    echo "run $run, attempt $attempt: the Windows game ended with status $status; its output:"
    tail -n 20 "$work/windows.out"
    echo "-- its log:"
    tail -n 20 "$WINEPREFIX/drive_c/users/${USER:-root}/AppData/Local/Dashlings/dashlings.log" 2> /dev/null
  done
  [ $status -eq 0 ] || fail "the Windows game failed twice (exit status $status)"
  grep -q "ran dry" "$work/windows.out" && { grep "ran dry" "$work/windows.out"; fail "the Windows sound ran dry"; }
  w=$(latency "$work/windows.out") || { tail -n 20 "$work/windows.out"; fail "no bang traced by the Windows game"; }
  (cd "$work/linux" && SDL_AUDIODRIVER=pulseaudio timeout 120 ./dashlings --script "$work/script" \
    < /dev/null > "$work/linux.out" 2>&1) || { tail -n 20 "$work/linux.out"; fail "the Linux game failed"; }
  l=$(latency "$work/linux.out") || { tail -n 20 "$work/linux.out"; fail "no bang traced by the Linux game"; }
  echo "run $run: Windows $w ms, Linux $l ms"
  windows+=("$w")
  linux+=("$l")
done
w=$(printf '%s\n' "${windows[@]}" | sort -n | sed -n 2p)
l=$(printf '%s\n' "${linux[@]}" | sort -n | sed -n 2p)
echo "from the crash's frame to its bang at the device: Windows $w ms | Linux $l ms"
[ $((w - l)) -le 60 ] || fail "the Windows sound is $((w - l)) ms later than the Linux one (at most 60)"
echo "ok: the Windows sound is $((w - l)) ms later than the Linux one"
