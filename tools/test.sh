#!/usr/bin/env bash
# Builds the sanitizer test configuration and runs every test with ctest.
#   ZRK_SKIP_DEPS=1  skip the package check (tools/deps.sh)
#   ZRK_FAST=1       inner-loop configuration: no sanitizers, no optimisation, no debug info (build/fast)
#   ZRK_TARGETS="a b" build only these targets before running ctest (with -R to pick tests)
# Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${ZRK_SKIP_DEPS:-0}" = 1 ] || bash tools/deps.sh
bash tools/format-check.sh
if [ "${ZRK_FAST:-0}" = 1 ]; then
  dir=build/fast
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DZRK_SANITIZE=OFF -DZRK_TESTS=ON >/dev/null
else
  dir=build/asan
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZRK_SANITIZE=ON -DZRK_TESTS=ON >/dev/null
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
fi
# shellcheck disable=SC2086
cmake --build "$dir" ${ZRK_TARGETS:+--target $ZRK_TARGETS}
ctest --test-dir "$dir" --output-on-failure -j2 "$@"
