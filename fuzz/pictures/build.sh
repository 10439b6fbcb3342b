#!/usr/bin/env bash
# Builds the picture readers' fuzz targets (fuzz/CMakeLists.txt) with clang 16 into build-fuzz/
# (or $TV_FUZZ_BUILD_DIR): they link the image core, whose constrained out-of-line members clang
# 14 cannot compile. Run by hand, e.g.
#   fuzz/pictures/build.sh && build-fuzz/fuzz_picture_png -max_total_time=600 \
#       /tmp/png-found tests/fileformats/pictures/corpus/png
# (the first folder collects new inputs; the corpus folder holds the seeds).
set -euo pipefail
cd "$(dirname "$0")/../.."
./tools/setup-debian.sh --fuzz
build="${TV_FUZZ_BUILD_DIR:-build-fuzz}"
CC=clang-16 CXX=clang++-16 cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
nice cmake --build "$build" -j"${TV_JOBS:-4}" \
  --target fuzz_picture_bmp fuzz_picture_png fuzz_picture_jpeg fuzz_picture_tiff fuzz_picture_psd \
  fuzz_picture_layered_psd
