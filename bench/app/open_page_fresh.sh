#!/bin/sh
# Opens the comic page as .tvp and as PSD in fresh processes, ROUNDS times each (default 5),
# alternating the two, and prints every run and the best of each (by open_ms) with the machine
# load beside it.
#   bench/app/open_page_fresh.sh BUILD_DIR [ROUNDS] [CPUS]
# CPUS is taskset's list (default 0-7). The page is painted and saved once into a scratch folder.
set -eu
build=${1:?build folder}
rounds=${2:-5}
cpus=${3:-0-7}
program="$build/bench/app/open_page_fresh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
taskset -c "$cpus" "$program" make "$work"
ls -l "$work/page.tvp" "$work/page.psd"
for round in $(seq "$rounds"); do
  for file in page.tvp page.psd; do
    line=$(taskset -c "$cpus" "$program" open "$work/$file" 2>/dev/null)
    echo "$file $line load $(cut -d' ' -f1 /proc/loadavg)" | tee -a "$work/runs"
  done
done
for file in page.tvp page.psd; do
  printf 'best %s: ' "$file"
  grep "^$file " "$work/runs" | sort -n -k5 | head -1
done
