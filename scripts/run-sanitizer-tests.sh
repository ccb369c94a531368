#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (cmake -DZEB_SANITIZE=ON)
# in build-asan (or $ZEB_ASAN_BUILD_DIR) and runs the whole test suite there. A memory fault,
# undefined behaviour or a leak of our code fails the test that meets it, and any report a
# sanitizer wrote during the run (a program started by a test included) fails the script. The build
# and the tests take CMAKE_BUILD_PARALLEL_LEVEL jobs at a time when it is set, else one per core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEB_ASAN_BUILD_DIR:-$root/build-asan}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
source "$root/scripts/compiler-cache.sh"
# -O1 and line tables only: the instrumented build then takes about as long as the normal one,
# and the reports still name file and line.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEB_SANITIZE=ON \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
      -DZEB_BUILD_TESTS=ON -DZEB_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build "$build" -j "$jobs"
reports="$build/sanitizer-reports"
rm -rf "$reports"
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" || status=$?
if [ -n "$(ls -A "$reports" 2>/dev/null)" ]; then
  for report in "$reports"/*; do
    echo "== $report" >&2
    cat "$report" >&2
  done
  echo "run-sanitizer-tests: the sanitizers reported faults (above; kept in $reports)" >&2
  status=1
fi
exit "$status"
