# Helpers for end-to-end tests of the real game under the virtual display.
# Source it; GAME must name the dashlings executable.

fail() { echo "FAIL: $*" >&2; exit 1; }

# wait_window NAME [SECONDS] - prints the id of the first window whose name
# matches NAME (a regular expression), waiting up to SECONDS (default 20).
wait_window() {
  local name="$1" limit="${2:-20}" id
  for _ in $(seq $((limit * 10))); do
    id=$(xdotool search --name "$name" 2>/dev/null | head -1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

# wait_window_size NAME W H [SECONDS] - the id of a window named NAME whose
# size is W x H.
wait_window_size() {
  local name="$1" w="$2" h="$3" limit="${4:-20}" id geo
  for _ in $(seq $((limit * 10))); do
    for id in $(xdotool search --name "$name" 2>/dev/null); do
      geo=$(xdotool getwindowgeometry "$id" 2>/dev/null | awk '/Geometry/ {print $2}')
      if [ "$geo" = "${w}x${h}" ]; then echo "$id"; return 0; fi
    done
    sleep 0.1
  done
  return 1
}

# wait_exit PID [SECONDS] - waits for the process and prints its exit code.
wait_exit() {
  local pid="$1" limit="${2:-20}"
  for _ in $(seq $((limit * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; echo $?; return 0
    fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  echo timeout
  return 1
}

# pixel FILE X Y - prints "R G B" of a pixel of a PNG.
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# answer_box ID KEY - gives a message box the focus and presses KEY in it.
answer_box() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --window "$1" "$2"
  xdotool key "$2" 2>/dev/null || true
}
