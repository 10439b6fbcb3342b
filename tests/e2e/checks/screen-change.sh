# shellcheck shell=bash
# Checks of the windows after the desktop changed between two starts (sourced by run.sh): settings
# written on a large screen at 100 %, then a start on the checks' own desk, which at scale 1 is a
# smaller screen and at scale 2 the same screen at 200 % (both 1600 x 1000 interface pixels).

checks+=(screen-change-fits-windows)

# The desk the checks run on, while a check runs the program on another one of its own.
screen_change_kept=()

# Starts a desk of SCALE and SIZE (as e2e_start_x takes them) beside the checks' own, which is kept
# running; returns 1 with why set when it cannot start (the checks' own desk is current again then).
screen_change_other_desk() {
  screen_change_kept=("$E2E_XVFB" "$E2E_WM" "$E2E_DISPLAY" "$E2E_DESK" "$E2E_SCALE" "$E2E_PERCENT")
  E2E_XVFB="" E2E_WM="" E2E_DISPLAY=""
  e2e_start_x "$@" && return 0
  why="the desk of scale $1 and screen $2 did not start: $E2E_WHY"
  screen_change_own_desk
  return 1
}

# Ends the other desk (and the program on it) and makes the checks' own desk current again.
screen_change_own_desk() {
  e2e_stop_x
  E2E_XVFB=${screen_change_kept[0]} E2E_WM=${screen_change_kept[1]} E2E_DISPLAY=${screen_change_kept[2]}
  E2E_DESK=${screen_change_kept[3]} E2E_SCALE=${screen_change_kept[4]} E2E_PERCENT=${screen_change_kept[5]}
}

# The frames (as program_frames lists them) that do not lie wholly on a screen of WIDTH x HEIGHT
# interface pixels: "NAME at X Y W H; " for each, nothing when all do. A frame's edge may stand
# a screen pixel out where the scale does not divide the interface pixel evenly.
frames_off_screen() {
  local width height slack
  read -r width height <<<"$(e2e_px "$1" "$2")"
  slack=$(((E2E_PERCENT + 99) / 100 - 1))
  awk -F'|' -v W="$width" -v H="$height" -v s="$slack" '
    {
      split($2, r, " ")
      if (r[1] < -s || r[2] < -s || r[1] + r[3] > W + s || r[2] + r[4] > H + s)
        printf "%s at %d %d %d %d; ", $1, r[1], r[2], r[3], r[4]
    }' <<<"$3"
}

# Every window of the program, the main window and the boxes up included, once they stand still.
settled_frames() { e2e_settled program_frames; }

# Waits for the N-th box of the run to stand still, checks that every window, the box included,
# is on the screen, and clicks its button TEXT. Returns 1 with why set otherwise.
answer_box_on_screen() {
  local nth=$1 text=$2 what=$3 line
  e2e_wait "^modal " 30 "$nth" >/dev/null || { why="$what: no box came up"; return 1; }
  local frames
  frames=$(settled_frames)
  why=$(frames_off_screen 1600 1000 "$frames")
  [ -z "$why" ] || { why="$what, with its box up: $why"; return 1; }
  line=$(e2e_button "$nth" "$text ") || { why="$what: the box has no button $text"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  e2e_wait "^answer " 10 "$nth" >/dev/null || { why="$what: the box was not answered"; return 1; }
}

# Settings written by a run on a screen of 3200 x 2000 at 100 %: the main window fills that
# screen and the tool windows stand along its right edge, far past the checks' desk. The next
# start there shows every window on the screen, the main window no larger than it (and the
# question whether to put the main window back, where its centre was on no monitor, on the screen
# too), the tool windows at the places Initialize gives them, their title bars free. Window >
# Initialize asks on the screen, then puts the tool windows on it with their title bars free.
check_screen_change_fits_windows() {
  screen_change_other_desk 1 3200x2000 || return 1
  # The script's first step comes once the start-up, the placing of the windows included, is done.
  e2e_script "document" "until $E2E_CASE/big-seen" "action ActionFileQuit"
  e2e_launch
  e2e_wait "^document " 30 >/dev/null || { why="the first start on the large screen did not come up"; screen_change_own_desk; return 1; }
  local big
  big=$(settled_frames)
  # Without windows past the smaller screen's edge this check would show nothing.
  if [ -z "$(frames_off_screen 1600 1000 "$big")" ]; then
    why="on the large screen no window stood past 1600 x 1000: $(tr '\n' ' ' <<<"$big")"
    screen_change_own_desk
    return 1
  fi
  if ! quit_at "$E2E_CASE/big-seen"; then
    screen_change_own_desk
    return 1
  fi
  screen_change_own_desk

  e2e_script "document" "until $E2E_CASE/fitted-seen" "action ActionWindowInit" "document" \
    "until $E2E_CASE/init-seen" "action ActionFileQuit"
  e2e_launch TOVRIN_TEST_ANSWER=user
  # A main window whose centre was on no monitor is offered back during the start-up, before the
  # script's first step; kept where it was fitted.
  local line frames boxes=0
  line=$(e2e_wait "^(message |document )" 30) || { why="the start after the change did not come up"; return 1; }
  if [[ $line == message* ]]; then
    boxes=1
    answer_box_on_screen 1 No "at the start after the change" || return 1
    e2e_wait "^document " 30 >/dev/null || { why="the start did not go on after the question"; return 1; }
  fi
  frames=$(settled_frames)
  why=$(frames_off_screen 1600 1000 "$frames")
  [ -z "$why" ] || { why="at the start after the change: $why"; return 1; }
  grep -q '^tovrin+' <<<"$frames" || { why="no main window among: $(tr '\n' ' ' <<<"$frames")"; return 1; }
  # The tool windows brought onto the screen stand apart: no title bar under another window, the
  # main window's among them.
  why=$(covered_title_bars "$frames")
  [ -z "$why" ] || { why="at the start after the change: $why"; return 1; }
  local brought
  brought=$(grep -v '^tovrin+' <<<"$frames")
  touch "$E2E_CASE/fitted-seen"
  answer_box_on_screen $((boxes + 1)) OK "at Window > Initialize" || return 1
  e2e_wait "^document " 15 2 >/dev/null || { why="Window > Initialize did not run"; return 1; }
  frames=$(settled_frames)
  why=$(frames_off_screen 1600 1000 "$frames")
  [ -z "$why" ] || { why="after Window > Initialize: $why"; return 1; }
  why=$(covered_title_bars "$(grep -v '^tovrin+' <<<"$frames")")
  [ -z "$why" ] || { why="after Window > Initialize: $why"; return 1; }
  # None had stood on the screen: the start had put each where Initialize does.
  same_places "$brought" "$(grep -v '^tovrin+' <<<"$frames")" ||
    { why="the start put windows elsewhere than Initialize: $(diff <(sort <<<"$brought") <(grep -v '^tovrin+' <<<"$frames" | sort) | grep '^[<>]' | tr '\n' ' ')"; return 1; }
  quit_at "$E2E_CASE/init-seen"
}
