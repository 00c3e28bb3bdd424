#!/bin/bash
# compare-bench-pictures.sh - draws the benchmark's fixed drive (every third
# frame of 900 in each camera, 1,200 pictures) with two builds of the game and
# compares them pixel for pixel, for a change meant to speed up the race
# without changing what the player sees.
#   tools/compare-bench-pictures.sh OLD_GAME NEW_GAME
# Each game runs on a display of its own; on a difference the pictures stay in
# the folder named.
set -u
here="$(cd "$(dirname "$0")/.." && pwd)"
old="$1"; new="$2"
work=$(mktemp -d)
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null LP_NUM_THREADS=${LP_NUM_THREADS:-2}
# Both builds draw at once, each on its own display.
draw() {
  mkdir -p "$work/$1"
  bash "$here/tests/own_display.sh" "$2" --bench --shots "$work/$1" > "$work/$1.txt" 2>&1 ||
    { cat "$work/$1.txt"; echo "FAIL: the $1 build ended with an error (in $work)"; return 1; }
}
draw old "$old" & oldJob=$!
draw new "$new" & newJob=$!
wait $oldJob || exit 1
wait $newJob || exit 1
count=$(ls "$work/old" | wc -l)
[ "$count" -eq 1200 ] && [ "$(ls "$work/new" | wc -l)" -eq 1200 ] ||
  { echo "FAIL: expected 1200 pictures from each build (in $work)"; exit 1; }
# Pixels, not file bytes: a PNG writer may encode the same picture differently.
differ=0
for f in "$work/old"/*.png; do
  name=$(basename "$f")
  if ! cmp -s "$f" "$work/new/$name"; then
    a=$(identify -format '%#' "$f"); b=$(identify -format '%#' "$work/new/$name")
    [ "$a" = "$b" ] || { echo "differs: $name"; differ=$((differ + 1)); }
  fi
done
if [ $differ -eq 0 ]; then echo "all $count pictures identical"; rm -rf "$work"; exit 0; fi
echo "FAIL: $differ of $count pictures differ (pictures in $work)"
exit 1
