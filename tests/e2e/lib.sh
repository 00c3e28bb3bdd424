# Helpers for end-to-end tests of the real game under the virtual display.
# Source it; GAME must name the dashlings executable.
#
# Every wait is on a condition (a window, a frame, an exit code) with a
# deadline in seconds of wall time: a busy machine makes the game slow, never
# the test wrong. The deadlines only bound how long a broken game is waited
# for, so they are generous (WAIT_SECONDS, default 90).
WAIT_SECONDS=${WAIT_SECONDS:-90}

# fail MESSAGE - ends the test with 1. Called inside a subshell (a command
# substitution such as out=$(run_script ...), a pipeline, a ( ... ) group) it
# ends the test's own shell as well, which would otherwise go on and print
# "ok" after a run that failed.
trap 'exit 1' USR1
fail() {
  echo "FAIL: $*" >&2
  [ "$BASHPID" = "$$" ] || kill -USR1 $$
  exit 1
}

# windows - lists the top-level windows as "ID WIDTHxHEIGHT NAME" lines
# (xwininfo reads the UTF-8 names that SDL sets, which xdotool's name search
# does not match).
windows() {
  xwininfo -root -children 2>/dev/null |
    sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": ([^)]*) *\([0-9]*x[0-9]*\)+.*/\1 \3 \2/p'
}

# wait_window NAME [SECONDS] - prints the id of the first window whose name
# is exactly NAME, waiting up to SECONDS (default WAIT_SECONDS).
wait_window() {
  local name="$1" deadline=$((SECONDS + ${2:-$WAIT_SECONDS})) id
  while :; do
    id=$(windows | awk -v n="$name" '{ id=$1; $1=""; $2=""; sub(/^  /, ""); if ($0 == n) { print id; exit } }')
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# has_window NAME - true when a window named exactly NAME exists now.
has_window() { [ -n "$(windows | awk -v n="$1" '{ $1=""; $2=""; sub(/^  /, ""); if ($0 == n) print }')" ]; }

# wait_window_size NAME W H [SECONDS] - the id of a window named NAME whose
# size is W x H.
wait_window_size() {
  local name="$1" size="$2x$3" deadline=$((SECONDS + ${4:-$WAIT_SECONDS})) id
  while :; do
    id=$(windows | awk -v n="$name" -v s="$size" '{ id=$1; sz=$2; $1=""; $2=""; sub(/^  /, ""); if ($0 == n && sz == s) { print id; exit } }')
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# wait_drawn ID [SECONDS] - waits until the window ID shows a frame: more than
# a few of its pixels are not black (a new window is black until the game
# presents its first frame).
wait_drawn() {
  local deadline=$((SECONDS + ${2:-$WAIT_SECONDS})) lit
  while :; do
    lit=$(import -window "$1" png:- 2>/dev/null |
      convert - -threshold 4% -format '%[fx:int(mean*w*h)]' info: 2>/dev/null)
    [ "${lit:-0}" -gt 1000 ] && return 0
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}

# wait_output FILE TEXT [SECONDS] - waits until FILE contains the line TEXT.
wait_output() {
  local deadline=$((SECONDS + ${3:-$WAIT_SECONDS}))
  until grep -qxF -- "$2" "$1" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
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
  local rcfile="$1" deadline=$((SECONDS + ${2:-$WAIT_SECONDS}))
  until [ -s "$rcfile" ]; do
    if [ $SECONDS -ge $deadline ]; then
      stop_games
      echo timeout
      return 1
    fi
    sleep 0.1
  done
  cat "$rcfile"
}

# near "R G B" "R G B" - true when two colours differ by at most 4 in each
# channel.
near() {
  echo "$1 $2" | awk '{ for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < -4 || d > 4) exit 1 } }'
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
