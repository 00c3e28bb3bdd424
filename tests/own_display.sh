#!/bin/bash
# Runs a command on a virtual display of its own, so that real X input sent
# by the test reaches only the test's windows, however many tests run at once.
# The server picks a free display number itself (-displayfd), which, unlike
# xvfb-run -a, is safe when many tests start displays at the same moment.
# Usage: own_display.sh [--screen WxHxD] COMMAND...
set -u
screen=1024x768x24
if [ "${1:-}" = "--screen" ]; then screen="$2"; shift 2; fi
numfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$numfile" 2>/dev/null &
server=$!
for _ in $(seq 100); do
  [ -s "$numfile" ] && break
  sleep 0.05
done
if [ ! -s "$numfile" ]; then
  echo "own_display: the virtual display did not start" >&2
  kill $server 2>/dev/null
  rm -f "$numfile"
  exit 1
fi
export DISPLAY=":$(head -1 "$numfile")"
rm -f "$numfile"
"$@"
rc=$?
kill $server 2>/dev/null
wait $server 2>/dev/null
exit $rc
