# shellcheck shell=bash
# A transform left pending on one layer while the user clicks another layer's row in the layer
# panel: the panel finishes the transform first, asking whether to apply it; whatever the answer,
# the pixels stay on the layer they were lifted off.

checks+=(transform-then-layer-row)

# Ink on the first layer, a second layer added, the first made current again by a click on its
# row, everything selected, Ctrl+T and a drag of the transform, then a click on the second
# layer's row: "Apply Transform?" is asked. Answered No, the first layer has its ink back where it
# was and the second stays empty; answered Yes, the first layer holds the moved ink.
check_transform_then_layer_row() {
  local answer
  for answer in No Yes; do
    e2e_case "transform-then-layer-row-$answer"
    local picture="$E2E_CASE/ink.png" line list
    convert -size 400x300 xc:white -fill black -draw "rectangle 150,100 249,199" "png24:$picture" ||
      { why="could not make the picture"; return 1; }
    e2e_script "action ActionLayerAdd32" "layers" "where FormLayer.PaintBoxList" \
      "until $E2E_CASE/first" "pixel 200 150" "action ActionSelectAll" \
      "point 200 150" "until $E2E_CASE/transform" "stroke 200 150 240 150" "layers" \
      "until $E2E_CASE/answered" "pixel 200 150" "layers" "until $E2E_CASE/back" \
      "pixel 160 150" "pixel 200 150" "pixel 260 150" "pixel 20 20"
    e2e_launch TOVRIN_TEST_ANSWER=user -- "$picture"
    line=$(e2e_wait "^layers " 30) || { why="the picture did not open"; return 1; }
    [ "$line" = "layers 2" ] || { why="adding a layer gave '$line'"; return 1; }
    list=$(e2e_wait "^where FormLayer.PaintBoxList " 15) || { why="the layer list was not reported"; return 1; }
    [[ $list != *" hidden" && $list != *" ?" ]] || { why="the layer list is not on the screen"; return 1; }
    # The first layer, under the new one, becomes current again.
    e2e_layer_row_click "$list" 1
    e2e_sync
    touch "$E2E_CASE/first"
    line=$(e2e_wait "^pixel 200 150 " 15) || { why="the script stopped"; return 1; }
    [ "$line" = "pixel 200 150 FF000000" ] ||
      { why="a click on the first layer's row did not make it current ($line)"; return 1; }
    line=$(e2e_wait "^point 200 150 " 15) || { why="the page did not report its point"; return 1; }
    # Ctrl+T over the page starts the free transform.
    local px py
    read -r px py <<<"$(e2e_point "$line")"
    e2e_xdo mousemove --sync "$px" "$py"
    e2e_xdo key ctrl+t
    e2e_sync || { why="the program did not take Ctrl+T"; return 1; }
    touch "$E2E_CASE/transform"
    e2e_wait "^layers " 15 2 >/dev/null || { why="the drag of the transform did not end"; return 1; }
    # The second layer's row: the pending transform is asked about first.
    e2e_layer_row_click "$list" 0
    e2e_sync
    line=$(e2e_wait "^button $answer " 15) ||
      { why="a click on the other layer's row asked nothing ($(e2e_count '^message ') messages)"; return 1; }
    grep -q "^message Apply Transform" "$E2E_LOG" || { why="the question was not \"Apply Transform?\""; return 1; }
    # shellcheck disable=SC2046
    e2e_click $(e2e_centre "$line")
    e2e_sync || { why="the program did not take the click on $answer"; return 1; }
    touch "$E2E_CASE/answered"
    line=$(e2e_wait "^pixel 200 150 " 15 2) || { why="the script stopped after the answer"; return 1; }
    [ "$line" = "pixel 200 150 00000000" ] ||
      { why="the second layer did not become current, or got pixels ($line)"; return 1; }
    line=$(e2e_wait "^layers " 15 3) || { why="the script stopped"; return 1; }
    [ "$line" = "layers 2" ] || { why="the layers changed to '$line'"; return 1; }
    e2e_layer_row_click "$list" 1
    e2e_sync
    touch "$E2E_CASE/back"
    local left middle right corner
    left=$(e2e_wait "^pixel 160 150 " 15) || { why="the script stopped at the end"; return 1; }
    middle=$(e2e_wait "^pixel 200 150 " 15 3)
    right=$(e2e_wait "^pixel 260 150 " 15)
    corner=$(e2e_wait "^pixel 20 20 " 15)
    [ "${middle##* }" = "FF000000" ] || { why="answered $answer, the first layer lost its ink: $middle"; return 1; }
    if [ "$answer" = No ]; then
      [ "${left##* }" = "FF000000" ] && [ "${right##* }" = "FFFFFFFF" ] && [ "${corner##* }" = "FFFFFFFF" ] ||
        { why="answered No, the picture is not back as it was: $left, $right, $corner"; return 1; }
    else
      # Everything selected moved 40 pixels right: the paper too, leaving the left edge clear.
      [ "${left##* }" = "FFFFFFFF" ] && [ "${right##* }" = "FF000000" ] && [ "${corner##* }" = "00000000" ] ||
        { why="answered Yes, the picture did not move with the transform: $left, $right, $corner"; return 1; }
    fi
    e2e_stop
  done
}
