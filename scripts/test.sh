#!/usr/bin/env bash
# Installs what the project needs, then builds and runs every test twice:
# with AddressSanitizer and UndefinedBehaviorSanitizer (slow, catches memory
# and undefined-behaviour faults), then in Release (fast, the build that
# ships, where races show); last, every fuzz target once over its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# build_and_test FOLDER NAME CMAKE-OPTIONS...
build_and_test() {
  local build=$1 name=$2 started=$SECONDS
  shift 2
  cmake -S . -B "$build" -G Ninja "$@"
  cmake --build "$build" -j"$(nproc)"
  # Every test has its own time-out; the global one only catches a test
  # registered without one.
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600
  echo "== $name: built and tested in $((SECONDS - started)) s"
}

build_and_test build-test "sanitizer build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQK_SANITIZE=ON
build_and_test build-release "release build" -DCMAKE_BUILD_TYPE=Release

# Every fuzz target once over its seeds and regression inputs (a clang build of its own).
started=$SECONDS
bash scripts/fuzz.sh --regress
echo "== fuzz regression: built and run in $((SECONDS - started)) s"
