# shellcheck shell=bash
# The move tool on a folder's selection: the parts of every layer in the folder are shown moved
# while the pointer drags them, and put down there when the move is fixed, by Enter or by a click
# on a layer row; one Undo takes the whole move back.

checks+=(folder-move-puts-pixels-down)

# Whether the screen colour "RRGGBB" shows red ink, dark ink or no ink, with or without the tint
# the selection lays outside itself.
folder_red() { [[ $1 =~ ^[0-9A-Fa-f]{6}$ ]] && ((16#${1:0:2} >= 0x90 && 16#${1:2:2} < 0x50)); }
folder_dark() { [[ $1 =~ ^[0-9A-Fa-f]{6}$ ]] && ((16#${1:0:2} < 0x50 && 16#${1:2:2} < 0x50)); }
folder_empty() { [[ $1 =~ ^[0-9A-Fa-f]{6}$ ]] && ((16#${1:2:2} > 0x80)); }

# Whether the screen shows at the points FOLDER_AT (screen pixels, X Y ...) what the kinds say,
# one word per point (red, dark or empty); the colours seen are left in FOLDER_SEEN.
FOLDER_AT=()
FOLDER_SEEN=""
folder_shows_now() {
  local -a kinds=("$@") seen
  local k
  read -r -a seen <<<"$(e2e_screen_pixels "${FOLDER_AT[@]}")"
  FOLDER_SEEN="${seen[*]}"
  for ((k = 0; k < ${#kinds[@]}; k++)); do
    "folder_${kinds[k]}" "${seen[k]:-}" || return 1
  done
}

# Whether the screen comes to show what the kinds say at FOLDER_AT, looked at after each of a few
# rounds in which the program handles the input before (its repaints included).
folder_screen_shows() { e2e_after_rounds folder_shows_now "$@"; }

# Whether the screen shows a colour other than "RRGGBB" at X Y; what it shows in FOLDER_SEEN.
folder_changed_from() {
  FOLDER_SEEN=$(e2e_screen_pixels "$2" "$3")
  [ -n "$FOLDER_SEEN" ] && [ "$FOLDER_SEEN" != "$1" ]
}

# A red square on the page's layer (Bottom) and a black line on a new layer above it (Top); a
# click on Top's row, a Ctrl+click on Bottom's, Combine In Folder from Top's right-click menu: both
# in one folder, the folder current. A rectangle selection over the lower right of the square and
# the middle of the line, and the move tool drags it 30 x 20 pixels. Shown moved, then fixed by
# Enter or by a click on Bottom's row, the parts stay there on the screen and in Bottom's pixels,
# and the rest of both layers stays where it was; one Undo brings everything back.
check_folder_move_puts_pixels_down() {
  local commit
  for commit in enter row; do
    e2e_case "folder-move-$commit"
    local picture="$E2E_CASE/square.png" line list
    convert -size 300x200 xc:none -fill red -draw "rectangle 50,50 99,99" "png32:$picture" ||
      { why="could not make the picture"; return 1; }
    # Canvas points: the square's and the line's parts inside the selection where they go to and
    # where they come from, and a part of each outside the selection; then where the drag starts
    # and ends, and a point of the empty page outside the selection.
    local -a page=(100 90 105 150 70 70 75 130 55 55 200 130 100 100 130 120 250 40)
    local script=("action ActionLayerAdd32" "stroke 40 130 260 130" "layers"
      "where FormLayer.PaintBoxList" "until $E2E_CASE/chosen" "where FormLayer.PopupCombineFolder"
      "until $E2E_CASE/combined" "layers" "action ActionToolSelectRect" "stroke 60 60 150 140"
      "action ActionToolMove")
    local i
    for ((i = 0; i < ${#page[@]}; i += 2)); do script+=("point ${page[i]} ${page[i + 1]}"); done
    script+=("until $E2E_CASE/moved" "pixel 100 90" "pixel 70 70" "until $E2E_CASE/undo" "action ActionEditUndo"
      "until $E2E_CASE/undone" "pixel 100 90" "pixel 70 70")
    e2e_script "${script[@]}"
    e2e_launch TOVRIN_TEST_ANSWER=user -- "$picture"
    line=$(e2e_wait "^layers " 30) || { why="the picture did not open"; return 1; }
    [ "$line" = "layers 2" ] || { why="adding a layer gave '$line'"; return 1; }
    list=$(e2e_wait "^where FormLayer.PaintBoxList " 15) || { why="the layer list was not reported"; return 1; }
    [[ $list != *" hidden" && $list != *" ?" ]] || { why="the layer list is not on the screen"; return 1; }
    e2e_combine_top_two_in_folder "$list" 3 || return 1
    local -a at=()
    for ((i = 0; i < ${#page[@]}; i += 2)); do
      line=$(e2e_wait "^point ${page[i]} ${page[i + 1]} " 15) || { why="page point ${page[i]} ${page[i + 1]} was not reported"; return 1; }
      read -r -a xy <<<"$(e2e_point "$line")"
      at+=("${xy[0]}" "${xy[1]}")
    done
    FOLDER_AT=("${at[@]:0:12}")
    local -a moved=(red dark empty empty red dark) undone=(empty empty red dark red dark)
    folder_screen_shows "${undone[@]}" || { why="the page did not show the square and the line: $FOLDER_SEEN"; return 1; }
    # The drag, in steps: the move tool adds up the pointer's way.
    local ax=${at[12]} ay=${at[13]} bx=${at[14]} by=${at[15]}
    local -a steps=()
    for ((i = 1; i <= 10; i++)); do
      steps+=(mousemove "$((ax + (bx - ax) * i / 10))" "$((ay + (by - ay) * i / 10))" sleep 0.02)
    done
    e2e_xdo mousemove --sync "$ax" "$ay" sleep 0.1 mousedown 1 "${steps[@]}" sleep 0.1 mouseup 1
    folder_screen_shows "${moved[@]}" || { why="the drag did not show the parts moved: $FOLDER_SEEN"; return 1; }
    # While the parts float the selection lays no tint: the page outside it is plain.
    local plain
    plain=$(e2e_screen_pixels "${at[16]}" "${at[17]}")
    if [ "$commit" = enter ]; then
      e2e_xdo key Return
    else
      e2e_layer_row_click "$list" 2
    fi
    # Once put down, the selection tints the page outside it again: the move is fixed.
    e2e_after_rounds folder_changed_from "$plain" "${at[16]}" "${at[17]}" || { why="the move was not fixed by $commit (the page outside the selection stays $FOLDER_SEEN)"; return 1; }
    FOLDER_AT=("${at[@]:0:12}")
    folder_screen_shows "${moved[@]}" ||
      { why="fixed by $commit, the parts did not stay where they were shown: $FOLDER_SEEN"; return 1; }
    [ "$commit" = enter ] && e2e_layer_row_click "$list" 2
    e2e_sync || { why="the program did not come to the input before moved"; return 1; }
    touch "$E2E_CASE/moved"
    local to from
    to=$(e2e_wait "^pixel 100 90 " 15) || { why="the script stopped after the move"; return 1; }
    from=$(e2e_wait "^pixel 70 70 " 15)
    [ "${to##* }" = FFFF0000 ] && [ "${from##* }" = 00000000 ] ||
      { why="fixed by $commit, Bottom's pixels did not move: $to, $from"; return 1; }
    touch "$E2E_CASE/undo"
    folder_screen_shows "${undone[@]}" || { why="one Undo did not take the whole move back: $FOLDER_SEEN"; return 1; }
    touch "$E2E_CASE/undone"
    to=$(e2e_wait "^pixel 100 90 " 15 2) || { why="the script stopped after the undo"; return 1; }
    from=$(e2e_wait "^pixel 70 70 " 15 2)
    [ "${to##* }" = 00000000 ] && [ "${from##* }" = FFFF0000 ] ||
      { why="after Undo Bottom's pixels are not back: $to, $from"; return 1; }
    e2e_stop
  done
}
