#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup-debian.sh
build=${TV_BUILD_DIR:-build}
# Lets clones in other folders (CI) reuse the compiler cache.
export CCACHE_BASEDIR="$PWD"
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja
cmake --build "$build" -j "$jobs"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "$jobs"
