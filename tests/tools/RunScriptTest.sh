#!/usr/bin/env bash
# tools/run.sh typed in another folder than the clone: a relative file name on its command line
# names a file of the folder it was typed in, on both of its ways to the program (the quick start
# of a built program and the start after a build). The clone is a copy holding the script and a
# stand-in program that reports the folder it runs in and whether it finds its argument.
set -euo pipefail
source_root=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/run-script.XXXXXX")
trap 'rm -rf "$work"' EXIT

clone="$work/clone"
mkdir -p "$clone/tools" "$clone/build/app" "$work/typed in"
cp "$source_root/tools/run.sh" "$clone/tools/run.sh"
# The set-up is what the script runs before a build; here it has nothing to install.
printf '#!/bin/sh\nexit 0\n' >"$clone/tools/setup-debian.sh"
cat >"$clone/build/app/tovrin" <<'PROGRAM'
#!/bin/sh
if [ -f "$1" ]; then echo "found $1 in $PWD"; else echo "no $1 in $PWD"; fi
PROGRAM
chmod +x "$clone/tools/run.sh" "$clone/tools/setup-debian.sh" "$clone/build/app/tovrin"
echo picture >"$work/typed in/pic.png"

failed=0
expect() {
  local way=$1 out
  out=$(cd "$work/typed in" && "$2" pic.png 2>&1) || true
  if [ "$out" = "found pic.png in $work/typed in" ]; then
    echo "ok: $way"
  else
    echo "FAILED: $way: $out"
    failed=1
  fi
}

# A stamp newer than every file: the quick way starts the program without the build tool.
touch -d '+1 hour' "$clone/build/.run-ready"
expect "a built program started at once" "$clone/tools/run.sh"

# No stamp: the set-up and the build run first. A stand-in build tool leaves the program as it is.
rm -f "$clone/build/.run-ready"
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
chmod +x "$work/bin/cmake"
touch "$clone/build/build.ninja"
PATH="$work/bin:$PATH" expect "a program started after its build" "$clone/tools/run.sh"

# An absolute build folder is a folder of its own, wherever the command was typed.
touch -d '+1 hour' "$clone/build/.run-ready"
TV_BUILD_DIR="$clone/build" expect "a build folder given by its full path" "$clone/tools/run.sh"
exit $failed
