# shellcheck shell=bash
# shellcheck disable=SC2034  # why is read by run.sh
# Checks of the brush palette's list (sourced by run.sh, which holds the helpers used here).

checks+=(chosen-brush-stays-in-sight)

# The distinct screen rows, in the column X between screen rows Y and Y + H, whose pixel shows the
# brush list's selected row (its blue blended half over white): how many, on standard output.
selected_rows_at() {
  local shot="$E2E_CASE/list.png" hex n=0
  DISPLAY="$E2E_DISPLAY" import -window root "$shot" 2>/dev/null || { echo 0; return 1; }
  for hex in $(convert "$shot" -crop "1x$3+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p'); do
    ((16#${hex:0:2} > 175 && 16#${hex:0:2} < 207 && 16#${hex:2:2} > 210 && 16#${hex:2:2} < 240 &&
      16#${hex:4:2} > 238)) && n=$((n + 1))
  done
  echo "$n"
}

# An image brush at the end of a list longer than the palette shows, scrolled to and chosen in the
# list's last row: its seven option rows lower the palette's top, and the list left below keeps
# four rows at least with the chosen brush among them, seen whole (it was left three rows high,
# the chosen brush out of sight below them). E2E_BRUSH_LANG=zh_CN.UTF-8 (or ja_JP.UTF-8) runs it in
# that desktop language; E2E_KEEP keeps the screen it read (list.png in the check's folder).
check_chosen_brush_stays_in_sight() {
  mkdir -p "$E2E_CASE/config/tovrin++"
  local i pens=()
  for ((i = 1; i <= 14; i++)); do
    pens+=("<Brush type=\"pen\" name=\"Pen $i\" group=\"-1\" R=\"15\" minR=\"0\" control=\"1\" alpha=\"1\" pressWidth=\"true\" pressTrans=\"false\" iriNuki=\"false\" />")
  done
  printf '%s\n' '<?xml version="1.0" encoding="UTF-8" ?>' '<Root>' '<Brushes>' "${pens[@]}" \
    '<Brush type="bitmap" name="Tip" group="-1" R="30" minR="0" control="1" alpha="1" pressWidth="true" pressTrans="false" file="tip.png" />' \
    '</Brushes>' '<Groups />' '<Active index="0" />' '<Version ver="1" />' '</Root>' >"$E2E_CASE/config/tovrin++/brush.xml"
  local language=()
  [ -n "${E2E_BRUSH_LANG:-}" ] && language=(LC_ALL="$E2E_BRUSH_LANG" LANG="$E2E_BRUSH_LANG")
  # The list's place is asked for once the first start's placing is done (the script's first step
  # comes after it) and the desk has settled the frames.
  e2e_script "document" "until $E2E_CASE/settled" "where FormBrush.PaintBoxList" "where FormBrush.ScrollBarY" \
    "until $E2E_CASE/chosen" "where FormBrush.PaintBoxList" "until $E2E_CASE/done" "action ActionFileQuit"
  e2e_launch "${language[@]}"
  e2e_wait "^document " 30 >/dev/null || { why="the program's script did not start"; return 1; }
  local first
  first=$(settled_tool_frames)
  touch "$E2E_CASE/settled"
  local line
  line=$(e2e_wait "^where FormBrush.PaintBoxList " 30) || { why="the brush list was not reported"; return 1; }
  [[ $line != *" hidden" && $line != *" ?" ]] || { why="the brush list is not on the screen"; return 1; }
  local -a bar list
  read -r -a list <<<"$(e2e_rect "$line")"
  line=$(e2e_wait "^where FormBrush.ScrollBarY " 30) || { why="the list's scroll bar was not reported"; return 1; }
  read -r -a bar <<<"$(e2e_rect "$line")"
  # The scroll bar's thumb, dragged from the top of the bar to below its end: the list's end shows.
  local x=$((bar[0] + bar[2] / 2))
  e2e_xdo mousemove --sync "$x" "$((bar[1] + bar[2] + 2))"
  e2e_xdo mousedown 1
  for i in 1 2 3 4; do
    e2e_xdo mousemove --sync "$x" "$((bar[1] + bar[3] * i / 4 + bar[2]))"
  done
  e2e_xdo mouseup 1
  e2e_sync || { why="the program did not take the drag of the list's scroll bar"; return 1; }
  # The image brush, in the list's last row: the brush control grows (the windows' titles are in
  # the interface language, so any change of the frames is looked for).
  e2e_click "$((list[0] + $(e2e_px 60)))" "$((list[1] + list[3] - $(e2e_px 10)))"
  local frames
  frames=$(settled_tool_frames)
  [ "$frames" != "$first" ] ||
    { why="the image brush in the list's last row was not chosen (the list did not scroll, or the control stayed)"; return 1; }
  touch "$E2E_CASE/chosen"
  line=$(e2e_wait "^where FormBrush.PaintBoxList " 30 2) || { why="the list was not reported after the choice"; return 1; }
  local -a after
  read -r -a after <<<"$line"
  # On a desk scaled between whole scales the window may come back a screen pixel short, less than
  # an interface pixel.
  local slack=$(((E2E_PERCENT + 99) / 100 - 1))
  ((after[5] + slack >= 4 * 20)) || { why="the list shows ${after[5]} pixels, less than four rows"; return 1; }
  read -r -a list <<<"$(e2e_rect "$line")"
  # A column right of the names, left of the gear icon of the chosen row.
  local rows
  rows=$(selected_rows_at "$((list[0] + $(e2e_px 120)))" "${list[1]}" "${list[3]}")
  ((rows >= $(e2e_px 16))) ||
    { why="the chosen brush's row is not seen whole in the list ($rows screen rows of it seen)"; return 1; }
  quit_at "$E2E_CASE/done"
}
