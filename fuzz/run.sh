#!/usr/bin/env bash
# Runs the fuzz targets built by fuzz/build.sh, each for a while, and reports what they did.
#   fuzz/run.sh [seconds per target, default 60] [name pattern, default every target]
# Each target starts from its stored damaged samples (tests/<folder>/corpus/<Name>/ unless its
# folder names another place) and the seeds its folder's writers make
# (build-fuzz/seeds/<folder>/<Name>/). What it learns grows in build-fuzz/corpus/<target>/,
# inputs that break it land in build-fuzz/findings/<target>/ and its output in
# build-fuzz/logs/<target>.log. $TV_FUZZ_PARALLEL targets run at once (default 1).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TV_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
pattern=${2:-}
parallel=${TV_FUZZ_PARALLEL:-1}
# Harnesses that read files write them to a scratch folder many thousand times a second, and the
# program's writers flush every file to disk: keep the scratch folders in memory where possible.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

mapfile -t targets < <(find "$build" -type f -name 'fuzz_*' -perm -u+x ! -name 'fuzz_*_seeds' \
  ! -path '*/CMakeFiles/*' | sort)
mapfile -t writers < <(find "$build" -type f -name 'fuzz_*_seeds' -perm -u+x ! -path '*/CMakeFiles/*')
if [ ${#targets[@]} -eq 0 ]; then
  echo "No fuzz targets in $build: run fuzz/build.sh first." >&2
  exit 1
fi

for writer in "${writers[@]}"; do
  folder=$(basename "$writer")
  folder=${folder#fuzz_}
  folder=${folder%_seeds}
  rm -rf "$build/seeds/$folder"
  mkdir -p "$build/seeds/$folder"
  "$writer" "$build/seeds/$folder"
done

run_one() {
  local exe=$1 seconds=$2 root=$3 build=$4
  local target folder name
  target=$(basename "$exe")
  folder=${target#fuzz_}
  folder=${folder%%_*}
  name=${target#fuzz_"$folder"_}
  mkdir -p "$build/corpus/$target" "$build/findings/$target" "$build/logs"
  local dirs=("$build/corpus/$target")
  local samples
  samples=$(awk -v t="$target" '$1 == t {print $2}' "$build/fuzz-samples.txt" 2>/dev/null || true)
  [ -n "$samples" ] && [ -d "$samples" ] && dirs+=("$samples")
  [ -d "$build/seeds/$folder/$name" ] && dirs+=("$build/seeds/$folder/$name")
  # Findings should not end the run: each goes to the findings folder and fuzzing goes on.
  local symbolizer
  symbolizer=$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer || true)
  (cd "$build/findings/$target" && ASAN_SYMBOLIZER_PATH=$symbolizer QT_QPA_PLATFORM=offscreen "$exe" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -artifact_prefix="$build/findings/$target/" "${dirs[@]}" > "$build/logs/$target.log" 2>&1) || true
}
export -f run_one

printf '%s\n' "${targets[@]}" | grep -e "${pattern:-.}" |
  xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$root" "$build"

printf '%-36s %12s %8s %8s\n' target executions corpus findings
for exe in "${targets[@]}"; do
  target=$(basename "$exe")
  log="$build/logs/$target.log"
  [ -f "$log" ] || continue
  echo "$target" | grep -qe "${pattern:-.}" || continue
  runs=$(grep -o '^#[0-9]*' "$log" | tr -d '#' | sort -n | tail -1)
  corpus=$(find "$build/corpus/$target" -type f | wc -l)
  findings=$(find "$build/findings/$target" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)
  printf '%-36s %12s %8s %8s\n' "$target" "$runs" "$corpus" "$findings"
done
