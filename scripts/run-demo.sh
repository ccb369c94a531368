#!/usr/bin/env bash
# Installs what building the programs needs, builds the programs alone (no tests, no
# benchmarks) into build/bin (or $ZEB_BUILD_DIR/bin) and runs the main job on a small study: the
# demo study is created (mkstudy), its keyword text file imported (econload), its stage-damage
# functions computed from the structure inventory (stagedmg), its expected and equivalent annual
# damage computed (eadrun, eqadrun) and its result reports written (tabout), in build/demo.
# The build runs CMAKE_BUILD_PARALLEL_LEVEL jobs at a time when it is set, else one per core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEB_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh" programs
# A build folder made by scripts/build.sh keeps its settings; a new one builds no tests.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEB_BUILD_TESTS=OFF -DZEB_BUILD_BENCH=OFF
fi
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target programs
bash "$root/scripts/demo/make-demo.sh" "$build/bin" "$build/demo"
