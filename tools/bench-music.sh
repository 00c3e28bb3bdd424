#!/usr/bin/env bash
# bench-music.sh - the CPU time xmrender takes to render a module to a 48 kHz
# 16-bit WAV file against Debian's xmp rendering the same module with linear
# interpolation, measured pair by pair in one run (the two take turns going
# first), with the median of the per-pair ratios.
#
#   tools/bench-music.sh [MODULE.xm] [PAIRS]
#
# MODULE defaults to the 8-channel, 2:56 test module; PAIRS to 7. XMRENDER
# names the renderer (default build/game/xmrender). CPU time is user + system
# of the whole process, as bash's time reports it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
module=${1:-$root/tests/music/modules/eight_channels_long.xm}
pairs=${2:-7}
xmrender=${XMRENDER:-$root/build/game/xmrender}
command -v xmp > /dev/null || { echo "bench-music: xmp is not installed (apt-get install xmp)" >&2; exit 1; }
[ -x "$xmrender" ] || { echo "bench-music: $xmrender is not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

TIMEFORMAT='%3U %3S'
# cpu_of COMMAND...: prints the user + system seconds the command took.
cpu_of() {
  local t
  t=$( { time "$@" > /dev/null 2>&1; } 2>&1 )
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%.3f\n", a[1] + a[2] }'
}
run_xmp() { cpu_of xmp --norc -q -f 48000 -i linear -o "$work/xmp.wav" "$module"; }
run_ours() { cpu_of "$xmrender" "$module" "$work/ours.wav"; }

ours=() theirs=() ratios=()
for ((i = 0; i < pairs; i++)); do
  if ((i % 2 == 0)); then a=$(run_ours); b=$(run_xmp); else b=$(run_xmp); a=$(run_ours); fi
  ours+=("$a") theirs+=("$b")
  ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')")
  echo "pair $((i + 1)): xmrender ${a} s, xmp ${b} s, ratio ${ratios[-1]}"
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
echo "module: $module"
echo "output: xmrender $(stat -c %s "$work/ours.wav") bytes, xmp $(stat -c %s "$work/xmp.wav") bytes"
echo "median cpu: xmrender $(median "${ours[@]}") s, xmp $(median "${theirs[@]}") s"
echo "xmrender/xmp cpu ratio $(median "${ratios[@]}")"
