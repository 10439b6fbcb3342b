#!/usr/bin/env bash
# Builds the fuzz project (fuzz/CMakeLists.txt) with clang 16 into build-fuzz/ (or
# $TV_FUZZ_BUILD_DIR): the native readers' targets link the image core, whose constrained
# out-of-line members clang 14 cannot compile. Run by hand, e.g.
#   fuzz/native/build.sh && build-fuzz/fuzz_native_tiles -max_total_time=600 \
#       /tmp/tiles-found tests/fileformats/native/corpus/tiles
# (the first folder collects new inputs; the corpus folder holds the seeds).
set -euo pipefail
cd "$(dirname "$0")/../.."
./tools/setup-debian.sh --fuzz
build="${TV_FUZZ_BUILD_DIR:-build-fuzz}"
CC=clang-16 CXX=clang++-16 cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
nice cmake --build "$build" -j"${TV_JOBS:-4}" \
  --target fuzz_native_pack fuzz_native_tiles fuzz_native_rows fuzz_native_tvp fuzz_native_description \
  fuzz_native_autosave_path
