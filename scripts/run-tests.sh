#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite: the normal build, the
# sanitizer build and the fuzzing build. Builds and test runs take CMAKE_BUILD_PARALLEL_LEVEL jobs at
# a time when it is set, else one per core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build=${ZEB_BUILD_DIR:-$root/build}
ctest --test-dir "$build" --output-on-failure -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# The whole suite again, built with the address and undefined-behaviour sanitizers.
bash "$root/scripts/run-sanitizer-tests.sh"
# Bounded fuzzing of the file readers.
if [ -x "$root/scripts/run-fuzz.sh" ]; then
  bash "$root/scripts/run-fuzz.sh"
fi
