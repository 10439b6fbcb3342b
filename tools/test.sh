#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite and the end-to-end
# checks of the program in a real window, then builds and tests the vector kernels once more
# unoptimised.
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
# Here, with the compiler and flags the project knows, every warning stops the build (TV_WERROR);
# a folder made before that was an option gets it too.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_BUILD_BENCH=OFF -DTV_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
elif ! grep -q '^TV_WERROR:' "$build/CMakeCache.txt"; then
  cmake "$build" -DTV_WERROR=ON >/dev/null
fi
cmake --build "$build" -j "$jobs"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "$jobs")

# Then two passes at once, since the first mostly waits on the program and the second mostly
# computes: on two cores that saves several minutes. Each writes to a log of its own in the
# build folder, printed whole when it ends, so their lines never mix.
#
# The built program itself in a real window: a private X server (Xvfb) with a window manager
# (openbox), the user's clicks, drags and keys given through xdotool, and the screen and the
# program's files read back. These find what the offscreen tests cannot (activations, focus and
# repaints that only a window manager brings), on a desktop at 100 % and on one at 200 %, each
# its own server, run side by side; about four minutes. Their verdicts do not depend on the load
# (the checks wait on what the program reports, never on a sleep). Where no X server can start
# they say so in one line and are skipped.
#
# The libraries that hold vector kernels (image/, filters/engine/) and their tests once more,
# unoptimised (a Debug build without debug information, in a folder of its own): there every call
# the optimiser would have inlined is a real one, so a vector passed between code built for
# different instruction sets fails their tests, and VectorBlocks.NoVectorCrossesACallOutOfLine
# finds any function left out of line that takes one (image/VectorBlocks.h). Only the tests of
# those two folders are built here ("_NOT_BUILT" stands for the others). The runs named after their
# executable (tests_forms.AllInOneProcessAtScale2, tests_app.DropperAtScale1.5, ...) start a whole
# executable once more, in one process or on a scaled desktop: they were had in the optimised build,
# and most of their executables are not built here. It runs at a lower priority, so the program
# under the real-window checks is never starved by the compiler.
checked="${build%/}-O0"
unoptimised() {
  if [ ! -f "$checked/build.ninja" ]; then
    cmake -S . -B "$checked" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTV_BUILD_BENCH=OFF -DTV_WERROR=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-O0" -DCMAKE_C_FLAGS_DEBUG="-O0"
  fi
  cmake --build "$checked" -j "$jobs" --target tests_image tests_filters_engine
  cd "$checked"
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "$jobs" -E '_NOT_BUILT$|^tests_[a-z0-9_]+\.'
}
mkdir -p "$checked"
(set -e; renice -n 10 -p "$BASHPID" >/dev/null || true; unoptimised) >"$build/unoptimised.log" 2>&1 &
unoptimised_pid=$!
scales=(1 2)
scale_pids=()
for scale in "${scales[@]}"; do
  E2E_SCALES=$scale ./tests/e2e/run.sh "$build/app/tovrin" >"$build/e2e-scale$scale.log" 2>&1 &
  scale_pids+=($!)
done
status=0
for i in "${!scales[@]}"; do
  wait "${scale_pids[$i]}" || status=1
  cat "$build/e2e-scale${scales[$i]}.log"
done
wait "$unoptimised_pid" || status=1
cat "$build/unoptimised.log"
exit "$status"
