#!/bin/sh
# Runs bench/app/progress_gaps on pictures of SIZE pixels square (default 6000), pinned to CPUS
# (taskset's list, default 0,1: a two-core machine), headless, and prints the machine load before
# and after beside its lines.
#   bench/app/progress_gaps.sh BUILD_DIR [CPUS] [SIZE] [CASES]
# CASES is a comma-separated list of case names (progress_gaps --list); default all.
set -eu
build=${1:?build folder}
cpus=${2:-0,1}
size=${3:-6000}
cases=${4:-}
program="$build/bench/app/progress_gaps"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
echo "before: $(uptime)"
if [ -n "$cases" ]; then
  taskset -c "$cpus" "$program" --size "$size" --cases "$cases" 2>/dev/null
else
  taskset -c "$cpus" "$program" --size "$size" 2>/dev/null
fi
echo "after: $(uptime)"
