#!/usr/bin/env bash
# Builds the libFuzzer targets of the native readers with clang 16, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ (or $TV_FUZZ_BUILD_DIR). Run by hand, e.g.
#   fuzz/native/build.sh && build-fuzz/fuzz/native/fuzz_native_tiles -max_total_time=600 \
#       /tmp/tiles-corpus fuzz/native/corpus/tiles
# (the first folder collects new inputs; the corpus folders are the seeds).
set -euo pipefail
cd "$(dirname "$0")/../.."
./tools/setup-debian.sh --fuzz
build="${TV_FUZZ_BUILD_DIR:-build-fuzz}"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DTV_BUILD_TESTS=OFF -DTV_BUILD_BENCH=OFF -DTV_BUILD_FUZZ=ON -DTV_WARNINGS_AS_ERRORS=OFF
nice cmake --build "$build" -j"${TV_JOBS:-4}" \
  --target fuzz_native_pack fuzz_native_tiles fuzz_native_rows fuzz_native_tvp
