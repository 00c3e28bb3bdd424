#!/usr/bin/env bash
# measure-menu-cpu.sh - the CPU the main menu costs: the game runs on a
# private virtual display with the pointer resting over the menu (the backdrop
# scrolling), and after a settling time the user + system ticks of each of its
# threads are read from /proc/PID/task/*/stat twice, SECONDS apart. Prints each
# thread's share of one core, the game thread, the renderer's (llvmpipe)
# threads together, and the whole process.
#
#   tools/measure-menu-cpu.sh [SECONDS] [POINTER_X POINTER_Y]
#
# SECONDS defaults to 10, the pointer to (300, 200). GAME names the program
# (default build/game/dashlings). LP_NUM_THREADS is passed on as it is set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
px=${2:-300}; py=${3:-200}
game=${GAME:-$root/build/game/dashlings}
[ -x "$game" ] || { echo "measure-menu-cpu: $game is not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'answer no\nmove %s %s\nwait %s\nquit\n' "$px" "$py" $(( (seconds + 8) * 1000 )) > "$work/script.txt"

measure() {
  "$game" --script "$work/script.txt" > "$work/out.txt" 2>&1 &
  local pid=$!
  sleep 4 # start-up and the first menu frames
  # ticks PID: "tid name ticks" per thread (utime + stime, fields 14 and 15).
  ticks() {
    for t in /proc/$pid/task/*; do
      local stat name
      stat=$(cat "$t/stat" 2>/dev/null) || continue
      name=${stat#*(}; name=${name%%)*}
      set -- ${stat##*) }
      echo "${t##*/} ${name// /_} $(( ${12} + ${13} ))"
    done
  }
  ticks > "$work/a.txt"
  local start=$(date +%s.%N)
  sleep "$seconds"
  ticks > "$work/b.txt"
  local end=$(date +%s.%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v hz="$(getconf CLK_TCK)" -v wall="$(echo "$end - $start" | bc)" -v main="$pid" '
    NR == FNR { a[$1] = $3; next }
    { d = ($3 - ($1 in a ? a[$1] : 0)) / hz / wall * 100
      if ($1 == main) game += d; else if ($2 ~ /^llvmpipe/) lp += d; else other += d
      printf "  thread %-16s %5.1f %% of a core\n", $2, d }
    END { printf "game thread %.1f %%, llvmpipe threads %.1f %%, other threads %.1f %%, whole process %.1f %% of a core (%.1f s)\n",
          game, lp, other, game + lp + other, wall }' "$work/a.txt" "$work/b.txt"
}
if [ -n "${DISPLAY_OWNED:-}" ]; then measure; else DISPLAY_OWNED=1 exec bash "$root/tests/own_display.sh" "$0" "$@"; fi
