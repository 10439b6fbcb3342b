#!/usr/bin/env bash
# Builds every fuzz target of fuzz/CMakeLists.txt and of the fuzz/<folder>/ that have their own,
# and the folders' seed writers (the target fuzz_all), with clang 16, libFuzzer and the address and undefined-behaviour sanitizers, into
# build-fuzz/ (or $TV_FUZZ_BUILD_DIR). Apart from the test command's build; run by hand.
# Debian 12's clang 14 cannot compile image/ImageTile.cpp (an out-of-class member definition
# with a requires-clause), so this uses Debian's clang-16 and its libFuzzer runtime
# (libclang-rt-16-dev), installed with apt-get through tools/setup-debian.sh --fuzz.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TV_FUZZ_BUILD_DIR:-$root/build-fuzz}

"$root/tools/setup-debian.sh" --fuzz

export CCACHE_BASEDIR=$root
cmake -S "$root/fuzz" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo
nice cmake --build "$build" -j "${TV_FUZZ_JOBS:-4}" --target fuzz_all
echo "Fuzz targets in $build:"
find "$build" -maxdepth 3 -type f -name 'fuzz_*' -perm -u+x ! -name 'fuzz_*_seeds' -printf '  %f\n' | sort
