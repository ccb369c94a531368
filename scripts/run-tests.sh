#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build=${ZEB_BUILD_DIR:-$root/build}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
# The whole suite again, built with the address and undefined-behaviour sanitizers.
bash "$root/scripts/run-sanitizer-tests.sh"
# Bounded fuzzing of the file readers.
if [ -x "$root/scripts/run-fuzz.sh" ]; then
  bash "$root/scripts/run-fuzz.sh"
fi
