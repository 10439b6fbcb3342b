#!/usr/bin/env bash
# Times vips and ImageMagick from the command line on the filters of
# bench_filters_engine's blur benchmarks (BlurFiltersBench.cpp), on a
# 4299 x 8100 four-band 8-bit picture (34.8 megapixels), threaded and on one
# thread, as yardsticks for our figures. GEGL, whose start-up alone takes
# seconds, is timed in process by bench/peers/gegl (bench_peers_gegl).
# Needs the Debian packages libvips-tools and imagemagick
# (tools/setup-bench.sh installs them); nothing here is built or linked, and
# no test runs it.
#
# The tools read and write files: each line also times a plain copy through
# the same files and gives the filter's time without it. The kernels are
# alike, not equal: the vips line is 41 equal taps, ImageMagick's motion
# blur has its own weights.
#
# Usage: compare-peers.sh [section ...]   sections: motion unsharp
#        (default: both). Runs per timing: PEER_RUNS (default 1; best kept).
set -euo pipefail
command -v vips > /dev/null || { echo "vips not found: run tools/setup-bench.sh" >&2; exit 1; }
# The Debian binary itself, whatever else is first in PATH.
im=/usr/bin/convert-im6.q16
[ -x "$im" ] || { echo "ImageMagick's convert not found (Debian's imagemagick)" >&2; exit 1; }
runs=${PEER_RUNS:-1}
dir=$(mktemp -d "${TMPDIR:-/tmp}/blur-peers.XXXXXX")
trap 'rm -rf "$dir"' EXIT

# A noisy picture with an alpha band.
vips gaussnoise "$dir/noise.v" 4299 8100 --mean 128 --sigma 60
vips cast "$dir/noise.v" "$dir/grey.v" uchar
vips bandjoin "$dir/grey.v $dir/grey.v $dir/grey.v $dir/grey.v" "$dir/in.v"
vips copy "$dir/in.v" "$dir/in.tif"
"$im" "$dir/in.tif" "$dir/in.mpc"
rm "$dir/noise.v" "$dir/grey.v" "$dir/in.tif"

# Best of $runs runs, in seconds; a run is stopped after PEER_TIMEOUT
# seconds (default 900), and its time then reads as that limit.
best() {
  local best=
  for _ in $(seq "$runs"); do
    local start end t
    start=$(date +%s.%N)
    timeout "${PEER_TIMEOUT:-900}" "$@" > /dev/null 2>&1 || true
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

# report <label> <time> <copy time>
report() { printf '%-44s %8.2f s   (%.2f s without the copy)\n' "$1" "$2" "$(echo "$2 - $3" | bc)"; }

threads() { # <label> <copy command...> -- <filter command...>, threaded and on one thread
  local label=$1; shift
  local copy=() filter=()
  while [ "$1" != "--" ]; do copy+=("$1"); shift; done
  shift
  filter=("$@")
  local c t c1 t1
  c=$(best env "${copy[@]}")
  t=$(best env "${filter[@]}")
  c1=$(best env VIPS_CONCURRENCY=1 MAGICK_THREAD_LIMIT=1 "${copy[@]}")
  t1=$(best env VIPS_CONCURRENCY=1 MAGICK_THREAD_LIMIT=1 "${filter[@]}")
  report "$label, threaded" "$t" "$c"
  report "$label, one thread" "$t1" "$c1"
}

printf '41 1 41 0\n%s\n' "$(printf '1 %.0s' $(seq 41))" > "$dir/line.mat"
vipscopy=(vips copy "$dir/in.v" "$dir/out.v")
imcopy=("$im" "$dir/in.mpc" "$dir/out.mpc")

for section in ${@:-motion unsharp}; do
  case "$section" in
    motion)
      threads "vips conv, 41-tap line at 0 degrees" "${vipscopy[@]}" -- \
        vips conv "$dir/in.v" "$dir/out.v" "$dir/line.mat" --precision integer
      for angle in 0 30; do
        threads "ImageMagick -motion-blur 20x6.6 at $angle" "${imcopy[@]}" -- \
          "$im" "$dir/in.mpc" -motion-blur "20x6.6+$angle" "$dir/out.mpc"
      done
      ;;
    unsharp)
      threads "ImageMagick -unsharp 0x10+1+0" "${imcopy[@]}" -- \
        "$im" "$dir/in.mpc" -unsharp 0x10+1+0 "$dir/out.mpc"
      ;;
    *) echo "unknown section $section" >&2; exit 1 ;;
  esac
done
