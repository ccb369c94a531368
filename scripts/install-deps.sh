#!/usr/bin/env bash
# Installs what the build, the tests and the benchmarks need, from Debian's packages.
#   install-deps.sh            everything CI needs
#   install-deps.sh programs   only what building the programs needs (scripts/run-demo.sh)
set -euo pipefail
packages=(build-essential cmake ninja-build
          libgtest-dev libgmock-dev libbenchmark-dev libboost-math-dev
          clang libclang-rt-14-dev
          python3 python3-dbfread shapelib
          qt6-base-dev qt6-tools-dev qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-qpa-plugins
          xvfb xauth fonts-dejavu-core)
if [ "${1:-}" = programs ]; then
  # zebmain is one of the programs: it needs Qt 6 to build and a font to show.
  packages=(build-essential cmake ninja-build
            qt6-base-dev qt6-tools-dev qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-qpa-plugins
            fonts-dejavu-core)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
