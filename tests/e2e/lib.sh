# shellcheck shell=bash
# shellcheck disable=SC2034  # the state here is read by run.sh
# Helpers of the end-to-end checks (sourced by run.sh): a private X server with a window manager,
# one folder per run of the program, its test log read back, real pointer and key input through
# xdotool and the screen read back through ImageMagick.

E2E_PROGRAM=""   # the program under test
E2E_WORK=""      # everything the checks write, removed at the end
E2E_DESK=""      # the folder of the current X server's checks, in E2E_WORK
E2E_DISPLAY=""
# The desktop's scale as its settings give it (1, 1.5, 2: 100 %, 150 %, 200 %), and the same in
# percent for the shell's integer arithmetic. The program counts in interface pixels, xdotool and
# the screen read back in the screen's own: e2e_px converts.
E2E_SCALE=1
E2E_PERCENT=100
E2E_XVFB=""      # process ids of what the script started
E2E_WM=""
E2E_PID=""       # the running program
E2E_CASE=""      # the folder of the current check
E2E_LOG=""       # the test log of the program's current run
E2E_RUNS=0
E2E_MARKS=0      # the marks e2e_sync sent the current run
# Every wait of the checks ends only in a failure when what it waits for does not come; it is
# given this many times the seconds a check names, so that a loaded machine that takes long is
# never taken for a fault (E2E_PATIENCE=1 gives a failure sooner when looking into one).
E2E_PATIENCE=${E2E_PATIENCE:-3}

e2e_cleanup() {
  e2e_stop_x
  [ -n "$E2E_WORK" ] && [ -z "${E2E_KEEP:-}" ] && rm -rf "$E2E_WORK"
  return 0
}

# Ends the program, the window manager and the X server.
e2e_stop_x() {
  [ -n "$E2E_PID" ] && e2e_stop
  for pid in $E2E_WM $E2E_XVFB; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  E2E_WM="" E2E_XVFB="" E2E_DISPLAY=""
  return 0
}

# Starts Xvfb on a display no one uses (the server picks it) and openbox on it, for a desktop at
# SCALE (default 1): a screen of WIDTHxHEIGHT interface pixels (default 1600x1000), SCALE times as
# many screen pixels each way, and the X resource the desktops set for their scale (Xft.dpi, 96 per
# 100 %), which the toolkit and openbox's title bars follow. Waits until the window manager has
# taken the screen. Returns 1 with the reason in E2E_WHY when either cannot start.
E2E_WHY=""
e2e_start_x() {
  local scale=${1:-1} size=${2:-1600x1000} tool percent
  [[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || { E2E_WHY="no such screen: $size"; return 1; }
  local width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
  for tool in Xvfb openbox xdotool xwininfo xprop import convert; do
    command -v "$tool" >/dev/null || { E2E_WHY="$tool is not installed"; return 1; }
  done
  percent=$(awk -v s="$scale" 'BEGIN { p = sprintf("%.0f", s * 100) + 0; if (p >= 100 && p <= 400 && (p - s * 100) ^ 2 < 1e-6) print p }')
  [ -n "$percent" ] || { E2E_WHY="no such scale: $scale"; return 1; }
  E2E_SCALE=$scale E2E_PERCENT=$percent
  E2E_DESK="$E2E_WORK/scale-$scale"
  [ "$size" = 1600x1000 ] || E2E_DESK+="-$size"
  mkdir -p "$E2E_DESK"
  local number="$E2E_DESK/display"
  # A desk of the same scale and screen may have run before (a check's own, at each scale of the
  # set): its number is not this server's.
  rm -f "$number"
  # -noreset: the server would forget the resource below whenever its last client leaves.
  Xvfb -displayfd 3 -screen 0 "$(e2e_px "$width")x$(e2e_px "$height")x24" -nolisten tcp -noreset \
    3>"$number" 2>"$E2E_DESK/xvfb.err" &
  E2E_XVFB=$!
  local i
  for ((i = 0; i < 100 * E2E_PATIENCE; i++)); do
    [ -s "$number" ] && break
    kill -0 "$E2E_XVFB" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$number" ]; then
    local said
    said=$(tail -n 1 "$E2E_DESK/xvfb.err" 2>/dev/null)
    E2E_WHY="Xvfb did not start${said:+: $said}"
    return 1
  fi
  E2E_DISPLAY=":$(head -n 1 "$number")"
  # What xrdb -merge would leave there on a fresh server (xprop is at hand where xrdb may not be).
  DISPLAY="$E2E_DISPLAY" xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER \
    "Xft.dpi:"$'\t'"$((96 * percent / 100))"$'\n' ||
    { E2E_WHY="the X server's resources could not be set"; return 1; }
  # openbox reads its settings under the configuration folder; a fresh one gives its defaults.
  DISPLAY="$E2E_DISPLAY" XDG_CONFIG_HOME="$E2E_DESK/openbox" openbox --sm-disable >"$E2E_DESK/openbox.err" 2>&1 &
  E2E_WM=$!
  # The desktop count is one of the first things openbox announces on the screen.
  for ((i = 0; i < 100 * E2E_PATIENCE; i++)); do
    DISPLAY="$E2E_DISPLAY" xdotool get_num_desktops >/dev/null 2>&1 && return 0
    kill -0 "$E2E_WM" 2>/dev/null || break
    sleep 0.1
  done
  local said
  said=$(tail -n 1 "$E2E_DESK/openbox.err" 2>/dev/null)
  E2E_WHY="openbox did not start${said:+: $said}"
  return 1
}

# Interface pixels (the program's test log and script, sizes within its windows) in screen pixels
# (xdotool, the screen read back), one number for each given: the one place that converts.
e2e_px() {
  local v converted=()
  for v in "$@"; do
    if ((v < 0)); then converted+=($(((v * E2E_PERCENT - 50) / 100))); else converted+=($(((v * E2E_PERCENT + 50) / 100))); fi
  done
  echo "${converted[*]}"
}

# A fresh folder for a check: its settings, runtime and pictures live there.
e2e_case() {
  E2E_CASE="$E2E_DESK/$1"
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
  E2E_MARKS=0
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
# to TIMEOUT seconds (E2E_PATIENCE times) for it; returns 1 when it did not come. A program that
# has ended writes no more: then the log is read once more and the wait is over.
e2e_wait() {
  local pattern=$1 timeout=${2:-20} nth=${3:-1} line ended
  local polls=$((timeout * 20 * E2E_PATIENCE)) i
  for ((i = 0; i <= polls; i++)); do
    ended=0
    e2e_running || ended=1
    line=$(grep -E -- "$pattern" "$E2E_LOG" 2>/dev/null | sed -n "${nth}p")
    if [ -n "$line" ]; then
      printf '%s\n' "$line"
      return 0
    fi
    ((ended)) && return 1
    sleep 0.05
  done
  return 1
}

# How the program ended, when it has, in E2E_ENDED ("ended by signal SEGV", "ended with status 1");
# empty while it runs or when the checks stopped it.
E2E_ENDED=""
e2e_ended() {
  E2E_ENDED=""
  [ -n "$E2E_PID" ] && ! e2e_running || return 0
  local status=0
  wait "$E2E_PID" 2>/dev/null || status=$?
  E2E_PID=""
  if ((status > 128)); then
    E2E_ENDED="ended by signal $(kill -l $((status - 128)) 2>/dev/null || echo $((status - 128)))"
  else
    E2E_ENDED="ended with status $status"
  fi
}

e2e_count() { grep -c -E -- "$1" "$E2E_LOG" 2>/dev/null || true; }

# Prints the log line of the push button TEXT ("" for its first) of the N-th modal window of the
# run, waiting up to TIMEOUT seconds for it as e2e_wait does: the buttons are logged after their
# window's line, and an earlier window may have had one of the same text.
e2e_button() {
  local nth=$1 text=$2 timeout=${3:-20} line ended i
  for ((i = 0; i <= timeout * 20 * E2E_PATIENCE; i++)); do
    ended=0
    e2e_running || ended=1
    line=$(awk -v n="$nth" -v b="button $text" '/^modal / { m++ } m == n && index($0, b) == 1 { print; exit }' "$E2E_LOG")
    if [ -n "$line" ]; then
      printf '%s\n' "$line"
      return 0
    fi
    ((ended)) && return 1
    sleep 0.05
  done
  return 1
}

# The path of a helper program built beside the program (tests/e2e/CMakeLists.txt).
e2e_helper() { echo "${E2E_HELPERS:-$(dirname "$E2E_PROGRAM")/../tests/e2e}/$1"; }

# Waits up to TIMEOUT seconds (E2E_PATIENCE times) until the last of the program's "edit" lines
# after the first N says that the box with the keyboard holds TEXT; returns 1 when it does not
# come, with what the box last held in E2E_BOX.
E2E_BOX=""
e2e_box_holds() {
  local after=$1 text=$2 timeout=${3:-30} i last ended
  for ((i = 0; i <= timeout * 20 * E2E_PATIENCE; i++)); do
    ended=0
    e2e_running || ended=1
    last=$(grep -E -- '^edit( |$)' "$E2E_LOG" 2>/dev/null | tail -n "+$((after + 1))" | tail -n 1)
    [ "$last" = "edit $text" ] && return 0
    ((ended)) && break
    sleep 0.05
  done
  E2E_BOX=${last#edit}
  E2E_BOX=${E2E_BOX# }
  return 1
}

# Types TEXT with real keys into the box that has the keyboard, then waits until the program has
# taken it: its log shows the box holding WANT (TEXT unless given; a box whose text was not all
# selected keeps the rest). A character no key of the keyboard types gets a key of its own until
# then (xdotool would lend it one for its keystroke alone, and a program that reads the keyboard
# late finds that key typing nothing). Returns 1 with why set when the box does not come to hold
# WANT.
e2e_type() { e2e_type_keys "" "$@"; }

# The same with the program stopped until every key has been sent: it reads the keys, and the
# keyboard's map, only afterwards, as a loaded machine may leave it.
e2e_type_while_stopped() { e2e_type_keys stopped "$@"; }

e2e_type_keys() {
  local stopped=$1 text=$2 want=${3-$2} keymap codes before status=0
  keymap=$(e2e_helper tovrin-e2e-keymap)
  [ -x "$keymap" ] || { why="the key map helper $keymap is not built (its target: tovrin-e2e-keymap)"; return 1; }
  before=$(e2e_count '^edit( |$)')
  codes=$(DISPLAY="$E2E_DISPLAY" "$keymap" "$text") || { why="no keys could be found to type '$text'"; return 1; }
  [ -z "$stopped" ] || kill -STOP "$E2E_PID"
  e2e_xdo type --delay 10 -- "$text"
  [ -z "$stopped" ] || kill -CONT "$E2E_PID"
  e2e_box_holds "$before" "$want" || status=1
  # shellcheck disable=SC2086
  [ -z "$codes" ] || DISPLAY="$E2E_DISPLAY" "$keymap" --free $codes
  ((status == 0)) || why="typed '$text', the box that has the keyboard holds '$E2E_BOX', not '$want'"
  return $status
}

# The rectangle of a log line ending in "X Y W H" (interface pixels), in screen pixels.
e2e_rect() {
  local -a f
  read -r -a f <<<"$1"
  local n=${#f[@]} x y right bottom
  read -r x y right bottom <<<"$(e2e_px "${f[n - 4]}" "${f[n - 3]}" "$((f[n - 4] + f[n - 2]))" "$((f[n - 3] + f[n - 1]))")"
  echo "$x $y $((right - x)) $((bottom - y))"
}

# The centre of the rectangle in a log line ending in "X Y W H", in screen pixels, as "X Y".
e2e_centre() {
  local -a r
  read -r -a r <<<"$(e2e_rect "$1")"
  echo "$((r[0] + r[2] / 2)) $((r[1] + r[3] / 2))"
}

# The point a log line ends in, in screen pixels ("point X Y GX GY" gives GX GY's).
e2e_point() {
  local -a f
  read -r -a f <<<"$1"
  local n=${#f[@]}
  e2e_px "${f[n - 2]}" "${f[n - 1]}"
}

e2e_xdo() { DISPLAY="$E2E_DISPLAY" xdotool "$@"; }

e2e_click() {
  e2e_xdo mousemove --sync "$1" "$2"
  e2e_xdo click 1
}

# Waits until the program has handled the pointer and key input sent so far, and what that asked
# of the window system (windows moved, pages painted) has been carried out: a key no one presses
# goes after the input, and the program logs "synced N" once it comes to it (app/TestLog.h). It is
# sent to a window of the program that is never shown (it logs its number at the start), whence
# the toolkit hands it to the window that has the keyboard: not to the window the desktop thinks
# has it, which may be a dialog just gone. Returns 1 when the program does not come to it.
e2e_sync() {
  local marks
  marks=$(e2e_wait "^mark window [0-9]+$" 30) || return 1
  E2E_MARKS=$((E2E_MARKS + 1))
  e2e_xdo key --window "${marks##* }" XF86Launch9
  e2e_wait "^synced $E2E_MARKS$" 30 >/dev/null
}

# Runs the command (with its arguments) until it succeeds: now, and again after each of up to 10
# rounds in which the program handles what came before (e2e_sync). What the screen shows after
# some input is the program's doing: the repaint it asks for comes at a later turn of its event
# loop than the input, and a round brings such turns however long each takes. Returns 1 when the
# command never succeeds.
e2e_after_rounds() {
  local round
  for ((round = 0; round <= 10; round++)); do
    "$@" && return 0
    ((round == 10)) || e2e_sync || return 1
  done
  return 1
}

# Waits until the window manager has carried out everything asked of it so far: it is asked for
# another count of desktops, which it answers on the root window after what came before.
e2e_wm_sync() {
  local now want i
  now=$(e2e_xdo get_num_desktops) || return 1
  want=$((now == 4 ? 5 : 4))
  e2e_xdo set_num_desktops "$want"
  for ((i = 0; i < 600 * E2E_PATIENCE; i++)); do
    [ "$(e2e_xdo get_num_desktops)" = "$want" ] && return 0
    sleep 0.05
  done
  return 1
}

# Prints what the command (with its arguments) prints once it stands still: the program has
# handled everything before and the window manager has carried out what the program asked, and
# that round changed nothing the command sees. Rounds of the program and the window manager,
# however long each takes, rather than reads a fixed time apart. After 40 rounds the last.
e2e_settled() {
  local last now i
  last=$("$@")
  for ((i = 0; i < 40; i++)); do
    e2e_sync || break
    e2e_wm_sync || break
    now=$("$@")
    [ -n "$now" ] && [ "$now" = "$last" ] && break
    last=$now
  done
  printf '%s\n' "$last"
}

# The colours on the screen at the points X1 Y1 X2 Y2 ... (screen pixels), as "RRGGBB ..." in
# their order, from one look.
e2e_screen_pixels() {
  local shot="$E2E_CASE/screen.png" format=""
  while [ $# -ge 2 ]; do
    format+="%[hex:p{$1,$2}] "
    shift 2
  done
  DISPLAY="$E2E_DISPLAY" import -window root "$shot" 2>/dev/null || return 1
  convert "$shot" -format "$format" info: 2>/dev/null | awk '{ for (i = 1; i <= NF; i++) $i = substr($i, 1, 6); print }'
}

# The colour on the screen at X Y, as RRGGBB.
e2e_screen_pixel() { e2e_screen_pixels "$1" "$2"; }

# Clicks row ROW (0 is the top layer) of the layer list whose "where FormLayer.PaintBoxList" line is
# LIST, on the body of the row (120 interface pixels across, the middle of its 40 down), with the
# button (1 left, 3 right) and the keys held (xdotool's names, or none).
e2e_layer_row_click() {
  local list=$1 row=$2 button=${3:-1} keys=${4:-}
  local -a f
  read -r -a f <<<"$list"
  local n=${#f[@]} x y
  read -r x y <<<"$(e2e_px "$((f[n - 4] + 120))" "$((f[n - 3] + row * 40 + 20))")"
  e2e_xdo mousemove --sync "$x" "$y"
  if [ -n "$keys" ]; then
    e2e_xdo keydown "$keys" click "$button" keyup "$keys"
  else
    e2e_xdo click "$button"
  fi
}

# Combines the top two rows of the layer list whose "where FormLayer.PaintBoxList" line is LIST in
# a folder (a click, a Ctrl+click, then the rows' menu and its Combine In Folder) for a script that
# holds until "$E2E_CASE/chosen", asks "where FormLayer.PopupCombineFolder", holds until
# "$E2E_CASE/combined" and then reports its layers; COUNT is the count it must report then.
# Returns 1 with why set otherwise.
e2e_combine_top_two_in_folder() {
  local list=$1 count=$2 line
  e2e_layer_row_click "$list" 0
  e2e_layer_row_click "$list" 1 1 ctrl
  e2e_layer_row_click "$list" 0 3
  e2e_sync || { why="the program did not come to the input before chosen"; return 1; }
  touch "$E2E_CASE/chosen"
  line=$(e2e_wait "^where FormLayer.PopupCombineFolder " 15) || { why="the layer row's menu was not reported"; return 1; }
  [[ $line != *" hidden" && $line != *" ?" ]] || { why="a right click on the layer row showed no Combine In Folder"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  e2e_sync || { why="the program did not come to the input before combined"; return 1; }
  touch "$E2E_CASE/combined"
  line=$(e2e_wait "^layers " 15 2) || { why="the script stopped after Combine In Folder"; return 1; }
  [ "$line" = "layers $count" ] || { why="Combine In Folder left '$line'"; return 1; }
}
