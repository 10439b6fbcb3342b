#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup-debian.sh
build=${TV_BUILD_DIR:-build}
# Lets clones in other folders (CI) reuse the compiler cache.
export CCACHE_BASEDIR="$PWD"
# Configure only a new build folder: an existing build re-runs CMake by itself when a
# CMakeLists.txt or a globbed folder changed.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja
fi
cmake --build "$build" -j "$(nproc)" --target tovrin
exec "$build/app/tovrin" "$@"
