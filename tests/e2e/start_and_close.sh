#!/bin/bash
# The game starts, answers the question from a script and ends with code 0
# when the script closes its window.
set -e
game="$1"
script=$(mktemp)
printf 'answer no\nwait 500\nquit\n' > "$script"
timeout 240 "$game" --script "$script"
