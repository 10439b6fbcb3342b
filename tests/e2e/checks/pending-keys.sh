# shellcheck shell=bash
# shellcheck disable=SC2034  # why is read by run.sh
# A changed transform left pending while the user presses Ctrl+Z or Ctrl+Y, clicks the layer
# panel's Lock box or closes the main window: each finishes the transform first by asking "Apply
# Transform?" about its document, shown in front and named in the question, which stands over the
# main window; Cancel takes no step and leaves the controls showing the document as it is.

checks+=(undo-keys-finish-transform close-asks-each-document-in-front lock-box-cancel-shows-layer)

# A white picture of 400 x 300 with a black block in its middle, at PATH.
pending_picture() {
  convert -size 400x300 xc:white -fill black -draw "rectangle 150,100 249,199" "png24:$1"
}

# The script's lines that select everything, begin a free transform and drag it 40 pixels right.
pending_transform=("action ActionSelectAll" "action ActionSelectTransform" "stroke 200 150 240 150")

# Presses KEYS (xdotool's names) with the pointer over the page point of the "point" line POINT.
pending_keys_over() {
  local px py
  read -r px py <<<"$(e2e_point "$1")"
  e2e_xdo mousemove --sync "$px" "$py"
  e2e_xdo key "$2"
}

# The N-th question asks whether to apply the transform of the document at PATH; its box, the
# N-th modal window, stands over the main window whose "frame" line is FRAME. Sets why otherwise.
pending_question_about() {
  local n=$1 path=$2 frame=$3 message box
  message=$(e2e_wait "^message " 10 "$n") || { why="question $n was not logged"; return 1; }
  [[ $message == "message Apply Transform?"*" $path" ]] ||
    { why="question $n does not ask about $path: '$message'"; return 1; }
  box=$(e2e_wait "^modal QMessageBox " 10 "$n") || { why="question $n showed no box"; return 1; }
  local -a b f
  read -r -a b <<<"${box#modal QMessageBox }"
  read -r -a f <<<"${frame#frame }"
  local dx=$((b[0] + b[2] / 2 - f[0] - f[2] / 2)) dy=$((b[1] + b[3] / 2 - f[1] - f[3] / 2))
  ((dx * dx + dy * dy <= 60 * 60)) ||
    { why="question $n is not over the main window: box ${b[*]}, frame ${f[*]}"; return 1; }
}

# Everything selected, ink drawn (the last step), a changed transform, then Ctrl+Z: "Apply
# Transform?" is asked. Cancel keeps the transform (everything stays lifted off the layer); Ctrl+Z
# again answered No drops the transform and takes the ink back. A new transform and Ctrl+Y
# answered No bring the ink back with the block where it was.
check_undo_keys_finish_transform() {
  local picture="$E2E_CASE/ink.png" line frame point
  pending_picture "$picture" || { why="could not make the picture"; return 1; }
  local transform=("action ActionSelectTransform" "stroke 200 150 240 150")
  e2e_script "action ActionSelectAll" "stroke 20 30 120 30" "pixel 70 30" "${transform[@]}" "frame" \
    "point 320 260" "until $E2E_CASE/cancelled" "pixel 200 150" \
    "until $E2E_CASE/undone" "pixel 70 30" "pixel 200 150" "${transform[@]}" "layers" \
    "until $E2E_CASE/redone" "pixel 70 30" "pixel 200 150"
  e2e_launch TOVRIN_TEST_ANSWER=user -- "$picture"
  line=$(e2e_wait "^pixel 70 30 " 30) || { why="the picture did not open"; return 1; }
  [ "$line" = "pixel 70 30 FF000000" ] || { why="the brush drew nothing: $line"; return 1; }
  frame=$(e2e_wait "^frame " 15) || { why="the main window's frame was not reported"; return 1; }
  point=$(e2e_wait "^point 320 260 " 15) || { why="the page did not report its point"; return 1; }

  pending_keys_over "$point" ctrl+z
  line=$(e2e_wait "^button Cancel " 15) || { why="Ctrl+Z during a changed transform asked nothing"; return 1; }
  pending_question_about 1 "$picture" "$frame" || return 1
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  e2e_sync || { why="the program did not come to the input before cancelled"; return 1; }
  touch "$E2E_CASE/cancelled"
  line=$(e2e_wait "^pixel 200 150 " 15) || { why="the script stopped after Cancel"; return 1; }
  [ "$line" = "pixel 200 150 00000000" ] || { why="Ctrl+Z answered Cancel ended the transform ($line)"; return 1; }

  pending_keys_over "$point" ctrl+z
  line=$(e2e_wait "^button No " 15 2) || { why="the second Ctrl+Z asked nothing"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  e2e_sync || { why="the program did not come to the input before undone"; return 1; }
  touch "$E2E_CASE/undone"
  line=$(e2e_wait "^pixel 70 30 " 15 2) || { why="the script stopped after No"; return 1; }
  [ "$line" = "pixel 70 30 FFFFFFFF" ] || { why="Ctrl+Z answered No did not take the ink back ($line)"; return 1; }
  line=$(e2e_wait "^pixel 200 150 " 15 2) || { why="the script stopped after No"; return 1; }
  [ "$line" = "pixel 200 150 FF000000" ] || { why="answered No, the block is not back ($line)"; return 1; }

  e2e_wait "^layers " 15 >/dev/null || { why="the second transform was not dragged"; return 1; }
  pending_keys_over "$point" ctrl+y
  line=$(e2e_wait "^button No " 15 3) || { why="Ctrl+Y during a changed transform asked nothing"; return 1; }
  pending_question_about 3 "$picture" "$frame" || return 1
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  e2e_sync || { why="the program did not come to the input before redone"; return 1; }
  touch "$E2E_CASE/redone"
  line=$(e2e_wait "^pixel 70 30 " 15 3) || { why="the script stopped after Ctrl+Y"; return 1; }
  [ "$line" = "pixel 70 30 FF000000" ] || { why="Ctrl+Y answered No did not bring the ink back ($line)"; return 1; }
  line=$(e2e_wait "^pixel 200 150 " 15 3) || { why="the script stopped after Ctrl+Y"; return 1; }
  [ "$line" = "pixel 200 150 FF000000" ] || { why="answered No, the block is not back ($line)"; return 1; }
  e2e_stop
}

# Two documents, each with a changed transform, then the main window's close button: the first
# document, behind the second, is brought to the front and asked about by name; answered No, the
# second is asked about in front; Cancel there keeps the program with both documents open.
check_close_asks_each_document_in_front() {
  local first="$E2E_CASE/first.png" second="$E2E_CASE/second.png" line frame
  if ! pending_picture "$first" || ! pending_picture "$second"; then
    why="could not make the pictures"
    return 1
  fi
  e2e_script "${pending_transform[@]}" "action ActionFileOpen" "documents" "${pending_transform[@]}" "document" \
    "frame" "until $E2E_CASE/first-asked" "document" "until $E2E_CASE/second-asked" "document" \
    "until $E2E_CASE/cancelled" "documents"
  e2e_launch TOVRIN_TEST_ANSWER=user -- "$first"
  e2e_wait "^modal QFileDialog " 30 >/dev/null || { why="File > Open showed no file dialog"; return 1; }
  e2e_type "$second" || return 1
  e2e_xdo key Return
  line=$(e2e_wait "^documents " 30) || { why="the second picture did not open"; return 1; }
  [ "$line" = "documents 2" ] || { why="the second picture did not open beside the first ($line)"; return 1; }
  line=$(e2e_wait "^document " 15) || { why="the script stopped"; return 1; }
  [ "$line" = "document $second" ] || { why="the second document is not in front ($line)"; return 1; }
  frame=$(e2e_wait "^frame " 15) || { why="the main window's frame was not reported"; return 1; }
  local -a f
  read -r -a f <<<"$(e2e_rect "$frame")"
  # shellcheck disable=SC2046
  e2e_click $(title_button "${f[@]::3}" 1)

  line=$(e2e_wait "^button No " 15) || { why="closing asked nothing about the pending transforms"; return 1; }
  pending_question_about 1 "$first" "$frame" || return 1
  local button=$line
  touch "$E2E_CASE/first-asked"
  line=$(e2e_wait "^document " 15 2) || { why="the script stopped at the first question"; return 1; }
  [ "$line" = "document $first" ] || { why="the first question came with another document in front ($line)"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$button")

  line=$(e2e_wait "^button Cancel " 15 2) || { why="the second document's transform was not asked about"; return 1; }
  pending_question_about 2 "$second" "$frame" || return 1
  button=$line
  touch "$E2E_CASE/second-asked"
  line=$(e2e_wait "^document " 15 3) || { why="the script stopped at the second question"; return 1; }
  [ "$line" = "document $second" ] || { why="the second question came with another document in front ($line)"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$button")
  e2e_sync || { why="the program did not come to the input before cancelled"; return 1; }
  touch "$E2E_CASE/cancelled"
  line=$(e2e_wait "^documents " 15 2) || { why="the program did not go on after Cancel"; return 1; }
  [ "$line" = "documents 2" ] || { why="Cancel did not keep both documents ($line)"; return 1; }
  e2e_stop
}

# A changed transform, then a click on the layer panel's Lock box: "Apply Transform?" is asked.
# Cancel leaves the layer unlocked and the box unticked, the transform still there; a second click
# answered Yes applies the transform and then locks the layer, the box ticked.
check_lock_box_cancel_shows_layer() {
  local picture="$E2E_CASE/ink.png" line box
  pending_picture "$picture" || { why="could not make the picture"; return 1; }
  e2e_script "${pending_transform[@]}" "where FormLayer.CheckBoxLock" "checked FormLayer.CheckBoxLock" \
    "until $E2E_CASE/cancelled" "checked FormLayer.CheckBoxLock" "pixel 200 150" \
    "until $E2E_CASE/applied" "checked FormLayer.CheckBoxLock" "pixel 270 150"
  e2e_launch TOVRIN_TEST_ANSWER=user -- "$picture"
  box=$(e2e_wait "^where FormLayer.CheckBoxLock " 30) || { why="the picture did not open"; return 1; }
  [[ $box != *" hidden" && $box != *" ?" ]] || { why="the Lock box is not on the screen ($box)"; return 1; }
  line=$(e2e_wait "^checked FormLayer.CheckBoxLock " 15) || { why="the script stopped"; return 1; }
  [ "${line##* }" = no ] || { why="the layer is locked from the start ($line)"; return 1; }

  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$box")
  line=$(e2e_wait "^button Cancel " 15) || { why="a click on Lock during a changed transform asked nothing"; return 1; }
  grep -q "^message Apply Transform? .*$picture\$" "$E2E_LOG" || { why="the question was not about the transform"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  e2e_sync || { why="the program did not come to the input before cancelled"; return 1; }
  touch "$E2E_CASE/cancelled"
  line=$(e2e_wait "^checked FormLayer.CheckBoxLock " 15 2) || { why="the script stopped after Cancel"; return 1; }
  [ "${line##* }" = no ] || { why="answered Cancel, the Lock box stays ticked on an unlocked layer"; return 1; }
  line=$(e2e_wait "^pixel 200 150 " 15) || { why="the script stopped after Cancel"; return 1; }
  [ "$line" = "pixel 200 150 00000000" ] || { why="Cancel ended the transform ($line)"; return 1; }

  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$box")
  line=$(e2e_wait "^button Yes " 15 2) || { why="the second click on Lock asked nothing"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  e2e_sync || { why="the program did not come to the input before applied"; return 1; }
  touch "$E2E_CASE/applied"
  line=$(e2e_wait "^checked FormLayer.CheckBoxLock " 15 3) || { why="the script stopped after Yes"; return 1; }
  [ "${line##* }" = yes ] || { why="answered Yes, the layer was not locked after the transform"; return 1; }
  line=$(e2e_wait "^pixel 270 150 " 15) || { why="the script stopped after Yes"; return 1; }
  [ "$line" = "pixel 270 150 FF000000" ] || { why="answered Yes, the block did not move ($line)"; return 1; }
  e2e_stop
}
