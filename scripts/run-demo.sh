#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the main job on a small study: the demo
# study is created (mkstudy), its keyword text file imported (econload), its stage-damage
# functions computed from the structure inventory (stagedmg), its expected and equivalent
# annual damage computed (eadrun, eqadrun) and its result reports written (tabout).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build=${ZEB_BUILD_DIR:-$root/build}
bash "$root/scripts/demo/make-demo.sh" "$build/bin" "$build/demo"
