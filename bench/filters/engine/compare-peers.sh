#!/usr/bin/env bash
# Times general graphics tools on the filters of bench_filters_engine's blur
# benchmarks (BlurFiltersBench.cpp), on a 4299 x 8100 four-band 8-bit
# picture (34.8 megapixels), threaded and on one thread, as yardsticks for
# our figures. Needs the Debian packages libvips-tools, gegl and imagemagick
# (tools/setup-bench.sh installs them); nothing here is built or linked, and
# no test runs it.
#
# The tools read and write files: each section also times a plain copy
# through the same files, and prints the filter's time with and without it.
# The kernels are alike, not equal: the vips line is 41 equal taps, GEGL and
# ImageMagick use their own weights; GEGL's zoom blur stands in for the
# radial blur. GEGL works in floating point.
#
# Usage: compare-peers.sh [section ...]   sections: motion unsharp lens radial
#        (default: all). Runs per timing: PEER_RUNS (default 1; best is kept).
#        GEGL_ONLY=1 leaves out vips and ImageMagick.
set -euo pipefail
for tool in vips gegl; do
  command -v "$tool" > /dev/null || { echo "$tool not found: run tools/setup-bench.sh" >&2; exit 1; }
done
# The Debian binary itself, whatever else is first in PATH.
im=/usr/bin/convert-im6.q16
[ -x "$im" ] || { echo "ImageMagick's convert not found (Debian's imagemagick)" >&2; exit 1; }
runs=${PEER_RUNS:-1}
dir=$(mktemp -d "${TMPDIR:-/tmp}/blur-peers.XXXXXX")
trap 'rm -rf "$dir"' EXIT

# A noisy picture with an alpha band, as vips, GEGL and ImageMagick read it.
vips gaussnoise "$dir/noise.v" 4299 8100 --mean 128 --sigma 60
vips cast "$dir/noise.v" "$dir/grey.v" uchar
vips bandjoin "$dir/grey.v $dir/grey.v $dir/grey.v $dir/grey.v" "$dir/in.v"
vips copy "$dir/in.v" "$dir/in.tif"
"$im" "$dir/in.tif" "$dir/in.mpc"
rm "$dir/noise.v" "$dir/grey.v"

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
  c1=$(best env VIPS_CONCURRENCY=1 GEGL_THREADS=1 MAGICK_THREAD_LIMIT=1 "${copy[@]}")
  t1=$(best env VIPS_CONCURRENCY=1 GEGL_THREADS=1 MAGICK_THREAD_LIMIT=1 "${filter[@]}")
  report "$label, threaded" "$t" "$c"
  report "$label, one thread" "$t1" "$c1"
}

printf '41 1 41 0\n%s\n' "$(printf '1 %.0s' $(seq 41))" > "$dir/line.mat"
vipscopy=(vips copy "$dir/in.v" "$dir/out.v")
geglcopy=(gegl "$dir/in.tif" -o "$dir/out.tif")
# GEGL filters in floating point; converting back to bytes lets it write
# the same file as the copy does.
u8=(convert-format "format=R'G'B'A u8")
imcopy=("$im" "$dir/in.mpc" "$dir/out.mpc")

for section in "${@:-motion unsharp lens radial}"; do
  for s in $section; do
    case "$s" in
      motion)
        [ -n "${GEGL_ONLY:-}" ] || threads "vips conv, 41-tap line at 0 degrees" "${vipscopy[@]}" -- \
          vips conv "$dir/in.v" "$dir/out.v" "$dir/line.mat" --precision integer
        for angle in 0 30; do
          threads "GEGL motion-blur-linear 20 at $angle degrees" "${geglcopy[@]}" -- \
            gegl "$dir/in.tif" -o "$dir/out.tif" -- motion-blur-linear length=20 angle=$angle "${u8[@]}"
          [ -n "${GEGL_ONLY:-}" ] || threads "ImageMagick -motion-blur 20x6.6 at $angle" "${imcopy[@]}" -- \
            "$im" "$dir/in.mpc" -motion-blur "20x6.6+$angle" "$dir/out.mpc"
        done
        ;;
      unsharp)
        threads "GEGL unsharp-mask std-dev 10 scale 1" "${geglcopy[@]}" -- \
          gegl "$dir/in.tif" -o "$dir/out.tif" -- unsharp-mask std-dev=10 scale=1 "${u8[@]}"
        [ -n "${GEGL_ONLY:-}" ] || threads "ImageMagick -unsharp 0x10+1+0" "${imcopy[@]}" -- \
          "$im" "$dir/in.mpc" -unsharp 0x10+1+0 "$dir/out.mpc"
        ;;
      lens)
        for radius in 10 30; do
          threads "GEGL lens-blur radius $radius" "${geglcopy[@]}" -- \
            gegl "$dir/in.tif" -o "$dir/out.tif" -- lens-blur radius=$radius "${u8[@]}"
        done
        ;;
      radial)
        threads "GEGL motion-blur-zoom factor 0.0055 (centre)" "${geglcopy[@]}" -- \
          gegl "$dir/in.tif" -o "$dir/out.tif" -- motion-blur-zoom center-x=0.5 center-y=0.5 factor=0.0055 "${u8[@]}"
        ;;
      *) echo "unknown section $s" >&2; exit 1 ;;
    esac
  done
done
