#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs the storage-engine fuzzer
# for a bounded time over its seed corpus (fuzz/corpus/xbase: a valid table and the malformed
# cases). A crash, a leak or a hang fails the script; the input that caused it is kept in the
# build folder. The build takes CMAKE_BUILD_PARALLEL_LEVEL jobs at a time when it is set, else one
# per core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEB_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${ZEB_FUZZ_SECONDS:-60}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "run-fuzz: clang++ is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DZEB_BUILD_FUZZ=ON -DZEB_BUILD_TESTS=OFF -DZEB_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target xbase_fuzz

work="$build/corpus/xbase"
mkdir -p "$work" "$build/artifacts"
echo "run-fuzz: xbase_fuzz for ${seconds} s"
"$build/fuzz/xbase_fuzz" "$work" "$root/fuzz/corpus/xbase" \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/" 2>"$build/xbase_fuzz.log" || {
  tail -n 60 "$build/xbase_fuzz.log" >&2
  echo "run-fuzz: xbase_fuzz failed; the input is in $build/artifacts" >&2
  exit 1
}
grep -E '^(stat::number_of_executed_units|Done)' "$build/xbase_fuzz.log" || true
echo "run-fuzz: no failure found"
