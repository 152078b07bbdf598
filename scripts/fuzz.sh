#!/usr/bin/env bash
# Runs the libFuzzer targets, built with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ (configured and built on first use).
#
#   scripts/fuzz.sh --list                  the targets
#   scripts/fuzz.sh TARGET SECONDS [ARGS]   fuzz one target for SECONDS; ARGS go to libFuzzer
#   scripts/fuzz.sh --regress               run every target once over its seeds (part of scripts/test.sh)
#
# A run works on build-fuzz/corpus/TARGET, a copy of the target's seeds that
# keeps growing across runs; the repository's seeds never change. A crashing
# input is saved as build-fuzz/artifacts/TARGET/crash-... and the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz
fuzz_dir=tests/fuzz
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))

targets() {
  sed -n 's/^qk_fuzz_target(\([a-z_]*\) .*/\1/p' "$fuzz_dir/CMakeLists.txt"
}

usage() {
  echo "usage: scripts/fuzz.sh --list | --regress | TARGET SECONDS [libFuzzer options]" >&2
  exit 2
}

configure_and_build() {
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  if [ ! -f "$build/build.ninja" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQK_BUILD_FUZZ=ON -DQK_BUILD_TESTS=OFF -DQK_BUILD_BENCH=OFF >/dev/null
  fi
  cmake --build "$build" -j"$jobs" --target "$@"
}

# Every leak, every sanitizer report and every failed property is fatal.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen

[ $# -ge 1 ] || usage
case "$1" in
  --list)
    targets
    exit 0
    ;;
  --regress)
    mapfile -t all < <(targets)
    configure_and_build "${all[@]/#/fuzz_}"
    ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300
    exit 0
    ;;
esac

[ $# -ge 2 ] || usage
target=$1
seconds=$2
shift 2
targets | grep -qx "$target" || { echo "unknown fuzz target: $target (see --list)" >&2; exit 2; }
[[ "$seconds" =~ ^[0-9]+$ ]] || usage

configure_and_build "fuzz_$target"

corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
cp -n "$fuzz_dir/seeds/$target"/* "$corpus"/
options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/")
[ -f "$fuzz_dir/dicts/$target.dict" ] && options+=(-dict="$fuzz_dir/dicts/$target.dict")

log="$build/fuzz-$target.log"
{
  status=0
  "$build/fuzz/fuzz_$target" "${options[@]}" "$@" "$corpus" || status=$?
  echo "$status" >"$log.status"
} 2>&1 | tee "$log" | grep --line-buffered -E '^#[0-9]+[[:space:]]+(INITED|DONE|pulse)|ERROR|SUMMARY|property broken|^stat::' || true
status=$(cat "$log.status")

# The figures of the run: inputs executed, speed, edges covered, corpus size.
last=$(grep -E '^#[0-9]+[[:space:]]' "$log" | tail -n 1 || true)
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
echo "fuzz $target: ${seconds}s, ${executions:-?} inputs, $(sed -n 's/^stat::average_exec_per_sec: *//p' "$log") inputs/s;" \
  "$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[^ ]+' <<<"$last" || echo 'no coverage line')"
if [ "$status" -ne 0 ]; then
  echo "fuzz $target FAILED (status $status); the input is in $artifacts/, the log in $log" >&2
  exit "$status"
fi
