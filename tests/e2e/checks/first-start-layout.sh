# shellcheck shell=bash
# Checks of where a first start puts the tool windows on a laptop's screen, and of what Window >
# Initialize and the Tab key (Show/Hide Window) twice leave of it (sourced by run.sh; the other
# desk and its helpers are those of screen-change.sh and run.sh).

checks+=(first-start-layout)

# What of the tool windows in FRAMES (as program_frames lists them, the top of the stack first)
# lies under the windows stacked above them: "NAME is N % under others; " for each window of which
# more than a fifth does, nothing when none. The undo bar has no title bar: all of it is what the
# user grabs, and no window may lie over it. The main window is left out, the tool windows float
# over it.
mostly_covered() {
  awk -F'|' '
    { split($2, r, " "); split($3, i, " ")
      name[NR] = $1; x[NR] = r[1]; y[NR] = r[2]; w[NR] = r[3]; h[NR] = r[4]; bare[NR] = (i[2] == r[2]) }
    function overlap(p, pw, q, qw) { return (p + pw < q + qw ? p + pw : q + qw) - (p > q ? p : q) }
    function clamp(v, low, high) { return v < low ? low : (v > high ? high : v) }
    function sorted(a, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    }
    END {
      for (b = 1; b <= NR; b++) {
        if (name[b] ~ /^tovrin\+/) continue
        # The edges of the windows above it cut its frame into cells, each under one or not at all.
        nx = 2; ny = 2; n = 0
        xs[1] = x[b]; xs[2] = x[b] + w[b]; ys[1] = y[b]; ys[2] = y[b] + h[b]
        for (a = 1; a < b; a++) {
          # Neighbours side by side share a border pixel or two.
          if (overlap(x[a], w[a], x[b], w[b]) <= 3 || overlap(y[a], h[a], y[b], h[b]) <= 0) continue
          over[++n] = a
          xs[++nx] = clamp(x[a], x[b], x[b] + w[b]); xs[++nx] = clamp(x[a] + w[a], x[b], x[b] + w[b])
          ys[++ny] = clamp(y[a], y[b], y[b] + h[b]); ys[++ny] = clamp(y[a] + h[a], y[b], y[b] + h[b])
        }
        sorted(xs, nx); sorted(ys, ny)
        under = 0
        for (p = 1; p < nx; p++) for (q = 1; q < ny; q++) {
          if (xs[p + 1] <= xs[p] || ys[q + 1] <= ys[q]) continue
          for (k = 1; k <= n; k++) {
            a = over[k]
            if (x[a] <= xs[p] && xs[p + 1] <= x[a] + w[a] && y[a] <= ys[q] && ys[q + 1] <= y[a] + h[a]) {
              under += (xs[p + 1] - xs[p]) * (ys[q + 1] - ys[q])
              break
            }
          }
        }
        if (bare[b] ? under > 0 : under * 5 > w[b] * h[b])
          printf "%s is %d %% under others; ", name[b], int(100 * under / (w[b] * h[b]) + 0.5)
      }
    }' <<<"$1"
}

# Of the tool windows in FRAMES and AGAIN (as program_frames lists them, the top of the stack
# first), the pairs stacked the other way round in AGAIN: "A now under B; " for each, nothing when
# all stand as before. The program stacks its tool windows by their tops, and where two overlap
# the order shows which one's lower edge or title bar is seen.
restacked() {
  awk -F'|' '
    NR == FNR { if ($1 !~ /^tovrin\+/) name[++n] = $1; next }
    { again[$1] = FNR }
    END {
      for (a = 1; a <= n; a++) for (b = a + 1; b <= n; b++)
        if ((name[a] in again) && (name[b] in again) && again[name[a]] > again[name[b]])
          printf "%s now under %s; ", name[a], name[b]
    }' <(printf '%s\n' "$1") <(printf '%s\n' "$2")
}

# Every window of FRAMES (as program_frames lists them) on a screen of WIDTH x HEIGHT interface
# pixels, every title bar free and no tool window mostly under others; returns 1 with why set,
# WHEN ("at the first start", ...) leading it, otherwise.
layout_reachable() {
  local frames=$1 width=$2 height=$3 when=$4
  why=$(frames_off_screen "$width" "$height" "$frames")
  [ -z "$why" ] || { why="$when, off the screen: $why"; return 1; }
  why=$(covered_title_bars "$frames")$(mostly_covered "$frames")
  [ -z "$why" ] || { why="$when: $why"; return 1; }
}

# The differences between two lists of frames, for a reason.
frames_diff() { diff <(sort <<<"$1") <(sort <<<"$2") | grep '^[<>]' | tr '\n' ' '; }

# Fresh settings, a first start at 1366 x 768 interface pixels (a laptop's screen at 100 %; the
# same room on a desk scaled to 200 %): the first places of the tool windows, all eleven shown,
# leave every title bar free and no window more than a fifth under others, the tool options
# window's included (the Window menu has no item for it: its place is the way to it). Tab twice
# hides the windows and puts every one back exactly where it was, stacked as it was, and so does
# Window > Layer twice for the layer panel; Window > Initialize puts them where the first start
# did.
check_first_start_layout() {
  screen_change_other_desk "$E2E_SCALE" 1366x768 || return 1
  first_start_layout_on_desk
  local failed=$?
  screen_change_own_desk
  return "$failed"
}

first_start_layout_on_desk() {
  e2e_script "document" "until $E2E_CASE/seen" "action ActionWindowTab" "document" "until $E2E_CASE/hidden" \
    "action ActionWindowTab" "document" "until $E2E_CASE/shown" "action ActionWindowLayer" "document" \
    "until $E2E_CASE/layer-hidden" "action ActionWindowLayer" "document" "until $E2E_CASE/layer-shown" \
    "action ActionWindowInit" "document" "until $E2E_CASE/placed" "action ActionWindowTab" "document" \
    "until $E2E_CASE/tabbed" "action ActionWindowInit" "document" "until $E2E_CASE/placed-again" "action ActionFileQuit"
  e2e_launch TOVRIN_TEST_ANSWER=user
  e2e_wait "^document " 30 >/dev/null || { why="the first start did not come up"; return 1; }
  local first tools
  first=$(settled_frames)
  tools=$(grep -v '^tovrin+' <<<"$first")
  if (($(grep -c . <<<"$tools") != 11)) || ! grep -q '^Option|' <<<"$tools" || ! grep -q '^tovrin|' <<<"$tools"; then
    why="the first start showed other tool windows than the eleven: $(tr '\n' ' ' <<<"$tools")"
    return 1
  fi
  layout_reachable "$first" 1366 768 "at the first start" || return 1

  touch "$E2E_CASE/seen"
  e2e_wait "^document " 15 2 >/dev/null || { why="Show/Hide Window did not run"; return 1; }
  local hidden
  hidden=$(settled_tool_frames)
  [ -z "$hidden" ] || { why="Show/Hide Window left shown: $(tr '\n' ' ' <<<"$hidden")"; return 1; }
  touch "$E2E_CASE/hidden"
  e2e_wait "^document " 15 3 >/dev/null || { why="Show/Hide Window did not run again"; return 1; }
  local again
  again=$(settled_frames)
  same_places "$first" "$again" || { why="Show/Hide Window twice moved windows: $(frames_diff "$first" "$again")"; return 1; }
  why=$(restacked "$first" "$again")
  [ -z "$why" ] || { why="after Show/Hide Window twice: $why"; return 1; }
  layout_reachable "$again" 1366 768 "after Show/Hide Window twice" || return 1

  touch "$E2E_CASE/shown"
  e2e_wait "^document " 15 4 >/dev/null || { why="Window > Layer did not run"; return 1; }
  hidden=$(settled_tool_frames)
  if grep -q '^Layer|' <<<"$hidden" || (($(grep -c . <<<"$hidden") != 10)); then
    why="Window > Layer left shown: $(tr '\n' ' ' <<<"$hidden")"
    return 1
  fi
  touch "$E2E_CASE/layer-hidden"
  e2e_wait "^document " 15 5 >/dev/null || { why="Window > Layer did not run again"; return 1; }
  again=$(settled_frames)
  same_places "$first" "$again" || { why="Window > Layer twice moved windows: $(frames_diff "$first" "$again")"; return 1; }
  why=$(restacked "$first" "$again")
  [ -z "$why" ] || { why="after Window > Layer twice: $why"; return 1; }

  touch "$E2E_CASE/layer-shown"
  answer_box_on_screen 1 OK "at Window > Initialize" || return 1
  e2e_wait "^document " 15 6 >/dev/null || { why="Window > Initialize did not run"; return 1; }
  again=$(settled_frames)
  same_places "$first" "$again" || { why="Window > Initialize put windows elsewhere than the first start: $(frames_diff "$first" "$again")"; return 1; }
  layout_reachable "$again" 1366 768 "after Window > Initialize" || return 1

  # Initialize while Show/Hide Window keeps the windows hidden: it shows them where it puts them.
  touch "$E2E_CASE/placed"
  e2e_wait "^document " 15 7 >/dev/null || { why="Show/Hide Window did not run after Initialize"; return 1; }
  hidden=$(settled_tool_frames)
  [ -z "$hidden" ] || { why="Show/Hide Window left shown after Initialize: $(tr '\n' ' ' <<<"$hidden")"; return 1; }
  touch "$E2E_CASE/tabbed"
  answer_box_on_screen 2 OK "at Window > Initialize with the windows hidden" || return 1
  e2e_wait "^document " 15 8 >/dev/null || { why="Window > Initialize did not run with the windows hidden"; return 1; }
  again=$(settled_frames)
  same_places "$first" "$again" ||
    { why="Window > Initialize with the windows hidden put them elsewhere than the first start: $(frames_diff "$first" "$again")"; return 1; }
  quit_at "$E2E_CASE/placed-again"
}
