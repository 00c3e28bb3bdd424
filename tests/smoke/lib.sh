# Helpers for end-to-end tests of the real game under the virtual display.
# Source it; GAME must name the dashlings executable.

fail() { echo "FAIL: $*" >&2; exit 1; }

# windows - lists the top-level windows as "ID WIDTHxHEIGHT NAME" lines
# (xwininfo reads the UTF-8 names that SDL sets, which xdotool's name search
# does not match).
windows() {
  xwininfo -root -children 2>/dev/null |
    sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": ([^)]*) *\([0-9]*x[0-9]*\)+.*/\1 \3 \2/p'
}

# wait_window NAME [SECONDS] - prints the id of the first window whose name
# is exactly NAME, waiting up to SECONDS (default 20).
wait_window() {
  local name="$1" limit="${2:-20}" id
  for _ in $(seq $((limit * 10))); do
    id=$(windows | awk -v n="$name" '{ id=$1; $1=""; $2=""; sub(/^  /, ""); if ($0 == n) { print id; exit } }')
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

# has_window NAME - true when a window named exactly NAME exists now.
has_window() { [ -n "$(windows | awk -v n="$1" '{ $1=""; $2=""; sub(/^  /, ""); if ($0 == n) print }')" ]; }

# wait_window_size NAME W H [SECONDS] - the id of a window named NAME whose
# size is W x H.
wait_window_size() {
  local name="$1" size="$2x$3" limit="${4:-20}" id
  for _ in $(seq $((limit * 10))); do
    id=$(windows | awk -v n="$name" -v s="$size" '{ id=$1; sz=$2; $1=""; $2=""; sub(/^  /, ""); if ($0 == n && sz == s) { print id; exit } }')
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

# stop_games - ends the games this test started (and only those: other
# tests run the same executable at the same time).
stop_games() {
  local job
  for job in $(jobs -p); do
    pkill -P "$job" 2>/dev/null
    kill "$job" 2>/dev/null
  done
}

# start_game FILE ARGS... - starts the game in the background; its exit code
# will be written to FILE.
start_game() {
  local rcfile="$1"; shift
  rm -f "$rcfile"
  ( "$GAME" "$@" > "$rcfile.out" 2>&1; echo $? > "$rcfile" ) &
}

# wait_exit FILE [SECONDS] - waits for the game started with start_game FILE
# to end and prints its exit code ("timeout" when it does not end).
wait_exit() {
  local rcfile="$1" limit="${2:-20}"
  for _ in $(seq $((limit * 10))); do
    if [ -s "$rcfile" ]; then cat "$rcfile"; return 0; fi
    sleep 0.1
  done
  stop_games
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
