# shellcheck shell=bash
# shellcheck disable=SC2034  # the state here is read by run.sh
# Helpers of the end-to-end checks (sourced by run.sh): a private X server with a window manager,
# one folder per run of the program, its test log read back, real pointer and key input through
# xdotool and the screen read back through ImageMagick.

E2E_PROGRAM=""   # the program under test
E2E_WORK=""      # everything the checks write, removed at the end
E2E_DISPLAY=""
E2E_XVFB=""      # process ids of what the script started
E2E_WM=""
E2E_PID=""       # the running program
E2E_CASE=""      # the folder of the current check
E2E_LOG=""       # the test log of the program's current run
E2E_RUNS=0

e2e_cleanup() {
  [ -n "$E2E_PID" ] && e2e_stop
  for pid in $E2E_WM $E2E_XVFB; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  E2E_WM="" E2E_XVFB=""
  [ -n "$E2E_WORK" ] && [ -z "${E2E_KEEP:-}" ] && rm -rf "$E2E_WORK"
  return 0
}

# Starts Xvfb on a display no one uses (the server picks it) and openbox on it; waits until the
# window manager has taken the screen. Returns 1 with the reason in E2E_WHY when either cannot
# start.
E2E_WHY=""
e2e_start_x() {
  local tool
  for tool in Xvfb openbox xdotool xwininfo import convert; do
    command -v "$tool" >/dev/null || { E2E_WHY="$tool is not installed"; return 1; }
  done
  local number="$E2E_WORK/display"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$number" 2>"$E2E_WORK/xvfb.err" &
  E2E_XVFB=$!
  local i
  for ((i = 0; i < 200; i++)); do
    [ -s "$number" ] && break
    kill -0 "$E2E_XVFB" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$number" ]; then
    local said
    said=$(tail -n 1 "$E2E_WORK/xvfb.err" 2>/dev/null)
    E2E_WHY="Xvfb did not start${said:+: $said}"
    return 1
  fi
  E2E_DISPLAY=":$(head -n 1 "$number")"
  # openbox reads its settings under the configuration folder; a fresh one gives its defaults.
  DISPLAY="$E2E_DISPLAY" XDG_CONFIG_HOME="$E2E_WORK/openbox" openbox --sm-disable >"$E2E_WORK/openbox.err" 2>&1 &
  E2E_WM=$!
  # The desktop count is one of the first things openbox announces on the screen.
  for ((i = 0; i < 200; i++)); do
    DISPLAY="$E2E_DISPLAY" xdotool get_num_desktops >/dev/null 2>&1 && return 0
    kill -0 "$E2E_WM" 2>/dev/null || break
    sleep 0.05
  done
  local said
  said=$(tail -n 1 "$E2E_WORK/openbox.err" 2>/dev/null)
  E2E_WHY="openbox did not start${said:+: $said}"
  return 1
}

# A fresh folder for a check: its settings, runtime and pictures live there.
e2e_case() {
  E2E_CASE="$E2E_WORK/$1"
  mkdir -p "$E2E_CASE/run" "$E2E_CASE/config"
  # The program allows one instance per user through a socket here; a shared folder would hand
  # the file over to another check's running program.
  chmod 700 "$E2E_CASE/run"
}

# Writes the script of the next run: one line per argument (see app/TestScript.h).
e2e_script() {
  printf '%s\n' "$@" >"$E2E_CASE/script.txt"
}

# Starts the program in the current check's folders, with its own log; extra environment
# settings (NAME=VALUE) come before "--", the program's arguments after it.
e2e_launch() {
  local settings=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do settings+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  E2E_RUNS=$((E2E_RUNS + 1))
  E2E_LOG="$E2E_CASE/log$E2E_RUNS.txt"
  : >"$E2E_LOG"
  [ -f "$E2E_CASE/script.txt" ] || : >"$E2E_CASE/script.txt"
  env -u XDG_CURRENT_DESKTOP -u QT_QPA_PLATFORMTHEME -u DBUS_SESSION_BUS_ADDRESS -u TOVRIN_TEST_ANSWER \
    -u TOVRIN_TEST_HOLD -u LANGUAGE \
    DISPLAY="$E2E_DISPLAY" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8 NO_AT_BRIDGE=1 \
    HOME="$E2E_CASE" XDG_CONFIG_HOME="$E2E_CASE/config" XDG_RUNTIME_DIR="$E2E_CASE/run" \
    XDG_DATA_HOME="$E2E_CASE/data" XDG_CACHE_HOME="$E2E_CASE/cache" \
    TOVRIN_TEST_LOG="$E2E_LOG" TOVRIN_TEST_SCRIPT="$E2E_CASE/script.txt" "${settings[@]}" \
    "$E2E_PROGRAM" "$@" >"$E2E_LOG.out" 2>&1 &
  E2E_PID=$!
}

# Ends the program the way a crash does.
e2e_stop() {
  kill -9 "$E2E_PID" 2>/dev/null
  wait "$E2E_PID" 2>/dev/null
  E2E_PID=""
  return 0
}

e2e_running() { kill -0 "$E2E_PID" 2>/dev/null; }

# Prints the N-th (default first) log line matching the extended regular expression, waiting up
# to TIMEOUT seconds for it; returns 1 when it did not come.
e2e_wait() {
  local pattern=$1 timeout=${2:-20} nth=${3:-1} line
  local polls=$((timeout * 20)) i
  for ((i = 0; i <= polls; i++)); do
    line=$(grep -E -- "$pattern" "$E2E_LOG" 2>/dev/null | sed -n "${nth}p")
    if [ -n "$line" ]; then
      printf '%s\n' "$line"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

e2e_count() { grep -c -E -- "$1" "$E2E_LOG" 2>/dev/null || true; }

# The centre of the rectangle in a log line ending in "X Y W H", as "X Y".
e2e_centre() {
  local -a f
  read -r -a f <<<"$1"
  local n=${#f[@]}
  echo "$((f[n - 4] + f[n - 2] / 2)) $((f[n - 3] + f[n - 1] / 2))"
}

# The last two fields of a log line ("point X Y GX GY" gives "GX GY").
e2e_last2() {
  local -a f
  read -r -a f <<<"$1"
  local n=${#f[@]}
  echo "${f[n - 2]} ${f[n - 1]}"
}

e2e_xdo() { DISPLAY="$E2E_DISPLAY" xdotool "$@"; }

e2e_click() {
  e2e_xdo mousemove --sync "$1" "$2"
  e2e_xdo click 1
}

# The colour on the screen at X Y, as RRGGBB.
e2e_screen_pixel() {
  local shot="$E2E_CASE/screen.png"
  DISPLAY="$E2E_DISPLAY" import -window root "$shot" 2>/dev/null || return 1
  convert "$shot" -format "%[hex:p{$1,$2}]" info: 2>/dev/null | cut -c1-6
}
