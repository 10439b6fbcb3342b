#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup-debian.sh
build=${TV_BUILD_DIR:-build}
# Lets clones in other folders (CI) reuse the compiler cache.
export CCACHE_BASEDIR="$PWD"
# Debug information would otherwise tie every cached object to the folder it was built in.
export CCACHE_NOHASHDIR=1
jobs=$(nproc)
# Configure only a new build folder; an existing one re-runs CMake by itself when needed.
# A new folder is built optimised as usual but without debug information: it makes up a third of
# the compile time and most of the link time, and a test run does not need it. Developers'
# folders configured by hand keep the default (with debug information). The benchmarks are left
# out of a new folder too: the tests never run them, and tools/setup-bench.sh turns them on.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
fi
cmake --build "$build" -j "$jobs"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "$jobs"
