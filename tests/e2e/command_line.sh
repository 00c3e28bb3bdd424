#!/bin/bash
# The game's command line without a display: --help and --version answer on
# standard output with exit code 0; an unknown option, or one without its
# value (an option in its place counts as none), says so on standard error
# with the usage and exit code 2, as do a script that cannot be read and a
# screenshot folder that cannot be made; options take their own values. None
# of them opens a window, makes a sound or writes a file, not even a
# temporary one.
# Usage: command_line.sh GAME VERSION
set -u
GAME="$1"; VERSION="$2"
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home" "$work/tmp"
printf 'not a folder' > "$work/file"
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
--demo --replay|2|err|dashlings: --replay needs a FILE
--script --help|2|err|dashlings: --script needs a FILE
--replay --demo|2|err|dashlings: --replay needs a FILE
--shots --pictures|2|err|dashlings: --shots needs a DIR
--script $work|2|err|dashlings: cannot read script $work: not a regular file
--script $work/none --windowed|2|err|dashlings: cannot read script $work/none: No such file or directory
--pictures --shots $work/file/shots|2|err|dashlings: cannot make the screenshot folder $work/file/shots: Not a directory
info --replay $work/none.lap|1|err|dashlings: cannot replay $work/none.lap: missing
--replay $work/none.lap info|1|err|dashlings: cannot replay $work/none.lap: missing
--opponents 3 --level hard --laps 5 --no-contact --version|0|out|dashlings $VERSION
--opponents|2|err|dashlings: --opponents needs a N
--opponents 12|2|err|dashlings: --opponents needs a N from 0 to 11
--opponents 2x|2|err|dashlings: --opponents needs a N from 0 to 11
--level fast|2|err|dashlings: --level needs a LEVEL: easy, medium or hard
--laps 0|2|err|dashlings: --laps needs a N from 1 to 9
--laps 10|2|err|dashlings: --laps needs a N from 1 to 9
--opponents 3 --replay $work/none.lap|1|err|dashlings: cannot replay $work/none.lap: missing"

while IFS='|' read -r args code stream line; do
  # No display, no sound device, an empty home: none is needed.
  # shellcheck disable=SC2086 # the arguments are split on purpose
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/home/xdg" TMPDIR="$work/tmp" SDL_AUDIODRIVER=none \
    timeout 30 "$GAME" $args > "$work/out" 2> "$work/err"
  rc=$?
  [ "$rc" = "$code" ] || { cat "$work/err"; fail "'$args': exit code $rc, not $code"; }
  grep -qxF -- "$line" "$work/$stream" || { cat "$work/out" "$work/err"; fail "'$args': no line '$line' on std$stream"; }
  other=err; [ "$stream" = err ] && other=out
  [ ! -s "$work/$other" ] || { cat "$work/$other"; fail "'$args': std$other is not empty"; }
  # A refused option shows how the game is started.
  case "$line" in *"needs a"* | *"unknown option"*)
    grep -qxF -- "$usage" "$work/err" || fail "'$args': no usage after the error" ;;
  esac
  [ -z "$(find "$work/home" "$work/tmp" -mindepth 1)" ] || fail "'$args' wrote files: $(find "$work/home" "$work/tmp" -mindepth 1)"
done <<< "$cases"

# The usage has a line for every option the game accepts.
"$GAME" --help > "$work/help" || fail "--help: exit code $?"
for option in --windowed --fullscreen --demo --bench --pictures '--replay FILE' '--script FILE' '--shots DIR' \
              '--frame-log FILE' '--opponents N' '--level LEVEL' '--laps N' --no-contact --race-check --help --version info; do
  grep -qE -- "^  $option +[a-z]" "$work/help" || { cat "$work/help"; fail "--help has no line for $option"; }
done
echo "ok"
