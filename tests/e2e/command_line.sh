#!/bin/bash
# The game's command line without a display: --help and --version answer on
# standard output with exit code 0; an unknown option, or one without its
# value, says so on standard error with the usage and exit code 2. None of
# them opens a window, makes a sound or writes a file.
# Usage: command_line.sh GAME VERSION
set -u
GAME="$1"; VERSION="$2"
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
usage='Usage: dashlings [OPTION]... [info]'

# arguments | exit code | stream that holds the text | a line it must hold
cases="--help|0|out|$usage
-h|0|out|$usage
--version|0|out|dashlings $VERSION
--demo --version|0|out|dashlings $VERSION
--bogus|2|err|dashlings: unknown option --bogus
-x|2|err|dashlings: unknown option -x
--demo --nonsense|2|err|dashlings: unknown option --nonsense
--Demo|2|err|dashlings: unknown option --Demo
--shots|2|err|dashlings: --shots needs a DIR
--script|2|err|dashlings: --script needs a FILE
--demo --replay|2|err|dashlings: --replay needs a FILE"

while IFS='|' read -r args code stream line; do
  # No display, no sound device, an empty home: none is needed.
  # shellcheck disable=SC2086 # the arguments are split on purpose
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/home/xdg" SDL_AUDIODRIVER=none \
    timeout 30 "$GAME" $args > "$work/out" 2> "$work/err"
  rc=$?
  [ "$rc" = "$code" ] || { cat "$work/err"; fail "'$args': exit code $rc, not $code"; }
  grep -qxF -- "$line" "$work/$stream" || { cat "$work/out" "$work/err"; fail "'$args': no line '$line' on std$stream"; }
  other=err; [ "$stream" = err ] && other=out
  [ ! -s "$work/$other" ] || { cat "$work/$other"; fail "'$args': std$other is not empty"; }
  # A refused command line shows how the game is started.
  [ "$code" = 2 ] && { grep -qxF -- "$usage" "$work/err" || fail "'$args': no usage after the error"; }
  [ -z "$(find "$work/home" -mindepth 1)" ] || fail "'$args' wrote files: $(find "$work/home" -mindepth 1)"
done <<< "$cases"

# The usage has a line for every option the game accepts.
"$GAME" --help > "$work/help" || fail "--help: exit code $?"
for option in --windowed --fullscreen --demo --bench --pictures '--replay FILE' '--script FILE' '--shots DIR' \
              '--frame-log FILE' --help --version info; do
  grep -qE -- "^  $option +[a-z]" "$work/help" || { cat "$work/help"; fail "--help has no line for $option"; }
done
echo "ok"
