# Sourced by the build scripts: compiles through ccache when it is installed, so that a second
# build of the same sources (another checkout of the project on this machine included) reuses the
# objects of the first. Paths are taken relative to the checkout and the build folder is left out
# of the hash, so that two checkouts in different folders share the cache. Sets `launcher` to the
# cmake arguments that turn it on (none without ccache).
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
