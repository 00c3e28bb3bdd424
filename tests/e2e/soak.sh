#!/bin/bash
# The long soak (by hand, not part of CI): the scripted demo (dashlings --demo)
# run again and again for MINUTES minutes (default 30) under a sanitizer build,
# on a virtual display. Records, for every run, its exit code, any sanitizer
# report and the resident memory sampled once a second; prints a table and the
# memory figures, and exits non-zero when a run failed or reported an error.
#   bash tests/e2e/soak.sh GAME_FOLDER [MINUTES] [LOG_FOLDER]
# GAME_FOLDER is an address-sanitizer build's game folder (build-asan/game).
set -u
if [ "${1:-}" = "--one" ]; then
  # One demo run (the script calls itself so under a virtual display).
  n=$2 game_folder=$3 logs=$4 swrast=$5
  ( cd "$game_folder" && LD_PRELOAD=$swrast ./dashlings --demo --shots "$logs/shots" ) > "$logs/run-$n.log" 2>&1 &
  pid=$!
  : > "$logs/run-$n.rss"
  while kill -0 $pid 2>/dev/null; do
    awk '/VmRSS/ { print $2 }' /proc/$pid/status >> "$logs/run-$n.rss" 2>/dev/null
    sleep 1
  done
  wait $pid
  exit
fi
game_folder="$(cd "$1" && pwd)"
minutes=${2:-30}
logs=${3:-$(mktemp -d /tmp/dash_soak.XXXXXX)}
root="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$logs"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Mesa's rasteriser stays loaded to the end, so that what it keeps is not
# reported as a leak of an unknown module after it is unloaded.
swrast=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)

mkdir -p "$logs/shots"

end=$(( $(date +%s) + minutes * 60 ))
n=0
bad=0
printf '%-5s %-4s %-8s %10s %10s %10s\n' run exit errors first_kB peak_kB last_kB | tee "$logs/table.txt"
while [ "$(date +%s)" -lt "$end" ]; do
  n=$((n + 1))
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --one "$n" "$game_folder" "$logs" "$swrast"
  rc=$?
  errors=$(grep -c -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$logs/run-$n.log")
  first=$(sed -n 3p "$logs/run-$n.rss")
  peak=$(sort -n "$logs/run-$n.rss" | tail -n 1)
  last=$(tail -n 1 "$logs/run-$n.rss")
  printf '%-5s %-4s %-8s %10s %10s %10s\n' "$n" "$rc" "$errors" "${first:-0}" "${peak:-0}" "${last:-0}" | tee -a "$logs/table.txt"
  if [ "$rc" -ne 0 ] || [ "$errors" -ne 0 ]; then bad=$((bad + 1)); fi
done
echo "runs: $n, failed or reporting: $bad, logs in $logs"
peaks=$(awk 'NR > 1 { print $5 }' "$logs/table.txt")
echo "peak resident memory of the first run: $(echo "$peaks" | head -n 1) kB, of the last: $(echo "$peaks" | tail -n 1) kB, lowest: $(echo "$peaks" | sort -n | head -n 1) kB, highest: $(echo "$peaks" | sort -n | tail -n 1) kB"
[ $bad -eq 0 ]
