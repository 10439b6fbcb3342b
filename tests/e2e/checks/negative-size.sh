# shellcheck shell=bash
# shellcheck disable=SC2034  # why is read by run.sh
# A size no image can have, typed in a real window into Edit > Image Size (Ctrl+Alt+I) and into
# Edit > Canvas Size: Enter is refused with the range message File > New gives, naming the size,
# and the dialog stays with the width box keeping the keyboard, its text selected, once the message
# has been answered; the page keeps its size through it all and after Cancel. The keys typed are
# ones the keyboard map has: a character xdotool has to map to a spare key first may reach a busy
# program after the map was put back (the full-width and minus-sign readings are the offscreen
# tests' affair).

checks+=(negative-image-size-refused negative-canvas-size-refused)

# Prints the line of the OK button of the N-th message box shown, waiting up to 15 seconds for it.
negative_size_message_ok() {
  local nth=$1 line i
  for ((i = 0; i <= 300; i++)); do
    line=$(awk -v n="$nth" '/^modal QMessageBox / { m++ } m == n && /^button OK / { print; exit }' "$E2E_LOG")
    if [ -n "$line" ]; then
      printf '%s\n' "$line"
      return 0
    fi
    e2e_running || return 1
    sleep 0.05
  done
  return 1
}

# Types TEXT over what the box with the keyboard holds and presses Enter: the N-th message of the
# run must be the range message naming SIZE ("-5 * 300"). Its OK is clicked, and the program has
# come to the input after it. Sets why and returns 1 otherwise.
negative_size_typed_refused() {
  local nth=$1 typed=$2 size=$3 line
  e2e_xdo type --delay 50 -- "$typed"
  e2e_xdo key Return
  line=$(e2e_wait "^message " 30 "$nth") || { why="OK took $typed without a word"; return 1; }
  [ "$line" = "message Width and height of the new image must be between 1 and 32760 pixels  $size pixel" ] ||
    { why="the refusal of $typed is not the range message with the size $size: $line"; return 1; }
  line=$(negative_size_message_ok "$nth") || { why="the refusal of $typed showed no OK button"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  e2e_sync || { why="the program did not come to the input after the refusal of $typed"; return 1; }
}

# A white 400 x 300 page, opened; the line of its centre point, once reported, in
# negative_size_point.
negative_size_point=""
negative_size_open_page() {
  local picture="$E2E_CASE/page.png" line
  convert -size 400x300 xc:white "png24:$picture" || { why="could not make the picture"; return 1; }
  e2e_launch TOVRIN_TEST_ANSWER=user -- "$picture"
  line=$(e2e_wait "^size " 30) || { why="the picture did not open"; return 1; }
  [ "$line" = "size 400 300" ] || { why="the page opened at another size: $line"; return 1; }
  negative_size_point=$(e2e_wait "^point 200 150 " 15) || { why="the page did not report its point"; return 1; }
}

# After the refusals the dialog is where it was, and the page keeps its size; then Escape cancels
# it and the page still has its size. FORM is the dialog, BOX the line reported for its width box
# when it showed, COUNT the messages the run has shown.
negative_size_page_kept() {
  local form=$1 box=$2 count=$3 line
  touch "$E2E_CASE/refused"
  line=$(e2e_wait "^where $form.EditWidth " 30 2) || { why="the dialog was not reported after the refusals"; return 1; }
  [ "$line" = "$box" ] || { why="the dialog did not stay after the refusals ($line)"; return 1; }
  line=$(e2e_wait "^size " 30 2) || { why="the script stopped after the refusals"; return 1; }
  [ "$line" = "size 400 300" ] || { why="a refused size changed the page: $line"; return 1; }
  e2e_xdo key Escape
  e2e_sync || { why="the program did not come to the input after Escape"; return 1; }
  touch "$E2E_CASE/cancelled"
  line=$(e2e_wait "^size " 30 3) || { why="the script stopped after Cancel"; return 1; }
  [ "$line" = "size 400 300" ] || { why="the page's size changed after the refusals and Cancel: $line"; return 1; }
  (($(e2e_count "^message ") == count)) || { why="$(e2e_count "^message ") messages were shown, not $count"; return 1; }
}

check_negative_image_size_refused() {
  local line box px py
  e2e_script "size" "point 200 150" "until $E2E_CASE/asked" "where FormCanvasReso.EditWidth" \
    "until $E2E_CASE/refused" "where FormCanvasReso.EditWidth" "size" "until $E2E_CASE/cancelled" "size"
  negative_size_open_page || return 1
  read -r px py <<<"$(e2e_point "$negative_size_point")"
  e2e_xdo mousemove --sync "$px" "$py"
  e2e_xdo key ctrl+alt+i
  touch "$E2E_CASE/asked"
  line=$(e2e_wait "^where FormCanvasReso.EditWidth " 30) || { why="Ctrl+Alt+I showed no image size dialog"; return 1; }
  [[ $line != *" hidden" && $line != *" ?" ]] || { why="the width box is not on the screen ($line)"; return 1; }
  box=$line
  # The width box has the keyboard with its size selected: what is typed replaces it, and the
  # proportions make the height follow. The second refusal's own size says the box kept the
  # keyboard with the first text selected.
  negative_size_typed_refused 1 -5 "-5 * -4" || return 1
  negative_size_typed_refused 2 -7 "-7 * -5" || return 1
  negative_size_page_kept FormCanvasReso "$box" 2 || return 1
  e2e_stop
  return 0
}

check_negative_canvas_size_refused() {
  local line box
  e2e_script "size" "point 200 150" "where MainForm.EditItem" "until $E2E_CASE/menu" "where MainForm.EditResizeItem" \
    "until $E2E_CASE/asked" "where FormCanvasSize.EditWidth" \
    "until $E2E_CASE/refused" "where FormCanvasSize.EditWidth" "size" "until $E2E_CASE/cancelled" "size"
  negative_size_open_page || return 1
  line=$(e2e_wait "^where MainForm.EditItem " 15) || { why="the Edit menu was not reported"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  touch "$E2E_CASE/menu"
  line=$(e2e_wait "^where MainForm.EditResizeItem " 15) || { why="Canvas Size was not reported"; return 1; }
  [[ $line != *" hidden" && $line != *" ?" ]] || { why="a click on the Edit menu did not open it ($line)"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$line")
  touch "$E2E_CASE/asked"
  line=$(e2e_wait "^where FormCanvasSize.EditWidth " 30) || { why="Canvas Size showed no dialog"; return 1; }
  [[ $line != *" hidden" && $line != *" ?" ]] || { why="the width box is not on the screen ($line)"; return 1; }
  box=$line
  # Without the proportions the height stays 300: a canvas of no width is refused as well.
  negative_size_typed_refused 1 -5 "-5 * 300" || return 1
  negative_size_typed_refused 2 0 "0 * 300" || return 1
  negative_size_page_kept FormCanvasSize "$box" 2 || return 1
  e2e_stop
  return 0
}
