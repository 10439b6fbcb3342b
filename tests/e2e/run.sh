#!/usr/bin/env bash
# End-to-end checks of the built program in a real window: a private X server with a window
# manager, the user's steps given as real pointer and key events, the screen and the program's
# files read back. They catch what tests of the program's parts under the offscreen platform
# cannot: activations, focus changes and repaints that only a window manager brings.
#   tests/e2e/run.sh path/to/tovrin [check ...]
# The whole set runs on a desktop at 100 %, then again on one scaled to 200 % (a server of its
# own, with the setting a desktop makes for its scale); E2E_SCALES="1 1.5" chooses others. One line
# per check and scale, "e2e: NAME (scale S): ok" or "...: FAILED: why", the time of each scale's
# set, then "e2e: N passed, M failed" over all of them; the exit status is 1 when any failed.
# Without an X server (Xvfb or openbox missing or failing) it says so in one line and passes.
# E2E_KEEP=1 keeps the work folder (its path is printed) with the logs of every run.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/e2e/lib.sh
source "$here/lib.sh"

checks=(big-picture-opens-once recovery-by-click add-from-file-shows space-drag-after-layer-click
  closes-during-a-command initialize-puts-windows-back grown-brush-control-whole untouched-windows-stay-put
  image-brush-leaves-the-list-seen project-minimises-alone
  colour-psd-after-project-export halftone-shows cmyk-export-without-colour-service tool-window-shown-again
  project-export-counts-and-cancels tvp-save-and-open-count stroke-under-pointer auto-save-tries-again
  save-failure-says-why dropper-picks-pixel-under-pointer)
# Checks kept in files of their own: each file defines its check functions and adds their names.
for file in "$here"/checks/*.sh; do
  # shellcheck source=/dev/null
  [ -f "$file" ] && source "$file"
done
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 path/to/tovrin [check ...]; the checks: ${checks[*]}" >&2
  exit 2
fi
E2E_PROGRAM="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift
if [ $# -gt 0 ]; then checks=("$@"); fi
read -r -a scales <<<"${E2E_SCALES:-1 2}"
E2E_WORK="$(mktemp -d "${TMPDIR:-/tmp}/tovrin-e2e.XXXXXX")"
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM HUP

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$E2E_PID/status" 2>/dev/null || echo 0; }

# Rounds in which the window manager carries out what it was asked (the activations it brings)
# and the program handles everything before, and what that queued: what a late activation starts
# has started (and, with its progress window, ended) by then. Returns 1 when either does not come.
rounds() {
  local i
  for ((i = 0; i < $1; i++)); do e2e_wm_sync && e2e_sync || return 1; done
}

# The script's lines for a change that auto-save writes at its next turn: a stroke, then, once
# the test has seen auto-save note the change (autosave_noted with the same file), the program's
# clock a minute and more ahead. (Auto-save counts its quiet minute from the tick that notes the
# change, which a loaded machine may give late.)
autosave_change() {
  local stroke=$1 noted=$2
  printf '%s\n' "stroke $stroke" "until $noted" "clock 65000"
}

# Waits for the program to log that auto-save noted its N-th change of the run, then lets the
# script go on (the file NOTED). Returns 1 with why set when it does not come.
autosave_noted() {
  local noted=$1 nth=${2:-1}
  e2e_wait "^autosave change " 30 "$nth" >/dev/null || { why="auto-save did not note the stroke as a change"; return 1; }
  touch "$noted"
}

# "RRGGBB" is mostly the named primary: one channel high, the others low.
is_colour() {
  local hex=$1 want=$2 r g b
  [[ $hex =~ ^[0-9A-Fa-f]{6}$ ]] || return 1
  r=$((16#${hex:0:2})) g=$((16#${hex:2:2})) b=$((16#${hex:4:2}))
  case $want in
    red) ((r > 190 && g < 64 && b < 64)) ;;
    blue) ((b > 190 && r < 64 && g < 64)) ;;
  esac
}

# Whether the screen shows another colour than "RRGGBB" at X Y.
shows_other_than() { [ "$(e2e_screen_pixel "$2" "$3")" != "$1" ]; }

# Whether the screen shows the named primary (as is_colour takes it) at X Y.
shows_colour() { is_colour "$(e2e_screen_pixel "$1" "$2")" "$3"; }

# A big picture given at start-up opens once: the first activation's work (opening it, offering
# recovery) handles events (the progress window of the long open), and an activation among them
# must not start it all again.
check_big_picture_opens_once() {
  local picture="$E2E_CASE/big.png"
  convert -size 6000x6000 pattern:checkerboard -define png:compression-level=1 "png24:$picture" ||
    { why="could not make the picture"; return 1; }
  # The program is paced by its work: each row read moves its clock, so the progress window shows
  # after the first hundred rows on any machine, and the open handles events from then on.
  e2e_launch TOVRIN_TEST_ANSWER=user TOVRIN_TEST_PACE=10 -- "$picture"
  e2e_wait "^opened " 60 >/dev/null
  local shown opened
  shown=$(e2e_count "^shown FormProgress$")
  opened=$(e2e_count "^opened ")
  ((shown > 0)) || { why="no progress window showed while the picture opened"; return 1; }
  ((opened > 0)) || { why="the picture did not open; its progress window showed $shown times"; return 1; }
  local before after
  rounds 1 || { why="the program did not come to the mark after the open"; return 1; }
  before=$(rss_kb)
  rounds 3 || { why="the program did not come to the marks after the open"; return 1; }
  e2e_running || { why="the program ended"; return 1; }
  after=$(rss_kb)
  shown=$(e2e_count "^shown FormProgress$")
  opened=$(e2e_count "^opened ")
  ((opened == 1 && shown == 1)) || { why="opened $opened times, its progress window shown $shown times"; return 1; }
  # Another copy of the page would be 144 MB.
  ((after - before < 72000)) || { why="its memory grew from $before to $after kB after the open"; return 1; }
}

# After a crash, a mouse click on Yes in the recovery question brings the page back, once. The page
# is large enough that the recovery's open runs under the progress window: its events bring the
# window manager's activation of the frame, which comes back once the question has gone, while the
# start-up's work (the recovery) is still under way. That work must not start again, nor count as
# done before it is: the run's script, a user's first step, may only find the page once it is back.
check_recovery_by_click() {
  local picture="$E2E_CASE/page.png" line
  convert -size 5000x5000 xc:'#ffffcc' "png24:$picture" || { why="could not make the picture"; return 1; }
  local -a steps
  mapfile -t steps < <(autosave_change "50 150 350 150" "$E2E_CASE/noted")
  e2e_script "${steps[@]}"
  e2e_launch -- "$picture"
  autosave_noted "$E2E_CASE/noted" || return 1
  e2e_wait "^autosave done " 30 >/dev/null || { why="the first run wrote no auto-save copy"; return 1; }
  e2e_stop
  e2e_script "document"
  # The program is paced by its work: the recovery's open shows its progress window after the same
  # part of the work on any machine. Held there from its first report, the open handles events
  # until the window manager's activation of the frame has come.
  local hold="$E2E_CASE/hold"
  e2e_launch TOVRIN_TEST_ANSWER=user TOVRIN_TEST_PACE=100 TOVRIN_TEST_HOLD_PROGRESS="$hold"
  line=$(e2e_wait "^button Yes " 30) || { why="the recovery question with its Yes button did not show"; return 1; }
  local active
  active=$(e2e_count "^active MainForm$")
  # The copy has been read through before the question: the next operation is the recovery's open.
  touch "$hold"
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  e2e_wait "^progress held$" 30 >/dev/null ||
    { why="the recovery's open showed no progress window: the check cannot see the start-up begun again"; return 1; }
  e2e_wait "^active MainForm$" 30 $((active + 1)) >/dev/null ||
    { why="the main window was not activated again while the recovery opened the page"; return 1; }
  rm "$hold"
  if ! e2e_wait "^recovered " 15 >/dev/null; then
    why="a click on Yes brought no page back; the question was asked $(e2e_count "^message Recover") times"
    return 1
  fi
  rounds 2 || { why="the program did not come to the marks after the recovery"; return 1; }
  local questions recovered opened shown
  questions=$(e2e_count "^message Recover Auto Saved Image")
  recovered=$(e2e_count "^recovered ")
  opened=$(e2e_count "^opened ")
  shown=$(e2e_count "^shown FormProgress$")
  ((questions == 1 && recovered == 1 && opened == 1)) ||
    { why="$questions questions, $recovered recoveries and $opened documents opened after one click"; return 1; }
  ((shown > 0)) ||
    { why="the recovery's open showed no progress window: the check cannot see the start-up begun again"; return 1; }
  line=$(e2e_wait "^document " 5)
  if [ "$line" = "document none" ]; then
    why="the script ran while the recovery still opened the page: the start-up's work counted as done too early"
    return 1
  fi
  [ "$line" = "document $picture" ] || { why="the page came back as '${line#document }'"; return 1; }
}

# Clicks the controls or menu items FORM.NAME ... one after another, each where the script's next
# "where FORM.NAME" line for it reports it, and waits after each click until the program has
# handled it (a drop-down it opens is on the screen before the next click). Returns 1 with why set
# when one is not on the screen.
click_reported() {
  local name line
  local -A seen=()
  for name in "$@"; do
    seen[$name]=$((${seen[$name]:-0} + 1))
    line=$(e2e_wait "^where $name " 30 "${seen[$name]}") || { why="$name was not reported"; return 1; }
    [[ $line != *" hidden" && $line != *" ?" ]] || { why="$name is not on the screen ($line)"; return 1; }
    # shellcheck disable=SC2046
    e2e_click $(e2e_centre "$line")
    e2e_sync || { why="the program did not take the click on $name"; return 1; }
  done
}

# Clicks the layer panel's Layer menu, then its item NAME (called LABEL in the reasons), where the
# script's "where FormLayer.LayerItem" and "where FormLayer.NAME" lines say they are. Returns 1
# with why set when either is not on the screen.
layer_menu_item() {
  local name=$1 label=$2 line
  line=$(e2e_wait "^where FormLayer.LayerItem " 15) || { why="the layer panel's Layer menu was not reported"; return 1; }
  [[ $line != *" hidden" && $line != *" ?" ]] || { why="the layer panel's Layer menu is not on the screen"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  line=$(e2e_wait "^where FormLayer.$name " 15) || { why="$label was not reported"; return 1; }
  [[ $line != *" hidden" ]] || { why="a click on Layer did not open its menu"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
}

# Layer > Add From File of the layer panel with a .tvp: its layers show on the page at once.
check_add_from_file_shows() {
  # The .tvp: the auto-save copy of a blue picture, a complete document written by the program.
  local blue="$E2E_CASE/blue.png" document="$E2E_DESK/blue.tvp" line id
  convert -size 400x300 xc:blue "png24:$blue" || { why="could not make the picture"; return 1; }
  local -a steps
  mapfile -t steps < <(autosave_change "10 10 60 10" "$E2E_CASE/noted")
  e2e_script "${steps[@]}"
  e2e_launch -- "$blue"
  autosave_noted "$E2E_CASE/noted" || return 1
  line=$(e2e_wait "^autosave done " 30) || { why="no .tvp could be made: no auto-save copy"; return 1; }
  e2e_stop
  id=${line##* }
  cp "$E2E_CASE/config/tovrin++/autosave/$id/auto_save.tvp" "$document" || { why="no auto-save copy to import"; return 1; }

  e2e_case add-from-file-page
  local red="$E2E_CASE/red.png" centre colour
  convert -size 400x300 xc:red "png24:$red" || { why="could not make the picture"; return 1; }
  e2e_script "point 200 150" "where FormLayer.LayerItem" "where FormLayer.LayerAddFileItem" \
    "until $E2E_CASE/looked" "layers"
  e2e_launch TOVRIN_TEST_ANSWER=user -- "$red"
  line=$(e2e_wait "^point 200 150 " 30) || { why="the page did not open"; return 1; }
  centre=$(e2e_point "$line")
  # shellcheck disable=SC2086
  colour=$(e2e_screen_pixel $centre)
  is_colour "$colour" red || { why="the page's centre showed $colour before the import, not red"; return 1; }
  layer_menu_item LayerAddFileItem "Add From File" || return 1
  e2e_wait "^modal QFileDialog " 15 >/dev/null || { why="Add From File showed no file dialog"; return 1; }
  e2e_type "$document" || return 1
  e2e_xdo key Return
  # The import runs within the Return's handling, and the page is to show its layer at once, with
  # no other input: once the program has handled the key, a look after each of a few rounds of it
  # (the repaint it asked for comes at the next turn of its event loop).
  e2e_sync || { why="the program did not take the Return"; return 1; }
  # shellcheck disable=SC2086
  e2e_after_rounds shows_colour $centre blue
  # shellcheck disable=SC2086
  colour=$(e2e_screen_pixel $centre)
  touch "$E2E_CASE/looked"
  is_colour "$colour" blue && return 0
  line=$(e2e_wait "^layers " 5)
  why="the page's centre still showed $colour after the import (the document's ${line:-layers ?})"
  return 1
}

# Space held with a drag right after a click in the layer panel moves the view and paints
# nothing; the same drag without Space paints.
check_space_drag_after_layer_click() {
  local picture="$E2E_CASE/white.png" line
  convert -size 400x300 xc:white "$picture" || { why="could not make the picture"; return 1; }
  e2e_script "point 200 100" "pixel 200 100" "pixel 240 100" "where FormLayer.PaintBoxList" \
    "until $E2E_CASE/dragged" "pixel 200 100" "pixel 240 100" "point 200 200" \
    "until $E2E_CASE/drawn" "pixel 200 200"
  e2e_launch -- "$picture"
  line=$(e2e_wait "^point 200 100 " 30) || { why="the page did not open"; return 1; }
  local x y
  read -r x y <<<"$(e2e_point "$line")"
  line=$(e2e_wait "^where FormLayer.PaintBoxList " 15) || { why="the layer list was not reported"; return 1; }
  [[ $line != *" hidden" && $line != *" ?" ]] || { why="the layer list is not on the screen"; return 1; }
  local -a list
  read -r -a list <<<"$(e2e_rect "$line")"
  local before1 before2
  before1=$(e2e_wait "^pixel 200 100 " 5)
  before2=$(e2e_wait "^pixel 240 100 " 5)
  # A click on the first row, then at once Space down, a drag of 100 pixels to the right over the
  # page, and Space up.
  local -a steps=()
  local i
  for ((i = 1; i <= 10; i++)); do steps+=(mousemove "$((x + $(e2e_px $((10 * i)))))" "$y" sleep 0.02); done
  e2e_xdo mousemove "$((list[0] + $(e2e_px 80)))" "$((list[1] + $(e2e_px 12)))" click 1 \
    keydown space mousemove "$x" "$y" sleep 0.05 mousedown 1 "${steps[@]}" mouseup 1 sleep 0.05 keyup space
  e2e_sync || { why="the program did not take the drag"; return 1; }
  touch "$E2E_CASE/dragged"
  local after1 after2
  after1=$(e2e_wait "^pixel 200 100 " 10 2)
  after2=$(e2e_wait "^pixel 240 100 " 10 2)
  [[ -n $after1 && -n $after2 ]] || { why="the page could not be read after the drag"; return 1; }
  [ "$after1 $after2" = "$before1 $before2" ] ||
    { why="the drag painted: '$before1', '$before2' became '$after1', '$after2'"; return 1; }
  # The same drag without Space paints: the pointer did reach the page.
  line=$(e2e_wait "^point 200 200 " 10) || { why="the page's place was not reported after the drag"; return 1; }
  read -r x y <<<"$(e2e_point "$line")"
  steps=()
  for ((i = 1; i <= 5; i++)); do steps+=(mousemove "$((x + $(e2e_px $((8 * i)))))" "$y" sleep 0.02); done
  e2e_xdo mousemove "$x" "$y" sleep 0.05 mousedown 1 "${steps[@]}" mouseup 1
  e2e_sync || { why="the program did not take the plain drag"; return 1; }
  touch "$E2E_CASE/drawn"
  line=$(e2e_wait "^pixel 200 200 " 10)
  [[ -n $line && ${line##* } != "${before1##* }" ]] ||
    { why="a plain drag painted nothing either ('$line'): the check cannot see painting"; return 1; }
}

# Close buttons clicked while a long command runs close nothing, then or once the command is over:
# the document window's (drawn by the toolkit) and the main window's (the window manager's). Each
# click is refused there and then with the wait message on the status line. After the command,
# once the program has handled everything queued, it still runs with both documents open, one of
# them with unsaved work, and nothing asked whether to save them. The pointer stays on the main
# window's close button until then; the first click on the document's close button after the
# command is taken: it asks.
check_closes_during_a_command() {
  local big="$E2E_CASE/big.png" small="$E2E_CASE/small.png" line box frame dialog ok shown i
  convert -size 3000x3000 plasma:fractal -define png:compression-level=1 "png24:$big" &&
    convert -size 400x300 xc:white "png24:$small" || { why="could not make the pictures"; return 1; }
  e2e_script "stroke 20 20 200 20" "action ActionFileOpen" "documents" "closebox" "frame" \
    "action ActionFilterBlurLens" "documents" "until $E2E_CASE/after" "documents"
  # The program is paced by its work: each report of the blur moves its clock a second, so that
  # the progress window shows at its second report on any machine. The report shown once the file
  # HOLD exists holds the blur, the window handling events, until it is gone: the clicks meet the
  # blur under way.
  local hold="$E2E_CASE/hold"
  e2e_launch TOVRIN_TEST_ANSWER=user TOVRIN_TEST_PACE=1000 TOVRIN_TEST_HOLD_PROGRESS="$hold" -- "$small"
  e2e_wait "^modal QFileDialog " 30 >/dev/null || { why="File > Open showed no file dialog"; return 1; }
  e2e_type "$big" || return 1
  e2e_xdo key Return
  line=$(e2e_wait "^documents " 60)
  [ "$line" = "documents 2" ] || { why="the big picture did not open beside the page (${line:-no answer})"; return 1; }
  box=$(e2e_wait "^closebox " 10)
  [[ -n $box && $box != *hidden ]] || { why="the document window's close button is not on the screen"; return 1; }
  frame=$(e2e_wait "^frame " 10) || { why="the main window's frame was not reported"; return 1; }
  dialog=$(e2e_wait "^modal QMainWindow " 30) || { why="Filter > Blur > Lens Blur showed no dialog"; return 1; }
  ok=$(e2e_wait "^button OK " 10) || { why="the blur's dialog has no OK button"; return 1; }
  local -a d f
  read -r -a d <<<"$(e2e_rect "$dialog")"
  read -r -a f <<<"$(e2e_rect "$frame")"
  # The radius slider's handle, then End for its largest radius, then OK.
  shown=$(e2e_count "^shown FormProgress$")
  e2e_xdo mousemove "$((d[0] + $(e2e_px 80)))" "$((d[1] + $(e2e_px 20)))" click 1 key End
  e2e_sync || { why="the program did not take the click on the radius and End"; return 1; }
  touch "$hold"
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$ok")
  e2e_wait "^progress held$" 60 >/dev/null && (($(e2e_count "^shown FormProgress$") > shown)) ||
    { why="the blur showed no progress window"; return 1; }
  e2e_running || { why="the program ended"; return 1; }
  grep -q "^action ActionFilterBlurLens" "$E2E_LOG" && { why="the blur was over before the clicks"; return 1; }
  # The document window's close button, then the window manager's close button of the main
  # window, at the right end of its title bar; each refusal puts the wait message on the status
  # line, where it is read once the progress window has handed the click over.
  local refused="^status This cannot be done until the command under way has finished$"
  [ "$(e2e_count "^status ")" = 0 ] || { why="a refusal before the clicks: $(grep -m 1 "^status " "$E2E_LOG")"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$box")
  e2e_wait "$refused" 30 >/dev/null ||
    { why="no wait message after the click on the document's close button ($(grep "^status " "$E2E_LOG" | tail -n 1))"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(title_button "${f[@]::3}" 1)
  e2e_wait "$refused" 30 2 >/dev/null ||
    { why="no wait message after the click on the main window's close button ($(grep "^status " "$E2E_LOG" | tail -n 1))"; return 1; }
  grep -q "^action ActionFilterBlurLens" "$E2E_LOG" && { why="the blur was over before the clicks"; return 1; }
  rm "$hold"
  e2e_wait "^action ActionFilterBlurLens" 120 >/dev/null || { why="the blur did not end"; return 1; }
  # A close held back until the blur's end would be carried out by now: the program has handled
  # all that came before, and what that queued, and the window manager all it was asked.
  rounds 2 || { why="the program did not come to the marks after the blur"; return 1; }
  touch "$E2E_CASE/after"
  line=$(e2e_wait "^documents " 10 3) || { why="the program did not go on after the blur"; return 1; }
  e2e_running || { why="the program ended after the blur"; return 1; }
  [ "$line" = "documents 2" ] || { why="$line after the blur"; return 1; }
  line=$(grep -m 1 -E "^(message|settings written|closed)" "$E2E_LOG")
  [ -z "$line" ] || { why="a close was carried out after the blur: '$line'"; return 1; }
  # The pointer has stayed on the main window's close button. One click on the document's close
  # button now asks whether to save the blurred picture.
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$box")
  e2e_wait "^message " 10 >/dev/null ||
    { why="the first click on the document's close button after the blur did nothing"; return 1; }
}

# A project's PSD export ticks the black-and-white ink of its grey pages in the PSD options; a
# colour page saved as PSD afterwards keeps its colours. The project window's menus, the folder
# and file dialogs and the options dialog are driven as the user drives them; the saved file is
# read back with ImageMagick.
check_colour_psd_after_project_export() {
  local project="$E2E_CASE/comic.tvps" colour="$E2E_CASE/colour.psd" out="$E2E_CASE/out"
  local saved="$E2E_CASE/saved.psd" line red yellow
  mkdir -p "$out"
  # One empty page of 2 x 2 cm at 72 dpi.
  printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' \
    '<Project begin="1" width="2" height="2" unitx="0" unity="0" dpi="72"><Page filename=""/></Project>' >"$project"
  # A GIMP file of white paper, a red box and a yellow band (files/make-colour-layers.scm): layers of
  # one colour open as layers of ink in that colour.
  cp "$here/files/colour-layers.psd" "$colour" || { why="no colour page to open"; return 1; }
  local manage=(FormProject.ManageItem FormProject.ManageExportItem)
  e2e_script "${manage[@]/#/where }" "where FormProject.ManageExportEmptyItem" \
    "until $E2E_CASE/round" "${manage[@]/#/where }" "where FormProject.ManageExportPSDItem" \
    "until $E2E_CASE/exported" "action ActionFileOpen" "documents" "action ActionFileSaveAs"
  e2e_launch TOVRIN_TEST_ANSWER=user -- "$project"
  # Manage > Export > Export Empty Page, then Manage > Export > PSD File.
  click_reported "${manage[@]}" FormProject.ManageExportEmptyItem || return 1
  touch "$E2E_CASE/round"
  click_reported "${manage[@]}" FormProject.ManageExportPSDItem || return 1
  e2e_wait "^modal QFileDialog " 15 >/dev/null || { why="the export asked for no folder"; return 1; }
  e2e_type "$out" || return 1
  e2e_xdo key Return
  e2e_wait "^modal QMainWindow " 15 >/dev/null || { why="the export showed no PSD options"; return 1; }
  e2e_xdo key Return
  # The export is over once the program has handled the Return: it runs within the key's handling.
  e2e_sync || { why="the program did not take the Return"; return 1; }
  ls "$out"/*.psd >/dev/null 2>&1 || { why="the export wrote no page"; return 1; }
  touch "$E2E_CASE/exported"
  # File > Open of the colour page, then File > Save As PSD with the options as they come.
  e2e_wait "^modal QFileDialog " 15 2 >/dev/null || { why="File > Open showed no file dialog"; return 1; }
  e2e_type "$colour" || return 1
  e2e_xdo key Return
  line=$(e2e_wait "^documents " 30) || { why="the colour page did not open"; return 1; }
  [ "$line" = "documents 1" ] || { why="the colour page did not open ($line)"; return 1; }
  e2e_wait "^modal QFileDialog " 15 3 >/dev/null || { why="File > Save As showed no file dialog"; return 1; }
  e2e_type "$saved" || return 1
  e2e_xdo key Return
  e2e_wait "^modal QMainWindow " 15 2 >/dev/null || { why="Save As PSD showed no options"; return 1; }
  e2e_xdo key Return
  e2e_wait "^action ActionFileSaveAs" 60 >/dev/null || { why="Save As did not end"; return 1; }
  [ -s "$saved" ] || { why="the page was not saved"; return 1; }
  red=$(convert "$saved[0]" -format "%[hex:p{8,8}]" info: 2>/dev/null | cut -c1-6)
  yellow=$(convert "$saved[0]" -format "%[hex:p{30,21}]" info: 2>/dev/null | cut -c1-6)
  [ "$red" = "FF0000" ] && [ "$yellow" = "FFFF00" ] && return 0
  why="the saved page shows $red where the box is red and $yellow where the band is yellow"
  return 1
}

# The program's windows as the window manager frames them, the uppermost first: one line each,
# "NAME|X Y W H|L T" with the frame's rectangle, and the left and top of the window's inside (the
# title bar lies between the frame's top and the inside's, as wide as the inside).
program_frames() {
  DISPLAY="$E2E_DISPLAY" xwininfo -root -tree | awk '
    /^     0x/ {
      frame = ""
      if (match($0, /[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+/)) frame = substr($0, RSTART, RLENGTH)
      next
    }
    frame != "" && /\("tovrin" "tovrin"\)/ {
      match($0, /"[^"]*"/); name = substr($0, RSTART + 1, RLENGTH - 2)
      match($0, /\+-?[0-9]+\+-?[0-9]+$/); split(substr($0, RSTART + 1), inside, "+")
      split(frame, f, /[x+]/)
      printf "%s|%d %d %d %d|%d %d\n", name, f[3], f[4], f[1], f[2], inside[1], inside[2]
      frame = ""
    }'
}

# The height of openbox's title bars: its buttons are as tall as the title's font, which follows
# the desktop's scale.
title_bar() {
  program_frames | awk -F'|' 'NR == 1 { split($2, r, " "); split($3, i, " "); print i[2] - r[2] }'
}

# The centre of the N-th button from the right end of openbox's title bar (1 close, 2 maximise, 3
# minimise) of a frame at X Y, W wide (screen pixels), as "X Y".
title_button() {
  local x=$1 y=$2 w=$3 n=$4 bar
  bar=$(title_bar)
  echo "$((x + w - bar / 2 - (n - 1) * bar * 33 / 40)) $((y + bar / 2))"
}

# The tool windows' frames (the main window's own left out), and the same once they stand still.
tool_frames() { program_frames | grep -v '^tovrin+'; }
settled_tool_frames() { e2e_settled tool_frames; }

# What of the windows' title bars lies under windows stacked above them, for frames as
# program_frames lists them: "A covers the title bar of B; " for each, nothing when all are free.
covered_title_bars() {
  awk -F'|' '
    {
      split($2, r, " "); split($3, i, " ")
      name[NR] = $1; x[NR] = r[1]; y[NR] = r[2]; w[NR] = r[3]; h[NR] = r[4]
      # The title bar: above the inside, as wide as it.
      tl[NR] = i[1]; tw[NR] = r[3] - 2 * (i[1] - r[1]); th[NR] = i[2] - r[2]
    }
    function overlap(p, pw, q, qw) { return (p + pw < q + qw ? p + pw : q + qw) - (p > q ? p : q) }
    END {
      # Neighbours side by side share a border pixel or two; a title bar is covered when more of
      # it lies under a window stacked above.
      for (b = 1; b <= NR; b++) for (a = 1; a < b; a++)
        if (overlap(x[a], w[a], tl[b], tw[b]) > 3 && overlap(y[a], h[a], y[b], th[b]) > 3)
          printf "%s covers the title bar of %s; ", name[a], name[b]
    }' <<<"$1"
}

# Frames as program_frames lists them, with what the option rows of a brush change left out: the
# brush control's height, and the top of the brush palette below it (which gives way to the rows).
column_places() {
  awk -F'|' 'BEGIN { OFS = "|" }
    $1 == "Brush Control" { split($2, r, " "); $2 = r[1] " " r[2] " " r[3] " H" }
    $1 == "Brush" { split($2, r, " "); split($3, i, " "); $2 = r[1] " to " r[2] + r[4] " " r[3]; $3 = i[1] " T" }
    { print }'
}

# True when two lists of frames (as program_frames or column_places give them) name the same
# windows at the same places. The program keeps a place in interface pixels: on a scaled desk a
# window may come back by the screen pixel or so that is less than one of them (the desk's frame
# border is one screen pixel, half an interface pixel at 200 %), never by more.
same_places() {
  awk -F'|' -v slack=$(((E2E_PERCENT + 99) / 100 - 1)) '
    function same(p, q,   n, m, i, a, b, d) {
      n = split(p, a, /[ |]/); m = split(q, b, /[ |]/)
      if (n != m) return 0
      for (i = 1; i <= n; i++) {
        if (a[i] == b[i]) continue
        if (a[i] !~ /^-?[0-9]+$/ || b[i] !~ /^-?[0-9]+$/) return 0
        d = a[i] - b[i]; if (d < 0) d = -d
        if (d > slack) return 0
      }
      return 1
    }
    NR == FNR { first[$1] = $0; next }
    { seen[$1] = 1; if (!($1 in first) || !same(first[$1], $0)) bad = 1 }
    END { for (k in first) if (!(k in seen)) bad = 1; exit bad }' <(printf '%s\n' "$1") <(printf '%s\n' "$2")
}

# What of a window lies under windows stacked above it, for frames as program_frames lists them:
# "A covers part of B; " for each, nothing when it is seen whole.
covered_window() {
  awk -F'|' -v want="$1" '
    { split($2, r, " "); name[NR] = $1; x[NR] = r[1]; y[NR] = r[2]; w[NR] = r[3]; h[NR] = r[4] }
    $1 == want && !b { b = NR }
    function overlap(p, pw, q, qw) { return (p + pw < q + qw ? p + pw : q + qw) - (p > q ? p : q) }
    END {
      for (a = 1; a < b; a++)
        if (overlap(x[a], w[a], x[b], w[b]) > 3 && overlap(y[a], h[a], y[b], h[b]) > 3)
          printf "%s covers part of %s; ", name[a], name[b]
    }' <<<"$2"
}

# Clicks the watercolour brush, the fifth row of a first start's brush list whose rectangle starts
# at X Y (interface pixels, as the test log gives it), and checks, once the windows stand still,
# that the brush control's frame (as program_frames gives it) differs from FRAME: its two option
# rows more make it taller. Returns 1 with why set when it stays.
choose_watercolour() {
  local x=$1 y=$2 frame=$3 taller
  # shellcheck disable=SC2046
  e2e_click $(e2e_px "$((x + 60))" "$((y + 4 * 20 + 10))")
  taller=$(settled_tool_frames | grep '^Brush Control|')
  [ "${taller#*|}" != "${frame#*|}" ] && return 0
  why="choosing the watercolour brush left the brush control as it was"
  return 1
}

# Starts the program with a script of the brush list's place first, then STEPS, and waits until
# the list is reported; its log line ("where FormBrush.PaintBoxList X Y W H") is left in the array
# brush_list. Returns 1 with why set when the list is not on the screen.
brush_list=()
start_with_brush_list() {
  e2e_script "where FormBrush.PaintBoxList" "$@"
  e2e_launch
  local line
  line=$(e2e_wait "^where FormBrush.PaintBoxList " 30) || { why="the brush list was not reported"; return 1; }
  [[ $line != *" hidden" && $line != *" ?" ]] || { why="the brush list is not on the screen"; return 1; }
  read -r -a brush_list <<<"$line"
}

# Ends the program's current run with File > Quit once the file STEP exists (the script's "until"
# before the action). Returns 1 with why set when it does not end.
quit_at() {
  touch "$1"
  local i
  for ((i = 0; i < 200 * E2E_PATIENCE; i++)); do e2e_running || break; sleep 0.05; done
  e2e_running && { why="File > Quit did not end the program"; return 1; }
  E2E_PID=""
}

# Window > Initialize puts the tool windows where the first start put them, also after a brush
# whose options make the brush control taller was chosen; no window covers the title bar of a
# window stacked below it, so each can still be moved. The next start keeps them so.
check_initialize_puts_windows_back() {
  start_with_brush_list "until $E2E_CASE/chosen" "action ActionWindowInit" "document" \
    "until $E2E_CASE/checked" "action ActionFileQuit" || return 1
  local first
  first=$(settled_tool_frames)
  local control_first
  control_first=$(grep '^Brush Control|' <<<"$first") || { why="no brush control window: $first"; return 1; }
  choose_watercolour "${brush_list[2]}" "${brush_list[3]}" "$control_first" || return 1
  touch "$E2E_CASE/chosen"
  e2e_wait "^document " 15 >/dev/null || { why="Window > Initialize did not run"; return 1; }
  local after
  after=$(settled_tool_frames)
  # The same places; the brush control keeps its place with its new height, and the brush palette
  # below it its lower edge.
  if ! same_places "$(column_places <<<"$first")" "$(column_places <<<"$after")"; then
    why="the windows stand elsewhere than at the first start: $(diff <(sort <<<"$first") <(sort <<<"$after") | tr '\n' ' ')"
    return 1
  fi
  why=$(covered_title_bars "$after")
  [ -z "$why" ] || return 1
  # The next start: the places kept, the title bars free again.
  quit_at "$E2E_CASE/checked" || return 1
  start_with_brush_list || { why="at the next start: $why"; return 1; }
  local again
  again=$(settled_tool_frames)
  same_places "$after" "$again" ||
    { why="the next start moved the windows: $(diff <(sort <<<"$after") <(sort <<<"$again") | tr '\n' ' ')"; return 1; }
  why=$(covered_title_bars "$again")
  [ -z "$why" ] || { why="at the next start: $why"; return 1; }
}

# The watercolour brush's two option rows make the brush control taller, down to its diameter line:
# it is seen whole, no window over any of it, title bars free; also after Window > Initialize.
check_grown_brush_control_whole() {
  start_with_brush_list "until $E2E_CASE/chosen" "action ActionWindowInit" "document" || return 1
  local first control
  first=$(settled_tool_frames)
  control=$(grep '^Brush Control|' <<<"$first") || { why="no brush control window: $first"; return 1; }
  choose_watercolour "${brush_list[2]}" "${brush_list[3]}" "$control" || return 1
  local frames
  frames=$(settled_tool_frames)
  why=$(covered_window "Brush Control" "$frames")$(covered_title_bars "$frames")
  [ -z "$why" ] || { why="after the brush was chosen: $why"; return 1; }
  touch "$E2E_CASE/chosen"
  e2e_wait "^document " 15 >/dev/null || { why="Window > Initialize did not run"; return 1; }
  frames=$(settled_tool_frames)
  why=$(covered_window "Brush Control" "$frames")$(covered_title_bars "$frames")
  [ -z "$why" ] || { why="after Window > Initialize: $why"; return 1; }
}

# Tool windows the user never moved come back to the very screen pixels they stood on, start after
# start. A place is kept in interface pixels; on a scaled desk a window placed before the desk has
# framed it (a later start's windows, placed from the settings) must land where a window placed
# after its framing (a first start's) does, not a screen pixel beside it.
check_untouched_windows_stay_put() {
  local first="" now start
  for ((start = 1; start <= 5; start++)); do
    start_with_brush_list "until $E2E_CASE/seen$start" "action ActionFileQuit" || { why="start $start: $why"; return 1; }
    now=$(settled_tool_frames)
    if ((start == 1)); then
      first=$now
    elif [ "$now" != "$first" ]; then
      why="start $start moved windows: $(diff <(printf '%s\n' "$first") <(printf '%s\n' "$now") | grep '^[<>]' | tr '\n' ' ')"
      return 1
    fi
    quit_at "$E2E_CASE/seen$start" || { why="start $start: $why"; return 1; }
  done
}

# An image brush's seven option rows make the brush control much taller than the brush palette
# below it has room for: the palette gives way, and the layer information window below the palette
# in turn, so that no window covers the control, the palette's list or any title bar. Once a
# brush without rows is chosen again, the windows stand where they stood; Window > Initialize with
# the image brush chosen keeps them apart too.
check_image_brush_leaves_the_list_seen() {
  # A list of a plain pen and an image brush (its picture need not exist to be chosen).
  mkdir -p "$E2E_CASE/config/tovrin++"
  printf '%s\n' '<?xml version="1.0" encoding="UTF-8" ?>' '<Root>' '<Brushes>' \
    '<Brush type="pen" name="Pen" group="-1" R="15" minR="0" control="1" alpha="1" pressWidth="true" pressTrans="false" iriNuki="false" />' \
    '<Brush type="bitmap" name="Tip" group="-1" R="30" minR="0" control="1" alpha="1" pressWidth="true" pressTrans="false" file="tip.png" />' \
    '</Brushes>' '<Groups />' '<Active index="0" />' '<Version ver="1" />' '</Root>' >"$E2E_CASE/config/tovrin++/brush.xml"
  start_with_brush_list "until $E2E_CASE/chosen" "action ActionWindowInit" "document" || return 1
  local first frames palette
  first=$(settled_tool_frames)
  palette=$(grep '^Brush|' <<<"$first" | cut -d'|' -f2 | cut -d' ' -f2)
  [ -n "$palette" ] || { why="no brush palette: $first"; return 1; }
  # The rows of the list move with the palette: clicked where they are now, the list's place
  # within the palette being the same.
  local -a at
  read -r -a at <<<"$(e2e_px "$((brush_list[2] + 60))" "${brush_list[3]}")"
  local offset=$((at[1] - palette))
  click_brush_row "${at[0]}" "$offset" 1 "$first" || return 1
  why=$(covered_window "Brush Control" "$row_frames")$(covered_window "Brush" "$row_frames")$(covered_title_bars "$row_frames")
  [ -z "$why" ] || { why="after the image brush was chosen: $why"; return 1; }
  click_brush_row "${at[0]}" "$offset" 0 "$row_frames" || return 1
  same_places "$first" "$row_frames" ||
    { why="the plain brush again left the windows elsewhere: $(diff <(sort <<<"$first") <(sort <<<"$row_frames") | tr '\n' ' ')"; return 1; }
  click_brush_row "${at[0]}" "$offset" 1 "$row_frames" || return 1
  touch "$E2E_CASE/chosen"
  e2e_wait "^document " 15 >/dev/null || { why="Window > Initialize did not run"; return 1; }
  frames=$(settled_tool_frames)
  why=$(covered_window "Brush Control" "$frames")$(covered_window "Brush" "$frames")$(covered_title_bars "$frames")
  [ -z "$why" ] || { why="after Window > Initialize: $why"; return 1; }
}

# Clicks row ROW of the brush list, X across and OFFSET below the top of the brush palette's frame
# (screen pixels) as it stands now, and checks, once the windows stand still (their frames then in
# row_frames), that the brush control's frame differs from the one in FRAMES (as program_frames
# gives them). Returns 1 with why set when the control stays.
row_frames=""
click_brush_row() {
  local x=$1 offset=$2 row=$3 before top
  before=$(grep '^Brush Control|' <<<"$4")
  top=$(program_frames | grep '^Brush|' | cut -d'|' -f2 | cut -d' ' -f2)
  e2e_click "$x" $((top + offset + $(e2e_px $((row * 20 + 10)))))
  row_frames=$(settled_tool_frames)
  [ "$(grep '^Brush Control|' <<<"$row_frames")" != "$before" ] ||
    { why="choosing row $row of the brush list left the brush control as it was"; return 1; }
}

# Each window of the program, "ID|NAME", from the window manager's tree.
program_windows() {
  DISPLAY="$E2E_DISPLAY" xwininfo -root -tree |
    awk '/\("tovrin" "tovrin"\)/ { match($0, /"[^"]*"/); print $1 "|" substr($0, RSTART + 1, RLENGTH - 2) }'
}

# "shown" for a window mapped and not minimised, else "minimised" or "unmapped".
window_state() {
  local states map
  states=$(DISPLAY="$E2E_DISPLAY" xprop -id "$1" _NET_WM_STATE 2>/dev/null)
  map=$(DISPLAY="$E2E_DISPLAY" xwininfo -id "$1" 2>/dev/null | awk '/Map State:/ { print $3 }')
  if [[ $states == *_NET_WM_STATE_HIDDEN* ]]; then echo minimised
  elif [ "$map" = IsViewable ]; then echo shown
  else echo unmapped
  fi
}

# Whether the window's state (as window_state gives it) is STATE once the program has handled
# everything before and the window manager has carried out what it was asked, a few rounds of
# them; returns 1 when it is not. The state last seen is in held_state.
held_state=""
state_reached() {
  local id=$1 want=$2 round
  for round in 1 2 3; do
    e2e_sync && e2e_wm_sync || return 1
    held_state=$(window_state "$id")
    [ "$held_state" = "$want" ] && return 0
  done
  return 1
}

# The window's state stays STATE through ROUNDS more rounds of the program and the window manager
# (what either still had queued, a placing under way included, is carried out by then); returns 1
# with the state it changed to in held_state.
state_held() {
  local id=$1 want=$2 rounds=$3 round
  for ((round = 0; round < rounds; round++)); do
    e2e_sync && e2e_wm_sync || return 1
    held_state=$(window_state "$id")
    [ "$held_state" = "$want" ] || return 1
  done
}

# The window id of the program's colour window, once the window manager lists it.
colour_window() { program_windows | grep '|Color$' | cut -d'|' -f1 | grep .; }

# Window > Color at a first start hides the colour window; the first activation's placing of the
# tool windows may run after it and must leave it hidden. The script logs "document" after the
# choice: by then the program has done what it had queued before it (the first activation queues
# the placing before the script's first step), and only the window manager's part may be under
# way. Waits for the colour window to be hidden and to stay so, then lets the script go on (the
# file STEP). Returns 1 with why set when it is not.
colour_hidden_at_first_start() {
  local step=$1 colour
  e2e_wait "^action ActionWindowColor" 30 >/dev/null || { why="Window > Color was not chosen"; return 1; }
  e2e_wait "^document " 15 >/dev/null || { why="the program did not go on after Window > Color"; return 1; }
  e2e_after_rounds colour_window >/dev/null || { why="the colour window is not among the program's windows"; return 1; }
  colour=$(colour_window)
  if ! state_reached "$colour" unmapped || ! state_held "$colour" unmapped 3; then
    why="Window > Color once left the colour window $held_state"
    return 1
  fi
  touch "$step"
}

# The minimise button in the title bar of the project window minimises it alone: the main window
# and every tool window stay, also one that was hidden and shown again after the main window (the
# colour window, through the Window menu). Show/Hide Window twice brings the project window back.
check_project_minimises_alone() {
  local project="$E2E_CASE/comic/comic.tvps"
  mkdir -p "${project%/*}"
  printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' '<Project begin="1" dir="0" width="1024" height="1024" dpi="600">' \
    '<Page filename="" spread="false"/>' '<Page filename="" spread="false"/>' '</Project>' >"$project"
  e2e_script "action ActionWindowColor" "document" "until $E2E_CASE/hidden" "action ActionWindowColor" \
    "until $E2E_CASE/minimised" "action ActionWindowTab" "document" "until $E2E_CASE/tabbed" "action ActionWindowTab"
  e2e_launch -- "$project"
  e2e_wait "^opened $project" 30 >/dev/null || { why="the project did not open"; return 1; }
  colour_hidden_at_first_start "$E2E_CASE/hidden" || return 1
  e2e_wait "^action ActionWindowColor" 15 2 >/dev/null || { why="the colour window was not shown again"; return 1; }
  # The colour window back on the screen, to be among the windows that must stay.
  local frames frame id name colour
  colour=$(program_windows | grep '|Color$' | cut -d'|' -f1)
  state_reached "$colour" shown || { why="Window > Color twice left the colour window $held_state"; return 1; }
  frames=$(settled_tool_frames)
  frame=$(grep '^Project|' <<<"$frames") || { why="no project window: $frames"; return 1; }
  local -a shown=()
  while IFS='|' read -r id name; do
    [ "$(window_state "$id")" = shown ] && shown+=("$id|$name")
  done < <(program_windows)
  local project_id
  project_id=$(program_windows | grep '|Project$' | cut -d'|' -f1)
  # openbox's buttons at the right end of the title bar: minimise, maximise, close.
  local -a r
  read -r -a r <<<"$(cut -d'|' -f2 <<<"$frame")"
  # shellcheck disable=SC2046
  e2e_click $(title_button "${r[@]::3}" 3)
  state_reached "$project_id" minimised ||
    { why="a click on the minimise button left the project window $held_state"; return 1; }
  # The window manager minimises a window together with those tied to it, all at once: they are
  # minimised by now.
  local gone="" entry
  for entry in "${shown[@]}"; do
    [ "${entry%%|*}" = "$project_id" ] && continue
    [ "$(window_state "${entry%%|*}")" = shown ] || gone+="${entry#*|} ($(window_state "${entry%%|*}")); "
  done
  [ -z "$gone" ] || { why="minimising the project window took along: $gone"; return 1; }
  touch "$E2E_CASE/minimised"
  e2e_wait "^document " 15 >/dev/null || { why="Show/Hide Window did not run"; return 1; }
  state_reached "$project_id" unmapped || { why="Show/Hide Window left the minimised project window $held_state"; return 1; }
  touch "$E2E_CASE/tabbed"
  e2e_wait "^script done" 15 >/dev/null || { why="Show/Hide Window did not run again"; return 1; }
  state_reached "$project_id" shown || { why="Show/Hide Window twice left the project window $held_state"; return 1; }
}

# Window > Color right at a first start hides the colour window, and choosing it again brings it
# back to stay. The first start places the tool windows once more when the main window first
# becomes active, and under load the user's choices come before that placing or while it waits for
# the desk: it must neither bring back a window hidden meanwhile nor so leave the next choice,
# meant to show it, hiding it.
check_tool_window_shown_again() {
  local project="$E2E_CASE/comic/comic.tvps"
  mkdir -p "${project%/*}"
  printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' '<Project begin="1" dir="0" width="1024" height="1024" dpi="600">' \
    '<Page filename="" spread="false"/>' '</Project>' >"$project"
  e2e_script "action ActionWindowColor" "document" "until $E2E_CASE/hidden" "action ActionWindowColor"
  e2e_launch -- "$project"
  colour_hidden_at_first_start "$E2E_CASE/hidden" || return 1
  e2e_wait "^script done" 15 >/dev/null || { why="Window > Color was not chosen again"; return 1; }
  local colour
  colour=$(program_windows | grep '|Color$' | cut -d'|' -f1)
  if ! state_reached "$colour" shown || ! state_held "$colour" shown 3; then
    why="Window > Color twice left the colour window $held_state"
    return 1
  fi
}

# The distinct colours of the screen in a W x H rectangle at X Y, as "RRGGBB RRGGBB ...".
screen_colours() {
  local shot="$E2E_CASE/screen.png"
  DISPLAY="$E2E_DISPLAY" import -window root "$shot" 2>/dev/null || return 1
  convert "$shot" -crop "$3x$4+$1+$2" +repage -unique-colors -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr '\n' ' '
}

# Whether the screen shows dots (dots_among) in the W x H rectangle at X Y.
shows_dots() { dots_among "$(screen_colours "$@")"; }

# Whether the colours hold a dark one (a dot) and a light one (between the dots).
dots_among() {
  local hex dark=0 light=0 v
  for hex in $1; do
    v=$((16#${hex:0:2}))
    ((v < 40)) && dark=1
    ((v > 200)) && light=1
  done
  ((dark && light))
}

# An 8-bit layer holding a grey area; Layer > Property, Halftone Apply, 60 lines, Dot, OK: the
# page shows the screen's black dots at once, where it showed an even grey.
# E2E_HALFTONE_LANG=ja_JP.UTF-8 (or zh_CN.UTF-8) runs it in that desktop language.
check_halftone_shows() {
  local grey="$E2E_CASE/grey.png" line x y colours
  convert -size 400x300 xc:'#808080' -colorspace Gray -depth 8 -define png:color-type=0 "png:$grey" ||
    { why="could not make the picture"; return 1; }
  e2e_script "point 200 150" "where FormLayer.LayerItem" "where FormLayer.LayerPropertyItem" \
    "where FormLayerProperty.CheckBoxHalftone" "where FormLayerProperty.ComboBoxHalftoneLine" \
    "where FormLayerProperty.BitBtnOk" "until $E2E_CASE/looked"
  local language=()
  [ -n "${E2E_HALFTONE_LANG:-}" ] && language=(LC_ALL="$E2E_HALFTONE_LANG" LANG="$E2E_HALFTONE_LANG")
  e2e_launch "${language[@]}" -- "$grey"
  line=$(e2e_wait "^point 200 150 " 30) || { why="the page did not open"; return 1; }
  read -r x y <<<"$(e2e_point "$line")"
  local -a area
  read -r -a area <<<"$(e2e_px -60 -40 120 80)"
  colours=$(screen_colours "$((x + area[0]))" "$((y + area[1]))" "${area[2]}" "${area[3]}")
  [ -n "$colours" ] && ! dots_among "$colours" || { why="the page showed '$colours' before"; return 1; }
  layer_menu_item LayerPropertyItem Property || return 1
  line=$(e2e_wait "^where FormLayerProperty.CheckBoxHalftone " 15) || { why="the property dialog was not reported"; return 1; }
  [[ $line != *" hidden" && $line != *" ?" ]] || { why="Layer > Property showed no dialog"; return 1; }
  local -a box
  read -r -a box <<<"$(e2e_rect "$line")"
  # The check box's square, at its left.
  e2e_click "$((box[0] + $(e2e_px 7)))" "$((box[1] + box[3] / 2))"
  line=$(e2e_wait "^where FormLayerProperty.ComboBoxHalftoneLine " 10) || { why="the line box was not reported"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  e2e_xdo key ctrl+a
  e2e_type 60 || return 1
  line=$(e2e_wait "^where FormLayerProperty.BitBtnOk " 10) || { why="the dialog's OK was not reported"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  # The dots at once, with no other input: once the program has handled the click, a look after
  # each of a few rounds of it.
  e2e_sync || { why="the program did not take the click on OK"; return 1; }
  e2e_after_rounds shows_dots "$((x + area[0]))" "$((y + area[1]))" "${area[2]}" "${area[3]}"
  colours=$(screen_colours "$((x + area[0]))" "$((y + area[1]))" "${area[2]}" "${area[3]}")
  touch "$E2E_CASE/looked"
  dots_among "$colours" && return 0
  why="the page showed '$colours' after OK, not the screen's dots"
  return 1
}

# The checks' X server has no colour service, so the desktop names no profile for the display:
# sRGB stands in for it. The colour management dialog names that profile and lists those of
# the sub-folders of the system's colour folder (ghostscript's, which the set-up installs, lie in
# one); with an RGB and a CMYK profile of them chosen there (a click on the list, the name typed,
# Return) and its two switches ticked, the page shows the CMYK proof, and File > Rasterize >
# Export as PSD in CMYK writes a PSD that ImageMagick reads as CMYK.
check_cmyk_export_without_colour_service() {
  local ghostscript=/usr/share/color/icc/ghostscript
  [ -f "$ghostscript/default_rgb.icc" ] && [ -f "$ghostscript/default_cmyk.icc" ] ||
    { why="ghostscript's colour profiles are not installed (Debian's libgs-common)"; return 1; }
  local picture="$E2E_CASE/red.png" psd="$E2E_CASE/print.psd" line centre before after said
  convert -size 400x300 xc:red "png24:$picture" || { why="could not make the picture"; return 1; }
  local dialog=FormColorManagement
  e2e_script "point 200 150" "where MainForm.ViewItem" "where MainForm.ViewCMSSettingsItem" \
    "where $dialog.ComboBoxRGB" "text $dialog.LabelDisplay" "text $dialog.ComboBoxRGB" \
    "text $dialog.ComboBoxCMYK" "until $E2E_CASE/rgb" "text $dialog.LabelRGB" "where $dialog.ComboBoxCMYK" \
    "until $E2E_CASE/cmyk" "text $dialog.LabelCMYK" "where $dialog.CheckBoxColorProfile" \
    "until $E2E_CASE/managed" "where $dialog.CheckBoxCMYK" "until $E2E_CASE/proofed" "where $dialog.BitBtnOk" \
    "until $E2E_CASE/closed" "point 200 150" "until $E2E_CASE/proof-seen" "action ActionFileRasterCMYK"
  # A name typed into an open list finds its item however late the program handles the keys.
  e2e_launch TOVRIN_TEST_ANSWER=user TOVRIN_TEST_KEY_SEARCH_MS=600000 -- "$picture"
  line=$(e2e_wait "^point 200 150 " 30) || { why="the page did not open"; return 1; }
  centre=$(e2e_point "$line")
  # shellcheck disable=SC2086
  before=$(e2e_screen_pixel $centre)
  is_colour "$before" red || { why="the page's centre showed $before, not red"; return 1; }
  line=$(e2e_wait "^where MainForm.ViewItem " 15) || { why="the View menu was not reported"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  line=$(e2e_wait "^where MainForm.ViewCMSSettingsItem " 15) || { why="Color Management Settings was not reported"; return 1; }
  [[ $line != *" hidden" ]] || { why="a click on View did not open its menu"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  line=$(e2e_wait "^where $dialog.ComboBoxRGB " 15)
  if [[ -z $line || $line == *" hidden" ]]; then
    why="the colour management dialog did not show"
    said=$(e2e_wait "^message " 1) && why+=", a message did: ${said#message }"
    return 1
  fi
  # A warning would have come up before the dialog could have the keyboard.
  (($(e2e_count "^message ") == 0)) || { why="the dialog warned: $(e2e_wait "^message " 1)"; return 1; }
  said=$(e2e_wait "^text $dialog.LabelDisplay " 5)
  [[ $said == *sRGB* ]] || { why="the display profile is given as '${said#text * }'"; return 1; }
  # Profiles are offered: the first of each list is chosen by typing its name into the open list.
  local kind names pick items
  for kind in RGB CMYK; do
    names=$(e2e_wait "^text $dialog.ComboBox$kind " 5)
    names=${names#"text $dialog.ComboBox$kind "}
    IFS='|' read -r -a items <<<"$names"
    ((${#items[@]} > 2)) || { why="the $kind list offers no profile: $names"; return 1; }
    pick=${items[2]# }
    pick=${pick% }
    line=$(e2e_wait "^where $dialog.ComboBox$kind " 15) || { why="the $kind list was not reported"; return 1; }
    # shellcheck disable=SC2046
    e2e_click $(e2e_centre "$line")
    e2e_xdo type --delay 20 "$pick"
    e2e_xdo key Return
    e2e_sync || { why="the program did not take the $kind profile's name"; return 1; }
    touch "$E2E_CASE/${kind,,}"
    said=$(e2e_wait "^text $dialog.Label$kind " 10)
    [ "${said#"text $dialog.Label$kind "}" = "$pick" ] ||
      { why="choosing '$pick' gave the $kind profile '${said#"text $dialog.Label$kind "}'"; return 1; }
  done
  local box at
  for box in ColorProfile:managed CMYK:proofed; do
    line=$(e2e_wait "^where $dialog.CheckBox${box%%:*} " 15) || { why="the check box ${box%%:*} was not reported"; return 1; }
    # On its box: a check box takes clicks on its box and caption only, not the whole width.
    read -r -a at <<<"$(e2e_rect "$line")"
    e2e_click "$((at[0] + $(e2e_px 8)))" "$((at[1] + at[3] / 2))"
    e2e_sync || { why="the program did not take the click on ${box%%:*}"; return 1; }
    touch "$E2E_CASE/${box#*:}"
  done
  line=$(e2e_wait "^where $dialog.BitBtnOk " 15) || { why="the dialog's OK button was not reported"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  e2e_sync || { why="the program did not take the click on OK"; return 1; }
  touch "$E2E_CASE/closed"
  # The page shows the proof: red as the CMYK inks can give it.
  line=$(e2e_wait "^point 200 150 " 15 2) || { why="the page was not reported after the dialog"; return 1; }
  centre=$(e2e_point "$line")
  # shellcheck disable=SC2086
  e2e_after_rounds shows_other_than "$before" $centre
  # shellcheck disable=SC2086
  after=$(e2e_screen_pixel $centre)
  touch "$E2E_CASE/proof-seen"
  [ "$after" != "$before" ] && [[ $after =~ ^[0-9A-Fa-f]{6}$ ]] && ((16#${after:0:2} > 150)) ||
    { why="the page's centre showed $after with the CMYK proof on, $before before"; return 1; }
  e2e_wait "^modal QFileDialog " 30 >/dev/null ||
    { why="Export as PSD in CMYK showed no file dialog: $(e2e_wait "^message " 1)"; return 1; }
  e2e_type "$psd" || return 1
  e2e_xdo key Return
  e2e_wait "^action ActionFileRasterCMYK" 30 >/dev/null || { why="the export did not end"; return 1; }
  [ -s "$psd" ] || { why="no PSD was written: $(e2e_wait "^message " 1)"; return 1; }
  said=$(identify -format '%[colorspace] %w %h\n' "$psd" 2>&1 | head -n 1)
  [ "$said" = "CMYK 400 300" ] || { why="ImageMagick reads the PSD as '$said'"; return 1; }
}

# A project of 400 pages without documents exported as PSD files with its empty pages: the
# progress window counts and shows its clock in every report it shows (percentages that grow,
# never an empty line); with no document open, the main window's close and Ctrl+O are refused
# with the wait message; Cancel clicked there stops the export at the next page, and the message
# that follows says how many pages were written, as many as the folder holds.
check_project_export_counts_and_cancels() {
  local project="$E2E_CASE/comic.tvps" out="$E2E_CASE/out" line i
  mkdir -p "$out"
  {
    echo '<?xml version="1.0" encoding="UTF-8" ?>'
    echo '<Project begin="1" dir="0" nombre="false" width="18.2" height="25.7" unitx="1" unity="1" dpi="600">'
    for ((i = 0; i < 400; i++)); do echo '<Page filename="" />'; done
    echo '</Project>'
  } >"$project"
  local manage=(FormProject.ManageItem FormProject.ManageExportItem) round
  e2e_script "frame" "${manage[@]/#/where }" "where FormProject.ManageExportEmptyItem" \
    "until $E2E_CASE/round" "${manage[@]/#/where }" "where FormProject.ManageExportPSDItem" \
    "until $E2E_CASE/go" "where FormProgress.BitBtnCancel"
  # The program is paced by its work: each page moves its clock a tenth of a second, so that the
  # window shows every page's report. From 3 % on (a dozen pages, three percentages) a report holds
  # the export while the file HOLD exists, the window handling events: the clicks meet the export
  # under way on any machine.
  local hold="$E2E_CASE/hold"
  touch "$hold"
  e2e_launch TOVRIN_TEST_ANSWER=user TOVRIN_TEST_PACE=100 TOVRIN_TEST_HOLD_PROGRESS="$hold" \
    TOVRIN_TEST_HOLD_PROGRESS_AT=3 -- "$project"
  # Manage > Export > Export Empty Page, then Manage > Export > PSD File.
  click_reported "${manage[@]}" FormProject.ManageExportEmptyItem || return 1
  touch "$E2E_CASE/round"
  click_reported "${manage[@]}" FormProject.ManageExportPSDItem || return 1
  e2e_wait "^modal QFileDialog " 30 >/dev/null || { why="the export asked for no folder"; return 1; }
  e2e_xdo key ctrl+a
  e2e_type "$out" || return 1
  e2e_xdo key Return
  local ok
  ok=$(e2e_wait "^button OK " 30) || { why="the PSD options were not shown"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$ok")
  touch "$E2E_CASE/go"
  local cancel
  cancel=$(e2e_wait "^where FormProgress.BitBtnCancel " 30) || { why="no progress window showed"; return 1; }
  [[ $cancel != *" hidden" && $cancel != *" ?" ]] || { why="the progress window is not on the screen"; return 1; }
  e2e_wait "^progress held$" 60 >/dev/null || { why="the export was not held at 3 %: $(grep '^progress' "$E2E_LOG" | tail -n 1)"; return 1; }
  # No document is open: the main window's close button and Ctrl+O are refused by the main window
  # itself, with the wait message, and nothing of them is carried out.
  local frame refused="^status This cannot be done until the command under way has finished$"
  local -a f
  frame=$(e2e_wait "^frame " 10) || { why="the main window's frame was not reported"; return 1; }
  read -r -a f <<<"$(e2e_rect "$frame")"
  # shellcheck disable=SC2046
  e2e_click $(title_button "${f[@]::3}" 1)
  e2e_wait "$refused" 30 >/dev/null ||
    { why="no wait message after the click on the main window's close button ($(grep "^status " "$E2E_LOG" | tail -n 1))"; return 1; }
  e2e_xdo key ctrl+o
  e2e_wait "$refused" 30 2 >/dev/null ||
    { why="no wait message after Ctrl+O ($(grep "^status " "$E2E_LOG" | tail -n 1))"; return 1; }
  grep -q "^message " "$E2E_LOG" && { why="the export was over before the close and Ctrl+O"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$cancel")
  e2e_sync || { why="the program did not take the click on Cancel"; return 1; }
  rm "$hold"
  line=$(e2e_wait "^message " 120) || { why="the export said nothing after Cancel"; return 1; }
  local written files
  written=$(sed -nE 's/^message The export was cancelled: ([0-9]+) of 400 pages were written\.$/\1/p' <<<"$line")
  [ -n "$written" ] || { why="the message after Cancel was '$line'"; return 1; }
  files=$(find "$out" -name '*.psd' | wc -l)
  [ "$written" = "$files" ] || { why="the message says $written pages were written, the folder holds $files"; return 1; }
  ((written < 400)) || { why="Cancel did not stop the export: $line"; return 1; }
  e2e_running || { why="the program ended"; return 1; }
  [ "$(e2e_count "^modal QFileDialog ")" = 1 ] || { why="Ctrl+O during the export opened a file dialog"; return 1; }
  grep -q -E "^(settings written|closed)" "$E2E_LOG" && { why="the close during the export was carried out"; return 1; }
  # A report whose window handled the click shows what the window says from then on: that the
  # export stops after the pages being written, with the clock.
  # The window shows from the click on OK: before the first page is counted, the clock alone.
  local shown counted counting='^progress ([0-9]+ ([0-9]+ %|Export stops after these pages) \([0-9]+ seconds elapsed\)|0 [0-9]+ seconds elapsed)$'
  shown=$(e2e_count "^progress [0-9]")
  counted=$(e2e_count "$counting")
  [ "$shown" = "$counted" ] ||
    { why="$((shown - counted)) of $shown reports shown lacked the percentage or the clock: $(grep '^progress [0-9]' "$E2E_LOG" | grep -v -m 3 -E "$counting" | tr '\n' ';')"; return 1; }
  local percents
  percents=$(grep -E "^progress [0-9]+ [0-9]+ % " "$E2E_LOG" | awk '{ print $3 }' | sort -un | wc -l)
  ((percents >= 3)) || { why="the window's percentage took $percents values only"; return 1; }
}

# A picture saved as a .tvp document, then that document opened: the progress window of the save
# and of the open counts and shows its clock in every report it shows, its percentage growing.
# Reports are read from the log ("progress BAR TEXT"). The program is paced by its work: each
# report moves its clock a second (the window shows at the second, and none is held back) and its
# pieces of work end after a count of tiles, so the window counts the same reports however fast
# the machine reads and writes.
check_tvp_save_and_open_count() {
  local picture="$E2E_CASE/noise.png" saved="$E2E_CASE/noise.tvp"
  convert -size 5000x5000 xc: +noise Random -define png:compression-level=1 "png24:$picture" ||
    { why="could not make the picture"; return 1; }
  e2e_script "document" "action ActionFileSaveAs"
  e2e_launch TOVRIN_TEST_ANSWER=user TOVRIN_TEST_PACE=1000 -- "$picture"
  e2e_wait "^modal QFileDialog " 60 >/dev/null || { why="File > Save As showed no file dialog"; return 1; }
  local before
  before=$(e2e_count "^progress [0-9]")
  e2e_type "$saved" || return 1
  e2e_xdo key Return
  e2e_wait "^action ActionFileSaveAs" 120 >/dev/null || { why="the save did not end"; return 1; }
  [ -s "$saved" ] || { why="the document was not saved"; return 1; }
  why=$(counted_reports "the save" "$((before + 1))") || return 1
  e2e_stop
  e2e_launch TOVRIN_TEST_PACE=1000 -- "$saved"
  e2e_wait "^opened " 120 >/dev/null || { why="the document did not open"; return 1; }
  why=$(counted_reports "the open" 1) || return 1
}

# Prints why the progress reports of the log from the N-th on fail to count: fewer than three,
# one without a percentage and the clock (before the first percentage the clock alone, which the
# window shows while the work has told nothing yet), a percentage that goes back or takes fewer
# than three values. Returns 1 then.
counted_reports() {
  local what=$1 from=$2 reports
  reports=$(grep -E "^progress [0-9]" "$E2E_LOG" | tail -n "+$from")
  local shown counted values
  shown=$(grep -c . <<<"$reports")
  ((shown >= 3)) || { echo "the progress window of $what showed $shown reports"; return 1; }
  counted=$(awk '/^progress [0-9]+ [0-9]+ % \([0-9]+ seconds elapsed\)$/ { counting = 1; n++; next }
    !counting && /^progress 0 [0-9]+ seconds elapsed$/ { n++ } END { print n + 0 }' <<<"$reports")
  [ "$shown" = "$counted" ] ||
    { echo "$((shown - counted)) of $shown reports of $what lacked the percentage or the clock: $(grep -v -m 3 -E '^progress [0-9]+ [0-9]+ % ' <<<"$reports" | tr '\n' ';')"; return 1; }
  reports=$(grep -E "^progress [0-9]+ [0-9]+ % " <<<"$reports")
  awk '{ if ($3 + 0 < last) exit 1; last = $3 + 0 }' <<<"$reports" ||
    { echo "the percentage of $what went back: $(awk '{ print $3 }' <<<"$reports" | tr '\n' ' ')"; return 1; }
  values=$(awk '{ print $3 }' <<<"$reports" | sort -un | wc -l)
  ((values >= 3)) || { echo "the percentage of $what took $values values only"; return 1; }
}

# Whether the screen is dark at each of the points X1 Y1 X2 Y2 ...
dark_at() {
  local -a shown
  local p
  read -r -a shown <<<"$(e2e_screen_pixels "$@")"
  ((${#shown[@]} == $# / 2)) || return 1
  for p in "${shown[@]}"; do is_dark "$p" || return 1; done
}

# Whether "RRGGBB" is dark (ink) or light (the white page).
is_dark() { [[ $1 =~ ^[0-9A-Fa-f]{6}$ ]] && ((16#${1:0:2} < 80 && 16#${1:2:2} < 80 && 16#${1:4:2} < 80)); }
is_light() { [[ $1 =~ ^[0-9A-Fa-f]{6}$ ]] && ((16#${1:0:2} > 200 && 16#${1:2:2} > 200 && 16#${1:4:2} > 200)); }

# At a zoom of 200 %, a stroke drawn with the pointer over a white page from A to B leaves its ink
# under the pointer's path: the screen is dark under A, B and the points between, and stays white
# a brush width and more to either side of the path and beyond its ends. Zoom, pointer and page
# count in interface pixels: A and B, a page's 100 x 60 pixels apart, are reported 200 x 120
# interface pixels apart, and the page's layer has the ink at A, B and halfway.
check_stroke_under_pointer() {
  local picture="$E2E_CASE/white.png" line i
  convert -size 200x150 xc:white "png24:$picture" || { why="could not make the picture"; return 1; }
  # The page's A (50 45), B (150 105) and halfway (100 75); and away from the path: 20 page pixels
  # (the brush is 15 across) to either side of its middle, and beyond either end.
  local -a page=(50 45 150 105 100 75 90 92 110 58 33 35 167 115)
  local script=("action ActionViewConst200" "point 50 45" "point 150 105")
  for ((i = 0; i < ${#page[@]}; i += 2)); do script+=("pixel ${page[i]} ${page[i + 1]}"); done
  script+=("until $E2E_CASE/drawn")
  for ((i = 0; i < ${#page[@]}; i += 2)); do script+=("pixel ${page[i]} ${page[i + 1]}"); done
  e2e_script "${script[@]}"
  e2e_launch -- "$picture"
  e2e_wait "^action ActionViewConst200" 30 >/dev/null || { why="the zoom of 200 % was not chosen"; return 1; }
  local a b
  if ! a=$(e2e_wait "^point 50 45 " 10) || ! b=$(e2e_wait "^point 150 105 " 10); then
    why="the page's points were not reported"
    return 1
  fi
  local -a ai bi
  read -r -a ai <<<"${a#point 50 45 }"
  read -r -a bi <<<"${b#point 150 105 }"
  (((bi[0] - ai[0] - 200) ** 2 <= 4 && (bi[1] - ai[1] - 120) ** 2 <= 4)) ||
    { why="page points 100 x 60 apart lie $((bi[0] - ai[0])) x $((bi[1] - ai[1])) interface pixels apart at 200 %"; return 1; }
  # In screen pixels: A, B, halfway, then the points away from the path. The brush's 15 page pixels
  # are 30 interface pixels; the points away are 40 from the path's middle, across it, and 40
  # beyond each end, along it (interface pixels: 2 x 20 page pixels; the path runs 200 x 120).
  local ax ay bx by
  read -r ax ay <<<"$(e2e_point "$a")"
  read -r bx by <<<"$(e2e_point "$b")"
  local mx=$(((ax + bx) / 2)) my=$(((ay + by) / 2))
  local -a off
  # 40 interface pixels across the path (-0.51, 0.86 of it) and along it (0.86, 0.51).
  read -r -a off <<<"$(e2e_px -21 34 34 21)"
  local -a points=("$ax" "$ay" "$bx" "$by" "$mx" "$my"
    "$((mx + off[0]))" "$((my + off[1]))" "$((mx - off[0]))" "$((my - off[1]))"
    "$((ax - off[2]))" "$((ay - off[3]))" "$((bx + off[2]))" "$((by + off[3]))")
  # The page as the zoom left it on the screen.
  e2e_sync || { why="the program did not come to the mark"; return 1; }
  local -a before
  read -r -a before <<<"$(e2e_screen_pixels "${points[@]}")"
  for i in 0 1 2 3 4 5 6; do
    is_light "${before[i]}" || { why="the page showed ${before[i]} at point $((i + 1)) (${points[2 * i]} ${points[2 * i + 1]}) before the stroke"; return 1; }
  done
  local -a steps=()
  for ((i = 1; i <= 20; i++)); do
    steps+=(mousemove "$((ax + (bx - ax) * i / 20))" "$((ay + (by - ay) * i / 20))" sleep 0.01)
  done
  e2e_xdo mousemove "$ax" "$ay" sleep 0.1 mousedown 1 "${steps[@]}" sleep 0.05 mouseup 1
  e2e_sync || { why="the program did not take the stroke"; return 1; }
  touch "$E2E_CASE/drawn"
  local -a after
  e2e_after_rounds dark_at "${points[@]::6}"
  read -r -a after <<<"$(e2e_screen_pixels "${points[@]}")"
  local names=("A" "B" "halfway" "across the path's middle, one side" "across its middle, the other side"
    "beyond A" "beyond B")
  for i in 0 1 2; do
    is_dark "${after[i]}" ||
      { why="no ink under the pointer at ${names[i]} (${points[2 * i]} ${points[2 * i + 1]}): ${after[*]}"; return 1; }
  done
  for i in 3 4 5 6; do
    is_light "${after[i]}" ||
      { why="ink ${names[i]} (${points[2 * i]} ${points[2 * i + 1]}), off the pointer's path: ${after[*]}"; return 1; }
  done
  # The page itself: ink where the pointer went, none away from its path.
  local was now
  for ((i = 0; i < ${#page[@]}; i += 2)); do
    if ! was=$(e2e_wait "^pixel ${page[i]} ${page[i + 1]} " 10) || ! now=$(e2e_wait "^pixel ${page[i]} ${page[i + 1]} " 10 2); then
      why="the page's pixel ${page[i]} ${page[i + 1]} was not reported"
      return 1
    fi
    if ((i < 6)); then
      [ "$was" != "$now" ] || { why="the page has no ink at ${page[i]} ${page[i + 1]} (${names[i / 2]}): $now"; return 1; }
    else
      [ "$was" = "$now" ] || { why="the page has ink at ${page[i]} ${page[i + 1]} (${names[i / 2]}): $now"; return 1; }
    fi
  done
}

# Auto-save after its folder could not be written: the user is told once, the next turn tries
# again (and tells nothing new), and once the folder can be written again the copy is written
# there, with no restart. The settings' auto-save folder stands in for a full disk by being a
# file for a while (root may write into any folder, but not into a file).
check_auto_save_tries_again() {
  local picture="$E2E_CASE/page.png" folder="$E2E_CASE/config/tovrin++/autosave" line i
  convert -size 400x300 xc:white "png24:$picture" || { why="could not make the picture"; return 1; }
  # After a failed turn auto-save waits out the quiet minute from the failure: the next change
  # needs no noting, the clock moved on is enough.
  local -a first
  mapfile -t first < <(autosave_change "50 100 350 100" "$E2E_CASE/noted")
  e2e_script "until $E2E_CASE/broken" "${first[@]}" \
    "until $E2E_CASE/answered" "stroke 50 150 350 150" "clock 65000" \
    "until $E2E_CASE/mended" "stroke 50 200 350 200" "clock 65000"
  e2e_launch TOVRIN_TEST_ANSWER=user -- "$picture"
  e2e_wait "^shown " 30 >/dev/null || { why="the program showed no window"; return 1; }
  for ((i = 0; i < 100 * E2E_PATIENCE; i++)); do [ -d "$folder" ] && break; sleep 0.1; done
  [ -d "$folder" ] || { why="the settings have no auto-save folder"; return 1; }
  rm -rf "$folder" && : >"$folder" && touch "$E2E_CASE/broken"
  autosave_noted "$E2E_CASE/noted" || return 1
  line=$(e2e_wait "^button OK " 60) || { why="no message after the first failed auto-save: $(e2e_count '^autosave failed ') failures"; return 1; }
  local said
  said=$(grep -E -m 1 "^message " "$E2E_LOG")
  [[ $said == *"Auto Save Failed"*"tried again"* ]] || { why="the failure said: $said"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  e2e_wait "^answer " 10 >/dev/null || { why="the message was not answered"; return 1; }
  touch "$E2E_CASE/answered"
  e2e_wait "^autosave failed " 60 2 >/dev/null || { why="the next turn did not try again"; return 1; }
  rm -f "$folder" && mkdir "$folder" && touch "$E2E_CASE/mended"
  line=$(e2e_wait "^autosave done " 60) || { why="no copy once the folder could be written again"; return 1; }
  local id=${line#autosave done }
  [ -s "$folder/$id/auto_save.tvp" ] || { why="the turn said done but $folder/$id holds no copy"; return 1; }
  local told
  told=$(e2e_count "^message Auto Save")
  ((told == 1)) || { why="the failure was told $told times for one run of failures"; return 1; }
}

# File > Save over a file made read-only: the message names the file and the reason, the file
# keeps its bytes and the window its work (a second try, once the file may be written, saves).
check_save_failure_says_why() {
  local picture="$E2E_CASE/page.png" saved="$E2E_CASE/page.tvp" line
  convert -size 400x300 xc:white "png24:$picture" || { why="could not make the picture"; return 1; }
  e2e_script "action ActionFileSaveAs" "until $E2E_CASE/locked" "stroke 50 100 350 100" \
    "action ActionFileSave" "until $E2E_CASE/unlocked" "action ActionFileSave" "pixel 200 100"
  e2e_launch TOVRIN_TEST_ANSWER=user -- "$picture"
  e2e_wait "^modal QFileDialog " 60 >/dev/null || { why="File > Save As showed no file dialog"; return 1; }
  e2e_type "$saved" || return 1
  e2e_xdo key Return
  e2e_wait "^action ActionFileSaveAs" 60 >/dev/null || { why="Save As did not end"; return 1; }
  [ -s "$saved" ] || { why="Save As wrote no file"; return 1; }
  local before
  before=$(md5sum <"$saved")
  chmod 444 "$saved" && touch "$E2E_CASE/locked"
  line=$(e2e_wait "^button OK " 30) || { why="no message after File > Save over a read-only file"; return 1; }
  local said
  said=$(grep -E -m 1 "^message " "$E2E_LOG")
  [[ $said == *"Failed to save the file"*"$saved"*"The file is read-only"* ]] ||
    { why="the failure said: $said"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  e2e_wait "^answer " 10 >/dev/null || { why="the message was not answered"; return 1; }
  [ "$(md5sum <"$saved")" = "$before" ] || { why="the read-only file was changed"; return 1; }
  chmod 644 "$saved" && touch "$E2E_CASE/unlocked"
  # The script's next line comes after the save, which runs within its action.
  e2e_wait "^pixel 200 100 " 30 >/dev/null || { why="the document was not there after the failure"; return 1; }
  [ "$(md5sum <"$saved")" != "$before" ] || { why="the stroke was not saved once the file could be written"; return 1; }
  local told
  told=$(e2e_count "^message ")
  ((told == 1)) || { why="$told messages for one failed save"; return 1; }
}

# The dropper picks the page pixel drawn under the pointer, at zooms of 100 % and 400 %: on a
# scaled desktop a page pixel covers several screen pixels each way, and a click on any of them
# means that pixel. A diagonal of clicks, one screen pixel apart, over page pixels 20 and 21 and a
# little of their neighbours; each pick against the colour the screen shows there.
check_dropper_picks_pixel_under_pointer() {
  local picture="$E2E_CASE/quad.png" zoom i k
  # Neighbours differ from one another each way, so a pick one pixel off shows.
  convert -size 2x2 xc:'#ff0000' -fill '#0000ff' -draw 'point 1 0' -fill '#00ff00' -draw 'point 0 1' \
    -fill '#ffff00' -draw 'point 1 1' -write mpr:quad +delete -size 64x48 tile:mpr:quad "png24:$picture" ||
    { why="could not make the picture"; return 1; }
  local zooms=(1 4) script=("action ActionToolSpoit")
  local -A count
  for zoom in "${zooms[@]}"; do
    count[$zoom]=$(($(e2e_px $((2 * zoom))) + 4))
    script+=("zoom $zoom" "point 20 20")
    for ((k = 0; k < count[$zoom]; k++)); do script+=("until $E2E_CASE/picked-$zoom-$k" "foreground"); done
  done
  e2e_script "${script[@]}"
  e2e_launch -- "$picture"
  local nth=0 line
  for zoom in "${zooms[@]}"; do
    line=$(e2e_wait "^point 20 20 " 30 "$(((zoom > 1) + 1))") || { why="page pixel 20 20 was not reported at zoom $zoom"; return 1; }
    local x y
    read -r x y <<<"$(e2e_point "$line")"
    x=$((x - 2)) y=$((y - 2))
    local -a points=() shown
    for ((k = 0; k < count[$zoom]; k++)); do points+=("$((x + k))" "$((y + k))"); done
    # The page as the zoom left it on the screen.
    e2e_sync || { why="the program did not come to the mark at zoom $zoom"; return 1; }
    read -r -a shown <<<"$(e2e_screen_pixels "${points[@]}")"
    local kinds=""
    for ((k = 0; k < count[$zoom]; k++)); do
      e2e_xdo mousemove --sync "$((x + k))" "$((y + k))" click 1
      e2e_sync || { why="the program did not take click $((nth + 1))"; return 1; }
      touch "$E2E_CASE/picked-$zoom-$k"
      nth=$((nth + 1))
      line=$(e2e_wait "^foreground " 10 "$nth") || { why="no colour was reported after click $nth"; return 1; }
      [ "${line#foreground }" = "${shown[k]^^}" ] ||
        { why="at zoom $zoom the click on screen pixel $((x + k)) $((y + k)), which shows ${shown[k]}, picked ${line#foreground }"; return 1; }
      [[ $kinds == *"${shown[k]}"* ]] || kinds+=" ${shown[k]}"
    done
    read -r -a shown <<<"$kinds"
    ((${#shown[@]} >= 2)) || { why="at zoom $zoom the clicks met only the colour$kinds"; return 1; }
  done
}

passed=0
failed=0
run_check() {
  local name=$1 why="" scale="(scale $E2E_SCALE)"
  e2e_case "$name"
  if ! declare -F "check_${name//-/_}" >/dev/null; then
    echo "e2e: $name $scale: FAILED: no such check"
    failed=$((failed + 1))
  elif "check_${name//-/_}"; then
    echo "e2e: $name $scale: ok"
    passed=$((passed + 1))
  else
    # A program that ended on its own is the first thing to know of a failure.
    e2e_ended
    echo "e2e: $name $scale: FAILED: $why${E2E_ENDED:+ (the program had $E2E_ENDED)}"
    failed=$((failed + 1))
  fi
  [ -n "$E2E_PID" ] && e2e_stop
  return 0
}

[ -n "${E2E_KEEP:-}" ] && echo "e2e: work folder $E2E_WORK"
started=0
for scale in "${scales[@]}"; do
  if ! e2e_start_x "$scale"; then
    e2e_stop_x
    # A machine without an X server skips the checks; one that has it must start it at every scale.
    if ((started == 0)) && [ "$scale" = "${scales[0]}" ]; then
      echo "e2e: skipped, no X server could start ($E2E_WHY)"
      exit 0
    fi
    echo "e2e: scale $scale: FAILED: no X server could start ($E2E_WHY)"
    failed=$((failed + 1))
    continue
  fi
  started=$((started + 1))
  begun=$SECONDS
  for name in "${checks[@]}"; do run_check "$name"; done
  echo "e2e: the set at scale $scale took $((SECONDS - begun)) s"
  e2e_stop_x
done
echo "e2e: $passed passed, $failed failed"
((failed == 0))
