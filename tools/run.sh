#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup-debian.sh
build=${TV_BUILD_DIR:-build}
# Lets clones in other folders (CI) reuse the compiler cache.
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$build" -G Ninja
cmake --build "$build" -j "$(nproc)"
if [ -x "$build/app/tovrin" ]; then
  exec "$build/app/tovrin" "$@"
fi
echo "Everything is built; the application itself does not exist yet, so there is nothing to start."
