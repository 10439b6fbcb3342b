#!/usr/bin/env bash
# Times libvips' gaussblur on a 4299 x 8100 four-band 8-bit picture (34.8
# megapixels), on all threads and on one, as a yardstick for the Gauss32
# figures of bench_filters_engine. Needs the vips command (Debian package
# libvips-tools); nothing here is built or linked, and no test runs it.
# Usage: compare-vips.sh [sigma ...]   (default: 10)
set -euo pipefail
command -v vips > /dev/null || { echo "vips not found; install Debian's libvips-tools" >&2; exit 1; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/vips-gauss.XXXXXX")
trap 'rm -rf "$dir"' EXIT
vips gaussnoise "$dir/noise.v" 4299 8100 --mean 128 --sigma 60
vips cast "$dir/noise.v" "$dir/grey.v" uchar
vips bandjoin "$dir/grey.v $dir/grey.v $dir/grey.v $dir/grey.v" "$dir/in.v"
rm "$dir/noise.v" "$dir/grey.v"

# Best of three runs, in seconds.
best() {
  local best=
  for _ in 1 2 3; do
    local start end t
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

for sigma in "${@:-10}"; do
  threaded=$(best vips gaussblur "$dir/in.v" "$dir/out.v" "$sigma")
  single=$(best env VIPS_CONCURRENCY=1 vips gaussblur "$dir/in.v" "$dir/out.v" "$sigma")
  echo "gaussblur sigma $sigma: threaded $threaded s, one thread $single s"
done
