#!/usr/bin/env bash
# The display smoke test of zebmain, as CTest runs it:
#   run-smoke.sh SMOKE_PROGRAM BIN_FOLDER MAKE_DEMO_SCRIPT WORK_FOLDER
# Builds the demo study in WORK_FOLDER when it is not there yet (make-demo.sh with the built
# programs), then runs the smoke program on a virtual display (xvfb-run) on that study.
set -euo pipefail
smoke=$1
bin=$2
make_demo=$3
work=$4

if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run-smoke: xvfb-run is not installed (scripts/install-deps.sh installs xvfb and xauth)" >&2
    exit 1
fi
mkdir -p "$work"
study="$work/BearCreek.sty"
if [ ! -f "$study" ]; then
    if ! bash "$make_demo" "$bin" "$work" >"$work/make-demo.log" 2>&1; then
        tail -n 40 "$work/make-demo.log" >&2
        echo "run-smoke: the demo study could not be made" >&2
        exit 1
    fi
fi
cd "$work"
xvfb-run -a -s "-screen 0 1280x1024x24" "$smoke" "$study"
