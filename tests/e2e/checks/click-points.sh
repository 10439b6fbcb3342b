# shellcheck shell=bash
# Points a click tool has placed, waiting for the next click while the pointer goes elsewhere.

checks+=(click-points-hold-the-view)

# Whether the screen is dark anywhere in the 5 x 5 screen pixels about X Y (a band one interface
# pixel wide lands a pixel or so off its place on a scaled desktop).
band_near() {
  local -a around=() shown
  local dx dy
  for dy in -2 -1 0 1 2; do
    for dx in -2 -1 0 1 2; do around+=("$(($1 + dx))" "$(($2 + dy))"); done
  done
  read -r -a shown <<<"$(e2e_screen_pixels "${around[@]}")"
  local p
  for p in "${shown[@]}"; do is_dark "$p" && return 0; done
  return 1
}

# At 200 %, two clicks of the line tool on a white page leave a band between them. The pointer
# then rests two seconds beyond the document window's right edge, over the tool windows: the
# view stays where it was and the band stays on the screen. A new layer drops the points, band
# and all; the next two clicks and a double click draw a line between them alone, on the new
# layer, and nothing runs back to the dropped points.
check_click_points_hold_the_view() {
  local picture="$E2E_CASE/white.png"
  convert -size 2000x2000 xc:white "png24:$picture" || { why="could not make the picture"; return 1; }
  # Page points: A and B are placed first; C and D after the new layer.
  local -a page=(900 900 1000 950 900 1000 1000 1050)
  e2e_script "action ActionViewConst200" "action ActionToolLine" "point 1000 1000" \
    "point ${page[0]} ${page[1]}" "point ${page[2]} ${page[3]}" "point ${page[4]} ${page[5]}" \
    "point ${page[6]} ${page[7]}" \
    "until $E2E_CASE/rested" "point 1000 1000" \
    "until $E2E_CASE/looked" "action ActionLayerAdd32" "point 1000 1000" \
    "until $E2E_CASE/drawn" "pixel 950 1025" "pixel 950 975" "layers"
  # The double click's two clicks count as one however long the desktop takes between them.
  e2e_launch TOVRIN_TEST_DOUBLE_CLICK_MS=5000 -- "$picture"
  e2e_wait "^action ActionToolLine" 30 >/dev/null || { why="the line tool was not chosen"; return 1; }
  local before line i
  before=$(e2e_wait "^point 1000 1000 " 10) || { why="the page's centre was not reported"; return 1; }
  local -a at=()
  for ((i = 0; i < 8; i += 2)); do
    line=$(e2e_wait "^point ${page[i]} ${page[i + 1]} " 10) || { why="page point ${page[i]} ${page[i + 1]} was not reported"; return 1; }
    read -r -a xy <<<"$(e2e_point "$line")"
    at+=("${xy[0]}" "${xy[1]}")
  done
  local abx=$(((at[0] + at[2]) / 2)) aby=$(((at[1] + at[3]) / 2))
  e2e_xdo mousemove --sync "${at[0]}" "${at[1]}" sleep 0.2 click 1 sleep 0.3 \
    mousemove --sync "${at[2]}" "${at[3]}" sleep 0.2 click 1 sleep 0.3 \
    mousemove --sync "$((at[2] + 20))" "$((at[3] + 40))"
  e2e_sync || { why="the program did not take the clicks"; return 1; }
  band_near "$abx" "$aby" || { why="no band between the two clicks"; return 1; }
  # Beyond the window's right edge, over the tool windows, for two seconds: the rest is the user's
  # step here, as a click is elsewhere (whatever the program's timers would do while the pointer is
  # away, they have had the time to), and what the program made of it is looked at once it has
  # handled everything before.
  e2e_xdo mousemove --sync "$(e2e_px 1590)" "$(e2e_px 300)"
  sleep 2
  e2e_sync || { why="the program did not come to the mark after the rest"; return 1; }
  touch "$E2E_CASE/rested"
  local after
  after=$(e2e_wait "^point 1000 1000 " 10 2) || { why="the page's centre was not reported again"; return 1; }
  [ "${after#point 1000 1000 }" = "${before#point 1000 1000 }" ] ||
    { why="the view moved while the pointer rested outside it: the page's centre went from ${before#point 1000 1000 } to ${after#point 1000 1000 }"; return 1; }
  band_near "$abx" "$aby" || { why="the band of the kept points went from the screen"; return 1; }
  touch "$E2E_CASE/looked"
  after=$(e2e_wait "^point 1000 1000 " 10 3) || { why="the page's centre was not reported after the new layer"; return 1; }
  [ "${after#point 1000 1000 }" = "${before#point 1000 1000 }" ] ||
    { why="the view moved at the new layer: the page's centre went from ${before#point 1000 1000 } to ${after#point 1000 1000 }"; return 1; }
  e2e_sync || { why="the program did not come to the mark after the new layer"; return 1; }
  ! band_near "$abx" "$aby" || { why="the dropped points' band stayed on the screen after the new layer"; return 1; }
  e2e_xdo mousemove --sync "${at[4]}" "${at[5]}" sleep 0.2 click 1 sleep 0.3 \
    mousemove --sync "${at[6]}" "${at[7]}" sleep 0.2 click --repeat 2 --delay 80 1
  e2e_sync || { why="the program did not take the double click"; return 1; }
  touch "$E2E_CASE/drawn"
  local cd bc
  cd=$(e2e_wait "^pixel 950 1025 " 10) || { why="the line's pixel was not reported"; return 1; }
  bc=$(e2e_wait "^pixel 950 975 " 10) || { why="the page's pixel between the shapes was not reported"; return 1; }
  e2e_wait "^layers 2" 5 >/dev/null || { why="the new layer is not there: $(e2e_wait '^layers ' 1)"; return 1; }
  [ "${cd#pixel 950 1025 }" != "00000000" ] || { why="no line between the clicks after the new layer"; return 1; }
  [ "${bc#pixel 950 975 }" = "00000000" ] || { why="the line ran back to the dropped points: ${bc#pixel 950 975 }"; return 1; }
}
