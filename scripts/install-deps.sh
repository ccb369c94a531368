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
          xvfb xauth fonts-dejavu-core locales ccache)
if [ "${1:-}" = programs ]; then
  # zebmain is one of the programs: it needs Qt 6 to build and a font to show.
  packages=(build-essential cmake ninja-build
            qt6-base-dev qt6-tools-dev qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-qpa-plugins
            fonts-dejavu-core)
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests read and write numbers under a comma-decimal locale as well (the window program runs
# under the user's): de_DE.UTF-8 is generated when it is not there.
if [ "${1:-}" != programs ] && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  $SUDO locale-gen
fi
