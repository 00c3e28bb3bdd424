#!/bin/bash
# Builds and tests Dashlings under the sanitizers, then fuzzes every file
# format the game reads:
#   1. the whole project with AddressSanitizer + UndefinedBehaviorSanitizer
#      (clang, with libFuzzer coverage) into build-asan/;
#   2. the whole test suite there, the end-to-end game tests under a virtual
#      display included (leaks of our own allocations are errors);
#   3. with ThreadSanitizer in build-tsan/: the music player's tests, whose
#      output thread races the game thread, and the game's demo (menu, two
#      laps, the music and sound threads) with Mesa's worker threads off and
#      SDL's disk audio driver; any report fails the stage;
#   4. each fuzz target of tests/fuzz/ for FUZZ_SECONDS (default 45) seconds,
#      starting from its committed seed corpus.
# Prints each stage with its duration and result; exits non-zero when any
# stage fails. Usage: bash tools/run-sanitizers.sh [FUZZ_SECONDS]
set -u
cd "$(dirname "$0")/.."
root="$(pwd)"
fuzz_seconds=${1:-${FUZZ_SECONDS:-45}}
jobs=$(nproc)
failed=0
summary=""

bash tools/install-packages.sh

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# Mesa's software rasteriser is kept loaded to the end of each process, so
# that the few records it never frees are seen as its own (and stay reachable)
# rather than as leaks of an unloaded "unknown module".
swrast=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)

# stage NAME COMMAND...: runs one stage, its output in build-asan/logs/NAME.log
# (shown in full when it fails), and prints its duration and result.
mkdir -p build-asan/logs
stage() {
  local name="$1"; shift
  local log="$root/build-asan/logs/$name.log" start end result
  echo "== $name: started $(date +%H:%M:%S)"
  start=$(date +%s)
  if "$@" > "$log" 2>&1; then result=passed; else result=FAILED; failed=1; fi
  end=$(date +%s)
  if [ "$result" = FAILED ]; then
    echo "---- last lines of $log"
    tail -n 150 "$log"
    echo "----"
  else
    grep -E "tests passed|tests failed|Done [0-9]+ runs|inputs ran" "$log" | tail -n 3 || true
  fi
  echo "== $name: $result in $((end - start)) s"
  summary="$summary$(printf '%-26s %-7s %5d s' "$name" "$result" $((end - start)))"$'\n'
  [ "$result" = passed ]
}

# Clang with AddressSanitizer and UndefinedBehaviorSanitizer (from the
# project's DASHLINGS_SANITIZE=address), plus the coverage that libFuzzer
# needs in every library the fuzz targets link. -O1 keeps builds and runs quick.
build_asan() {
  CC=clang CXX=clang++ cmake -S . -B build-asan -DDASHLINGS_SANITIZE=address \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" &&
  cmake --build build-asan -j"$jobs"
}

# The tests run once; only those labelled "timing" (the real game and real
# devices in real time, which a loaded machine can slow past a deadline) get
# a second try. Sanitizer reports go to files of their own, and any report
# fails the stage, even one from a run that a second try then passed.
test_asan() {
  local reports="$root/build-asan/logs/reports" rc=0
  rm -rf "$reports" && mkdir -p "$reports"
  ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$reports/asan" UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$reports/ubsan" \
  LD_PRELOAD=$swrast bash tests/own_display.sh sh -c '
    ctest --test-dir build-asan --output-on-failure --timeout 600 -j"$1" -LE timing || rc=1
    ctest --test-dir build-asan --output-on-failure --timeout 600 -j"$1" -L timing --repeat until-pass:2 || rc=1
    exit ${rc:-0}' sh "$jobs" || rc=1
  if [ -n "$(ls -A "$reports")" ]; then
    echo "== sanitizer reports:"
    for f in "$reports"/*; do echo "---- $f"; cat "$f"; done
    rc=1
  fi
  return $rc
}

build_tsan() {
  CC=clang CXX=clang++ cmake -S . -B build-tsan -DDASHLINGS_SANITIZE=thread \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" &&
  cmake --build build-tsan -j"$jobs" --target music_tests dashlings \
    dash_textures game_meshes game_sounds dash_standard_track dash_career_tracks dash_font_picture dash_songs dash_controls_font
}

test_tsan() {
  build-tsan/obj/tests/music/music_tests
}

# The demo under ThreadSanitizer: Mesa's worker threads off (LP_NUM_THREADS=0:
# Mesa is not instrumented), the disk audio driver playing in real time.
# Reports go to files; any report fails, as does a demo that does not end well.
tsan_demo() {
  local reports="$root/build-tsan/demo" rc=0
  rm -rf "$reports" && mkdir -p "$reports/shots"
  TSAN_OPTIONS="$TSAN_OPTIONS:log_path=$reports/tsan" LP_NUM_THREADS=0 \
    timeout 1500 bash tests/own_display.sh build-tsan/game/dashlings --demo --shots "$reports/shots" || rc=1
  ls "$reports"/shots/*.png > /dev/null 2>&1 || { echo "the demo saved no screenshots"; rc=1; }
  if ls "$reports"/tsan* > /dev/null 2>&1; then
    echo "== ThreadSanitizer reports:"
    cat "$reports"/tsan*
    rc=1
  fi
  return $rc
}

# fuzz NAME: runs fuzz_NAME from a copy of its seed corpus; a finding leaves
# its input in build-asan/fuzz-runs/NAME/.
fuzz() (
  name="$1" run="$root/build-asan/fuzz-runs/$1"
  rm -rf "$run" && mkdir -p "$run/corpus"
  cp "$root/tests/fuzz/corpus/$name/"* "$run/corpus/"
  cd "$run" &&
  LD_PRELOAD=$swrast xvfb-run -a -s "-screen 0 1024x768x24" "$root/build-asan/obj/tests/fuzz/fuzz_$name" \
    -max_total_time="$fuzz_seconds" -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -print_final_stats=1 -artifact_prefix="$run/" "$run/corpus"
)

stage asan-build build_asan
if [ $failed -eq 0 ]; then
  stage asan-tests test_asan
  for target in track textures meshes font wav xm record; do
    stage "fuzz-$target" fuzz "$target"
  done
fi
if stage tsan-build build_tsan; then
  stage tsan-music-tests test_tsan
  stage tsan-demo tsan_demo
fi

echo "== sanitizer stages"
printf '%s' "$summary"
if [ $failed -ne 0 ]; then
  echo "== sanitizers: FAILED"
  exit 1
fi
echo "== sanitizers: all passed"
