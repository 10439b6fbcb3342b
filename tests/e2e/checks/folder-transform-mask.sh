# shellcheck shell=bash
# shellcheck disable=SC2034  # why is read by run.sh
# A folder's selection across the edge of the folder's mask, transformed or moved: the page shown
# while the transform or the move waits is the page its apply leaves, pixel for pixel, wherever the
# transform's frame is not drawn over it; a soft edge shows nothing the mask hides.

checks+=(folder-transform-matches-preview folder-move-soft-edge-shows-no-masked-ink)

# A screenshot of the page of the "point 0 0" and "point W H" lines FROM and TO (screen pixels
# from) into PATH, once the program and the window manager have carried out everything asked of
# them and two shots that follow each other agree; the options of convert given after them are
# applied to each shot first (to cover what moves by itself, such as the selection's ants).
folder_page_shot() {
  local path=$1 from=$2 to=$3 x0 y0 x1 y1 last="" now i
  shift 3
  read -r x0 y0 <<<"$(e2e_point "$from")"
  read -r x1 y1 <<<"$(e2e_point "$to")"
  for ((i = 0; i < 40; i++)); do
    e2e_sync || return 1
    e2e_wm_sync || return 1
    DISPLAY="$E2E_DISPLAY" import -window root "$E2E_CASE/screen.png" 2>/dev/null || return 1
    convert "$E2E_CASE/screen.png" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage "$@" "png24:$path" || return 1
    # The pixels' own signature: the file also holds the time it was written.
    now=$(identify -format '%#' "$path") || return 1
    [ "$now" = "$last" ] && return 0
    last=$now
  done
  return 1
}

# The draw arguments that paint the free transform's frame of the "handles" line HANDLES over a
# page shot whose first pixel is screen pixel X0 Y0: its edges from point to point and a square
# around each point, with a margin.
folder_frame_cover() {
  local handles=$1 x0=$2 y0=$3 i
  local -a f xy=()
  read -r -a f <<<"$handles"
  local n=${f[1]} margin
  margin=$(e2e_px 7)
  for ((i = 0; i < n; i++)); do
    read -r -a p <<<"$(e2e_px "${f[2 + 2 * i]}" "${f[3 + 2 * i]}")"
    xy+=($((p[0] - x0)) $((p[1] - y0)))
  done
  local draw="" j ax ay bx by
  for ((i = 0; i < n; i++)); do
    j=$(((i + 1) % n))
    ax=${xy[2 * i]} ay=${xy[2 * i + 1]} bx=${xy[2 * j]} by=${xy[2 * j + 1]}
    draw+="line $ax,$ay $bx,$by "
    draw+="rectangle $((ax - margin)),$((ay - margin)) $((ax + margin)),$((ay + margin)) "
  done
  printf '%s\n' "$draw"
}

# Starts the program on its page for these checks and gives the real input that makes it: a red
# block from (40, 20) to (259, 179) on the page's layer; with KIND "ink", a 1-bit layer over it
# holding black ink from (30, 10) to (269, 189); a mask layer over them filled over the rows above
# 90 from the left edge to column 150; the mask and the layer under it in one folder, the folder
# current. The script's lines given after KIND follow. Sets why otherwise.
folder_mask_launch() {
  local kind=$1 picture="$E2E_CASE/block.png" line list
  shift
  convert -size 300x200 xc:none -fill red -draw "rectangle 40,20 259,179" "png32:$picture" ||
    { why="could not make the picture"; return 1; }
  local -a page=("wait 300")
  local layers=2
  if [ "$kind" = ink ]; then
    page+=("action ActionLayerAdd1" "action ActionToolSelectRect" "stroke 30 10 270 190" "wait 300"
      "action ActionEditFill" "action ActionSelectClear")
    layers=3
  fi
  page+=("action ActionLayerAddMask" "action ActionToolSelectRect" "stroke 0 0 150 90"
    "wait 300" "action ActionEditFill" "action ActionSelectClear" "wait 300" "pixel 100 50" "pixel 100 150"
    "layers" "where FormLayer.PaintBoxList" "until $E2E_CASE/chosen" "where FormLayer.PopupCombineFolder"
    "until $E2E_CASE/combined" "layers")
  e2e_script "${page[@]}" "$@"
  e2e_launch TOVRIN_TEST_ANSWER=user -- "$picture"
  line=$(e2e_wait "^layers " 30) || { why="the picture did not open"; return 1; }
  [ "$line" = "layers $layers" ] || { why="adding the layers gave '$line'"; return 1; }
  local inked bare
  inked=$(e2e_wait "^pixel 100 50 " 5) bare=$(e2e_wait "^pixel 100 150 " 5)
  [ "${inked##* }" != "${bare##* }" ] || { why="the fill left the mask layer as it was: $inked, $bare"; return 1; }
  list=$(e2e_wait "^where FormLayer.PaintBoxList " 15) || { why="the layer list was not reported"; return 1; }
  [[ $list != *" hidden" && $list != *" ?" ]] || { why="the layer list is not on the screen"; return 1; }
  e2e_combine_top_two_in_folder "$list" "$((layers + 1))"
}

# The red block's folder, a rectangle selection from (80, 60) to (220, 140) across the mask's lower
# and right edges; the selection's free transform stretched upwards by a real drag of its top
# handle, then dragged right. The page shown then and the page after a click on the transform's OK
# (the selection cleared) agree everywhere but under the frame. The preview once transformed the
# folder's composed picture, where the red under the mask is not seen, while OK transformed each
# layer: the mask's part that went along hid the red it came over, which the preview showed.
check_folder_transform_matches_preview() {
  local line i shot
  folder_mask_launch red "action ActionToolSelectRect" "stroke 80 60 220 140" "wait 300" \
    "action ActionSelectTransform" "wait 300" "handles" "until $E2E_CASE/pulled" "handles" "point 0 0" \
    "point 300 200" "where MDIChild.BitBtnOk" "until $E2E_CASE/applied" "action ActionSelectClear" "handles" \
    "point 0 0" "point 300 200" || return 1
  local handles
  handles=$(e2e_wait "^handles " 15) || { why="the transform did not report its frame"; return 1; }
  local -a f
  read -r -a f <<<"$handles"
  ((f[1] == 8)) || { why="the selection's transform did not begin: $handles"; return 1; }
  # The top edge's handle, dragged up by a third of the frame's height, in steps.
  local ax ay by
  read -r ax ay <<<"$(e2e_px "${f[4]}" "${f[5]}")"
  read -r by <<<"$(e2e_px "$((f[5] - (f[13] - f[5]) / 3))")"
  local -a steps=()
  for ((i = 1; i <= 10; i++)); do steps+=(mousemove "$ax" "$((ay + (by - ay) * i / 10))" sleep 0.02); done
  e2e_xdo mousemove --sync "$ax" "$ay" sleep 0.1 mousedown 1 "${steps[@]}" sleep 0.1 mouseup 1
  # Then the whole frame, taken at its middle, dragged 40 pixels right.
  local cx cy dx
  read -r cx cy dx <<<"$(e2e_px "${f[4]}" "${f[9]}" 40)"
  steps=()
  for ((i = 1; i <= 10; i++)); do steps+=(mousemove "$((cx + dx * i / 10))" "$cy" sleep 0.02); done
  e2e_xdo mousemove --sync "$cx" "$cy" sleep 0.1 mousedown 1 "${steps[@]}" sleep 0.1 mouseup 1
  # Nothing of the program's own cursor over the page.
  e2e_xdo mousemove --sync 0 0
  e2e_sync || { why="the program did not come to the input before pulled"; return 1; }
  touch "$E2E_CASE/pulled"
  handles=$(e2e_wait "^handles " 15 2) || { why="the script stopped after the pull"; return 1; }
  local from to ok
  from=$(e2e_wait "^point 0 0 " 15) to=$(e2e_wait "^point 300 200 " 15)
  ok=$(e2e_wait "^where MDIChild.BitBtnOk " 15) || { why="the transform's OK was not reported"; return 1; }
  [[ $ok != *" hidden" && $ok != *" ?" ]] || { why="the transform's OK is not on the screen"; return 1; }
  # The frame drawn over the preview, painted over in both shots.
  local x0 y0 cover strokes
  read -r x0 y0 <<<"$(e2e_point "$from")"
  cover=$(folder_frame_cover "$handles" "$x0" "$y0")
  strokes=$(e2e_px 7)
  local -a paint=(-fill black -stroke black -strokewidth "$strokes" -draw "$cover")
  folder_page_shot "$E2E_CASE/preview.png" "$from" "$to" "${paint[@]}" || { why="the preview did not stand still"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$ok")
  e2e_xdo mousemove --sync 0 0
  e2e_sync || { why="the program did not take the click on OK"; return 1; }
  touch "$E2E_CASE/applied"
  line=$(e2e_wait "^handles " 15 3) || { why="the script stopped after OK"; return 1; }
  [ "$line" = "handles 0" ] || { why="a click on OK left the transform pending: $line"; return 1; }
  from=$(e2e_wait "^point 0 0 " 15 2) to=$(e2e_wait "^point 300 200 " 15 2)
  folder_page_shot "$E2E_CASE/applied.png" "$from" "$to" "${paint[@]}" ||
    { why="the page after OK did not stand still"; return 1; }
  local differ
  differ=$(compare -metric AE "$E2E_CASE/preview.png" "$E2E_CASE/applied.png" null: 2>&1)
  [ "$differ" = 0 ] || { why="$differ pixels of the page after OK differ from the preview"; return 1; }
}

# The ink's folder, an ellipse selection from (60, 50) to (140, 130) blurred by 6 pixels, its soft
# edge across the mask's lower edge, shown without its running ants; the move tool drags it 30
# pixels right. The page shown while it is dragged and the page after Enter (the selection
# cleared) agree; left of column 80 and above row 86, where the mask hides the ink before and
# after, the page is as it was before the move; and the edge is soft, the mask taken along as far
# as the blurred edge reaches.
# The mask divided by the selection's degree while the ink's bits go or stay whole once left a
# line of half-hidden ink along the ellipse's edge, in the drag and after.
check_folder_move_soft_edge_shows_no_masked_ink() {
  local line i shot
  folder_mask_launch ink "point 0 0" "point 300 200" "until $E2E_CASE/seen" \
    "action ActionToolSelectEllipse" "stroke 60 50 140 130" "wait 300" "where MainForm.SelectItem" \
    "until $E2E_CASE/menu" "where MainForm.SelectGaussItem" "where FormSelectExtend.Edit" \
    "until $E2E_CASE/blurred" "action ActionSelectAnts" "action ActionToolMove" "point 100 100" "point 130 100" \
    "until $E2E_CASE/moved" "action ActionSelectClear" "layers" || return 1
  local from to
  from=$(e2e_wait "^point 0 0 " 15) to=$(e2e_wait "^point 300 200 " 15) ||
    { why="the page did not report where it is"; return 1; }
  e2e_xdo mousemove --sync 0 0
  folder_page_shot "$E2E_CASE/before.png" "$from" "$to" || { why="the page did not stand still"; return 1; }
  touch "$E2E_CASE/seen"
  # Select > Gaussian Blur by 6 pixels softens the ellipse's edge.
  line=$(e2e_wait "^where MainForm.SelectItem " 15) || { why="the Select menu was not reported"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  e2e_sync || { why="the program did not come to the input before menu"; return 1; }
  touch "$E2E_CASE/menu"
  line=$(e2e_wait "^where MainForm.SelectGaussItem " 15) || { why="Select > Gaussian Blur was not reported"; return 1; }
  [[ $line != *" hidden" && $line != *" ?" ]] || { why="Select > Gaussian Blur is not on the screen"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  line=$(e2e_wait "^where FormSelectExtend.Edit " 15) || { why="the blur's dialog did not show"; return 1; }
  [[ $line != *" hidden" && $line != *" ?" ]] || { why="the blur's box is not on the screen"; return 1; }
  e2e_xdo key ctrl+a
  e2e_xdo type --delay 50 6
  e2e_sync || { why="the program did not take the typed 6"; return 1; }
  e2e_xdo key Return
  e2e_sync || { why="the program did not come to the input before blurred"; return 1; }
  touch "$E2E_CASE/blurred"
  local a b ax ay bx by
  a=$(e2e_wait "^point 100 100 " 15) b=$(e2e_wait "^point 130 100 " 15) || { why="the page did not report its points"; return 1; }
  read -r ax ay <<<"$(e2e_point "$a")"
  read -r bx by <<<"$(e2e_point "$b")"
  local -a steps=()
  for ((i = 1; i <= 10; i++)); do steps+=(mousemove "$((ax + (bx - ax) * i / 10))" "$ay" sleep 0.02); done
  e2e_xdo mousemove --sync "$ax" "$ay" sleep 0.1 mousedown 1 "${steps[@]}" sleep 0.1 mouseup 1
  e2e_xdo mousemove --sync 0 0
  folder_page_shot "$E2E_CASE/dragged.png" "$from" "$to" || { why="the dragged page did not stand still"; return 1; }
  e2e_xdo key Return
  e2e_sync || { why="the program did not take Enter"; return 1; }
  touch "$E2E_CASE/moved"
  line=$(e2e_wait "^layers " 15 3) || { why="the script stopped after the move"; return 1; }
  folder_page_shot "$E2E_CASE/moved.png" "$from" "$to" || { why="the page after Enter did not stand still"; return 1; }
  local differ
  differ=$(compare -metric AE "$E2E_CASE/dragged.png" "$E2E_CASE/moved.png" null: 2>&1)
  [ "$differ" = 0 ] || { why="$differ pixels of the page after Enter differ from the page dragged"; return 1; }
  local hidden
  hidden="$(e2e_px 80)x$(e2e_px 86)+0+0"
  for shot in dragged moved; do
    differ=$(compare -metric AE "$E2E_CASE/before.png[$hidden]" "$E2E_CASE/$shot.png[$hidden]" null: 2>&1)
    [ "$differ" = 0 ] || { why="$differ pixels the mask hides changed on the page $shot"; return 1; }
  done
  # The edge is soft: the mask goes along wherever the selection touches it, out to where the
  # blurred edge ends, and hides the ink it comes over right of column 150, above row 90, where
  # the red below shows then (over 500 pixels for the ellipse itself, about 1200 blurred).
  local reach
  reach=$(convert "$E2E_CASE/moved.png" -crop "$(e2e_px 150)x$(e2e_px 90)+$(e2e_px 150)+0" +repage \
    -fx "r - g > 0.5 ? 1 : 0" -format "%[fx:round(mean * w * h)]" info:)
  ((reach >= 800 * E2E_PERCENT * E2E_PERCENT / 10000)) ||
    { why="the mask that went along hides only $reach pixels of ink right of the mask: the blur did not soften the edge"; return 1; }
}
