#!/usr/bin/env bash
# Installs the general graphics libraries that bench/peers measures our kernels against, then
# reconfigures the build so the benchmarks, the peer benchmark among them, are built. Only the
# benchmarks use them; the application, its libraries and the test command never do.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup-debian.sh

packages=(libpixman-1-dev libvips-dev libmypaint-dev libopencv-dev valgrind)
# Peers of the blur benchmarks: bench/filters/engine/compare-peers.sh and bench/peers/gegl.
packages+=(libvips-tools imagemagick libgegl-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=${TV_BUILD_DIR:-build}
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$build" -G Ninja -DTV_BUILD_BENCH=ON
cmake --build "$build" -j "$(( $(nproc) < 4 ? $(nproc) : 4 ))" --target bench_peers bench_peers_gegl
echo "Run: $build/bench/peers/bench_peers and $build/bench/peers/gegl/bench_peers_gegl"
