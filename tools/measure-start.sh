#!/usr/bin/env bash
# measure-start.sh - how soon the game shows itself: from the program's start
# to the "Fullscreen?" box on the screen, and (started with --windowed, so
# without the box) to its first menu frame, read from the frame log as it is
# written. Runs on a private virtual display, pinned to two cores, RUNS
# times each (default 5), and prints every time and the medians. The times
# are polled: they may run a few milliseconds long.
#
#   tools/measure-start.sh [RUNS]
#
# GAME names the program (default build/game/dashlings), CORES the cores
# (default: the two least busy over a second).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
game=${GAME:-$root/build/game/dashlings}
[ -x "$game" ] || { echo "measure-start: $game is not built" >&2; exit 1; }
if [ -z "${DISPLAY_OWNED:-}" ]; then DISPLAY_OWNED=1 exec bash "$root/tests/own_display.sh" "$0" "$@"; fi
command -v xwininfo > /dev/null || { echo "measure-start: xwininfo is missing (x11-utils)" >&2; exit 1; }

source "$root/tools/least-busy-cores.sh"
cores=${CORES:-$(least_busy_cores)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now() { date +%s.%N; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

boxes=() menus=()
for ((i = 0; i < runs; i++)); do
  # To the question: its window, named after the game, appears.
  start=$(now)
  taskset -c "$cores" "$game" > /dev/null 2>&1 &
  pid=$!
  until [[ "$(xwininfo -root -tree 2> /dev/null)" == *'"Dashlings"'* ]]; do
    kill -0 "$pid" 2> /dev/null || { echo "measure-start: the game ended before its question" >&2; exit 1; }
  done
  boxes+=("$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }')")
  # The box's modal loop does not end on SIGTERM.
  pkill -KILL -P "$pid" 2> /dev/null || true
  kill -KILL "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  # To the menu: the frame after the window's first (cleared) one.
  rm -f "$work/frames.txt"
  printf 'wait 3000\nquit\n' > "$work/script.txt"
  start=$(now)
  taskset -c "$cores" "$game" --windowed --script "$work/script.txt" --frame-log "$work/frames.txt" > /dev/null 2>&1 &
  pid=$!
  until [ -s "$work/frames.txt" ] && [[ "$(< "$work/frames.txt")" == *$'\n2 '* ]]; do
    kill -0 "$pid" 2> /dev/null || { echo "measure-start: the game ended before its menu" >&2; exit 1; }
  done
  menus+=("$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }')")
  wait "$pid" 2> /dev/null || true
done
echo "cores $cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "to the \"Fullscreen?\" box: ${boxes[*]} s, median $(median "${boxes[@]}") s"
echo "to the menu (--windowed): ${menus[*]} s, median $(median "${menus[@]}") s"
