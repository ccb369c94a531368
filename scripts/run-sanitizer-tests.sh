#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (cmake -DZEB_SANITIZE=ON)
# in build-asan (or $ZEB_ASAN_BUILD_DIR) and runs the whole test suite there. A memory fault,
# undefined behaviour or a leak of our code fails the test that meets it; the tests run through
# tests/sanitized-run.sh, which sets the sanitizers' options.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEB_ASAN_BUILD_DIR:-$root/build-asan}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEB_SANITIZE=ON \
      -DZEB_BUILD_TESTS=ON -DZEB_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
