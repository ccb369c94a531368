#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the main job on a small study.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build=${ZEB_BUILD_DIR:-$root/build}
cat <<'MSG'
Built. The programs of the system come in steps: the storage engine and the numerics
library are built and tested now; mkstudy, econload, stagedmg, eadrun, eqadrun, tabout
and wspget will create a demo study here and compute its stage-damage functions,
expected annual damage and equivalent annual damage as they arrive.
MSG
