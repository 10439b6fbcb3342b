#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
set -euo pipefail
# A relative file name on the command line means the folder the command was typed in: the program
# starts there, while the set-up and the build run in the clone.
typed_in=$PWD
cd "$(dirname "$0")/.."
build=${TV_BUILD_DIR:-build}
case $build in
  /*) exe="$build/app/tovrin" ;;
  *) exe="$PWD/$build/app/tovrin" ;;
esac
# Left by the last start whose set-up and build succeeded.
stamp="$build/.run-ready"

# The quick way in: a program built after every change to the sources (a file changed, added or
# removed; a removal or addition changes its folder's time too) and after the last set-up starts
# at once, without the package check and without asking the build tool.
if [ -x "$exe" ] && [ -f "$stamp" ] && [ ! tools/setup-debian.sh -nt "$stamp" ]; then
  newer=$(find . \( -path './.*' -o -path './build*' -o -path "./${build#./}" \) -prune -o -newer "$stamp" -print -quit)
  if [ -z "$newer" ]; then
    cd "$typed_in"
    exec "$exe" "$@"
  fi
fi

./tools/setup-debian.sh
# Lets clones in other folders (CI) reuse the compiler cache.
export CCACHE_BASEDIR="$PWD"
# Configure only a new build folder: an existing build re-runs CMake by itself when a
# CMakeLists.txt or a globbed folder changed.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja
fi
# The stamp is taken before the build: a source changed while it runs is newer than the stamp,
# so the next start builds again.
touch "$stamp.next"
cmake --build "$build" -j "$(nproc)" --target tovrin
mv -f "$stamp.next" "$stamp"
cd "$typed_in"
exec "$exe" "$@"
