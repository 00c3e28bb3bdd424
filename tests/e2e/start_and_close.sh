#!/bin/bash
# The game starts, answers the question from a script and ends with code 0
# when the script closes its window.
game="$1"
script=$(mktemp)
trap 'rm -f "$script"' EXIT
printf 'answer no\nwait 500\nquit\n' > "$script"
timeout 240 "$game" --script "$script" || { rc=$?; echo "FAIL: exit code $rc" >&2; exit 1; }
