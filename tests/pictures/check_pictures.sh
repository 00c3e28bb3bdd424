#!/bin/bash
# Draws the game's picture set (--pictures) and compares each picture's pixels
# with the hashes in expected.txt, so that a change meant to keep the pictures
# (a rearrangement, a speed-up) shows any pixel it does change. Each picture
# must also be a compressed PNG: at most half the size of its 24-bit BMP.
# Usage: check_pictures.sh GAME [--update]
#   --update  rewrites expected.txt from this build's pictures.
# On a difference the pictures stay in the folder the failure message names.
set -u
GAME="$1"; MODE="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
expected="$here/expected.txt"
work=$(mktemp -d)
"$GAME" --pictures --shots "$work" > "$work/out.txt" 2>&1
rc=$?
if [ $rc -ne 0 ]; then
  cat "$work/out.txt"; echo "FAIL: the picture set ended with exit code $rc (pictures in $work)"; exit 1
fi
(cd "$work" && for f in *.png; do printf '%s %s\n' "${f%.png}" "$(identify -format '%#' "$f")"; done) > "$work/actual.txt"
big=$(cd "$work" && for f in *.png; do
  read -r w h < <(identify -format '%w %h' "$f")
  bmp=$((54 + h * ((3 * w + 3) / 4 * 4)))
  [ "$(stat -c %s "$f")" -le $((bmp / 2)) ] || echo "$f: $(stat -c %s "$f") bytes, its BMP $bmp"
done)
[ -z "$big" ] || { echo "$big"; echo "FAIL: pictures not compressed (in $work)"; exit 1; }
if [ "$MODE" = "--update" ]; then
  cp "$work/actual.txt" "$expected"; echo "expected.txt rewritten ($(wc -l < "$expected") pictures)"; rm -rf "$work"; exit 0
fi
if diff "$expected" "$work/actual.txt" > "$work/diff.txt"; then
  echo "all $(wc -l < "$expected") pictures as expected"; rm -rf "$work"; exit 0
fi
cat "$work/diff.txt"
echo "FAIL: pictures differ from expected.txt (this build's pictures are in $work)"
exit 1
