#!/bin/bash
# Runs a command on a virtual display of its own, so that real X input sent
# by the test reaches only the test's windows, however many tests run at once.
# The server picks a free display number itself (-displayfd), which, unlike
# xvfb-run -a, is safe when many tests start displays at the same moment.
# With --if-none the command runs on the display already named by DISPLAY
# when there is one (the test command's shared display), and on a display of
# its own only without one, so that GL tests also run from a plain `ctest`.
# Usage: own_display.sh [--if-none] [--screen WxHxD] COMMAND...
set -u
screen=1024x768x24
if [ "${1:-}" = "--if-none" ]; then
  shift
  [ -n "${DISPLAY:-}" ] && exec "$@"
fi
if [ "${1:-}" = "--screen" ]; then screen="$2"; shift 2; fi
numfile=$(mktemp)
# The server's output goes nowhere: a server left behind must never hold the
# test's output open (ctest waits for it to close).
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
server=$!
# A loaded machine may take a while to start the server: wait up to 60 s.
deadline=$((SECONDS + 60))
while [ ! -s "$numfile" ] && [ $SECONDS -lt $deadline ] && kill -0 $server 2>/dev/null; do
  sleep 0.05
done
if [ ! -s "$numfile" ]; then
  echo "own_display: the virtual display did not start" >&2
  kill -9 $server 2>/dev/null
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
