#!/usr/bin/env bash
# measure-race.sh - how evenly a race's frames come: the game runs a scripted
# race on a private virtual display (Mesa's software renderer) for SECONDS,
# holding the throttle and steering from side to side, a quarter of the time
# in each camera, pinned to two cores, and writes its frame log
# (--frame-log). Prints the frame times (the time between the ends of two
# swaps) after the race's first second: their p50, p95, p99, the largest, the
# average frame rate, the share of frames over 17 ms and over 33 ms, and the
# average step, drawing and swap times, and the game's peak resident memory.
#
#   tools/measure-race.sh [--fullscreen] [--ghost] [--opponents N] [SECONDS]
#
# SECONDS defaults to 60. --fullscreen plays in the full screen of a
# 1920 x 1080 display (otherwise an 800 x 600 window on a 1024 x 768 one).
# --ghost first plays the demo once, whose laps leave a best lap, so that the
# race runs with its ghost. --opponents N races N hard computer drivers
# (1 to 11) from the grid, with contact. The game runs from a copy of its folder, so that
# records land there and not beside the build. GAME names the program
# (default build/game/dashlings), CORES the cores (default: the two least
# busy over a second), LOG a file to keep the frame log in, BEST_LAPS a
# folder of best laps for --ghost: taken from there when it holds one, and
# the demo's kept there otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
args=("$@")
fullscreen=0 ghost=0 opponents=0
while [ $# -gt 0 ]; do
  case "$1" in
  --fullscreen) fullscreen=1; shift ;;
  --ghost) ghost=1; shift ;;
  --opponents) opponents="$2"; shift 2 ;;
  *) break ;;
  esac
done
seconds=${1:-60}
game=${GAME:-$root/build/game/dashlings}
[ -x "$game" ] || { echo "measure-race: $game is not built" >&2; exit 1; }

if [ -z "${DISPLAY_OWNED:-}" ]; then
  screen=1024x768x24
  [ "$fullscreen" = 1 ] && screen=1920x1080x24
  DISPLAY_OWNED=1 exec bash "$root/tests/own_display.sh" --screen "$screen" "$0" "${args[@]}"
fi

source "$root/tools/least-busy-cores.sh"
cores=${CORES:-$(least_busy_cores)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The game's folder: the program and its maps copied, the rest linked.
folder=$(dirname "$game")
mkdir "$work/game"
cp "$game" "$work/game/"
for f in "$folder"/*; do
  name=$(basename "$f")
  [ "$name" = "$(basename "$game")" ] && continue
  if [ "$name" = maps ]; then cp -r "$f" "$work/game/"; else ln -s "$f" "$work/game/$name"; fi
done
copy="$work/game/$(basename "$game")"
screen_flag=--windowed
[ "$fullscreen" = 1 ] && screen_flag=--fullscreen

if [ "$ghost" = 1 ]; then
  if [ -n "${BEST_LAPS:-}" ] && ls "$BEST_LAPS"/*.best > /dev/null 2>&1; then
    cp "$BEST_LAPS"/*.best "$work/game/maps/"
  else
    taskset -c "$cores" timeout 600 "$copy" --demo --shots "$work/demo" > "$work/demo.txt" 2>&1 ||
      { echo "measure-race: the demo did not end well:" >&2; cat "$work/demo.txt" >&2; exit 1; }
    ls "$work/game/maps/"*.best > /dev/null 2>&1 || { echo "measure-race: the demo left no best lap" >&2; exit 1; }
    if [ -n "${BEST_LAPS:-}" ]; then mkdir -p "$BEST_LAPS" && cp "$work/game/maps/"*.best "$BEST_LAPS/"; fi
  fi
fi

# The standard track from the menu's PRACTICE list, then after the
# countdown the throttle and a swerve every 1.5 s, each camera for a quarter
# of the time.
quarter=$((seconds * 250))
{
  printf 'wait 700\nmove 300 360\nwait 300\nclick\nuntil tracks\nwait 300\ntap enter\nuntil race\nwait 3000\ndown up\n'
  for camera in f1 f2 f3 f4; do
    printf 'tap %s\n' "$camera"
    for ((t = 0; t < quarter; t += 1500)); do printf 'down left\nwait 700\nup left\ndown right\nwait 700\nup right\nwait 100\n'; done
  done
  printf 'quit\n'
} > "$work/race.txt"
log=${LOG:-$work/frames.txt}
field=()
[ "$opponents" -gt 0 ] && field=(--opponents "$opponents" --level hard --laps 9)
taskset -c "$cores" /usr/bin/time -o "$work/peak.txt" -f %M timeout $((seconds + 120)) "$copy" $screen_flag "${field[@]}" --script "$work/race.txt" --frame-log "$log" \
  > "$work/race-out.txt" 2>&1 || { echo "measure-race: the race did not end well:" >&2; cat "$work/race-out.txt" >&2; exit 1; }

echo "race of ${seconds} s, $([ "$fullscreen" = 1 ] && echo "full screen 1920 x 1080" || echo "800 x 600 window")$([ "$ghost" = 1 ] && echo ", with the ghost")$([ "$opponents" -gt 0 ] && echo ", $opponents opponents"), cores $cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "peak resident memory $(awk '{ printf "%.0f", $1 / 1024 }' "$work/peak.txt") MB"
# Race frames are those from the first one that ran a game step; the first
# second of them is left out (the race's start-up).
awk '
  /^#/ { next }
  !racing && $3 > 0 { racing = 1; start = $2 }
  racing { if (seen && $2 - start > 1000) print $2 - last, $3, $4, $5; last = $2; seen = 1 }' "$log" |
  sort -g | awk '
  { n++; d[n] = $1; total += $1; step += $2; draw += $3; swap += $4; if ($1 > 17) over17++; if ($1 > 33) over33++ }
  END {
    if (n == 0) { print "measure-race: no race frames in the log" > "/dev/stderr"; exit 1 }
    printf "frames %d, %.1f frames/s\n", n, n * 1000 / total
    printf "frame time p50 %.1f ms, p95 %.1f ms, p99 %.1f ms, largest %.1f ms\n", d[int(0.50 * n + 0.5)], d[int(0.95 * n + 0.5)], d[int(0.99 * n + 0.5)], d[n]
    printf "over 17 ms %.2f %%, over 33 ms %.2f %%\n", 100 * over17 / n, 100 * over33 / n
    printf "per frame: steps %.2f ms, drawing %.2f ms, swap %.2f ms\n", step / n, draw / n, swap / n
  }'
