#!/usr/bin/env bash
# bench-music.sh - the CPU time xmrender takes to render modules to 48 kHz
# 16-bit WAV files against Debian's xmp rendering the same modules with
# linear interpolation, measured pair by pair (the two take turns going
# first): each module's ratio is the median of its pairs, and the set's
# figure the median of the modules' ratios.
#
#   tools/bench-music.sh [PAIRS] [MODULE.xm ...]
#
# Without modules it renders the benchmark set: twelve songs of 16 to 32
# channels with envelopes, long looped 16-bit samples and many short notes,
# written by the tests' module generator (music_make_modules --bench) into a
# temporary folder. PAIRS defaults to 3. XMRENDER names the renderer
# (default build/game/xmrender), MAKE_MODULES the generator (default
# build/obj/tests/music/music_make_modules). CPU time is user + system of
# the whole process, as bash's time reports it. The MD5 of each of
# xmrender's renders is printed too, to check that a faster mixer still
# renders the same samples.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pairs=${1:-3}
shift || true
xmrender=${XMRENDER:-$root/build/game/xmrender}
make_modules=${MAKE_MODULES:-$root/build/obj/tests/music/music_make_modules}
command -v xmp > /dev/null || { echo "bench-music: xmp is not installed (apt-get install xmp)" >&2; exit 1; }
[ -x "$xmrender" ] || { echo "bench-music: $xmrender is not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

modules=("$@")
if ((${#modules[@]} == 0)); then
  [ -x "$make_modules" ] || { echo "bench-music: $make_modules is not built" >&2; exit 1; }
  mkdir "$work/set"
  "$make_modules" "$work/set" --bench
  modules=("$work"/set/bench_*.xm)
fi

TIMEFORMAT='%3U %3S'
# cpu_of COMMAND...: prints the user + system seconds the command took.
cpu_of() {
  local t
  t=$( { time "$@" > /dev/null 2>&1; } 2>&1 )
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%.3f\n", a[1] + a[2] }'
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

module_ratios=()
for module in "${modules[@]}"; do
  ours=() theirs=() ratios=()
  for ((i = 0; i < pairs; i++)); do
    if ((i % 2 == 0)); then
      a=$(cpu_of "$xmrender" "$module" "$work/ours.wav"); b=$(cpu_of xmp --norc -q -f 48000 -i linear -o "$work/xmp.wav" "$module")
    else
      b=$(cpu_of xmp --norc -q -f 48000 -i linear -o "$work/xmp.wav" "$module"); a=$(cpu_of "$xmrender" "$module" "$work/ours.wav")
    fi
    ours+=("$a") theirs+=("$b")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')")
  done
  r=$(median "${ratios[@]}")
  module_ratios+=("$r")
  printf '%-16s xmrender %6.3f s  xmp %6.3f s  ratio %s  md5 %s\n' "$(basename "$module")" \
    "$(median "${ours[@]}")" "$(median "${theirs[@]}")" "$r" "$(md5sum < "$work/ours.wav" | cut -c1-12)"
done
echo "modules: ${#modules[@]}, pairs each: $pairs"
echo "worst ratio $(printf '%s\n' "${module_ratios[@]}" | sort -g | tail -1)"
echo "xmrender/xmp cpu ratio $(median "${module_ratios[@]}")"
