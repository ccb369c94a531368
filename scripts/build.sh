#!/usr/bin/env bash
# Configures and builds the whole project, tests and benchmarks included, into build/ (or
# $ZEB_BUILD_DIR), CMAKE_BUILD_PARALLEL_LEVEL jobs at a time when it is set, else one per core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEB_BUILD_DIR:-$root/build}
source "$root/scripts/compiler-cache.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEB_BUILD_TESTS=ON -DZEB_BUILD_BENCH=ON \
      "${launcher[@]}"
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
