# shellcheck shell=bash
# End-to-end checks of the project exports (sourced by run.sh).
checks+=(export-failure-message-fits)

# A web export of 200 pages into a folder where a folder of each page's name takes its file's
# place (which stops the superuser as well as anyone): the failure message names the first ten
# files and says how many more there are, and the box stands on the screen with its OK button. (It
# once named all 200: a box 4,700 pixels high on a screen of 1,500, its OK button off the screen.)
check_export_failure_message_fits() {
  local project="$E2E_CASE/comic.tvps" out="$E2E_CASE/out" line i
  mkdir -p "$out"
  # Both paddings: the digits of the names follow the settings.
  for ((i = 1; i <= 200; i++)); do mkdir -p "$out/$(printf %03d "$i").png" "$out/$(printf %04d "$i").png"; done
  {
    echo '<?xml version="1.0" encoding="UTF-8" ?>'
    echo '<Project begin="1" dir="0" nombre="false" width="18.2" height="25.7" unitx="1" unity="1" dpi="600">'
    for ((i = 0; i < 200; i++)); do echo '<Page filename="" />'; done
    echo '</Project>'
  } >"$project"
  local manage=(FormProject.ManageItem FormProject.ManageExportItem)
  e2e_script "${manage[@]/#/where }" "where FormProject.ManageExportEmptyItem" \
    "until $E2E_CASE/round" "${manage[@]/#/where }" "where FormProject.ManageExportWebItem"
  e2e_launch TOVRIN_TEST_ANSWER=user -- "$project"
  # Manage > Export > Export Empty Page, then Manage > Export > Web Image.
  click_reported "${manage[@]}" FormProject.ManageExportEmptyItem || return 1
  touch "$E2E_CASE/round"
  click_reported "${manage[@]}" FormProject.ManageExportWebItem || return 1
  # Each box is reported once it has the keyboard.
  e2e_wait "^modal QFileDialog " 30 >/dev/null || { why="the export asked for no folder"; return 1; }
  e2e_xdo key ctrl+a
  e2e_type "$out" || return 1
  e2e_xdo key Return
  # The names are taken: the overwrite question, answered with its default, OK.
  e2e_wait "^modal QMessageBox " 30 >/dev/null || { why="no overwrite question"; return 1; }
  e2e_xdo key Return
  e2e_wait "^modal QMainWindow " 30 >/dev/null || { why="the web options were not shown"; return 1; }
  local ok
  ok=$(e2e_button "$(e2e_count "^modal ")" "") || { why="the web options have no button"; return 1; }
  # shellcheck disable=SC2046
  e2e_click $(e2e_centre "$ok")
  local box button message
  box=$(e2e_wait "^modal QMessageBox " 120 2) || { why="no failure message"; return 1; }
  message=$(grep -m 2 "^message " "$E2E_LOG" | tail -n 1)
  [[ $message == *" 0010.png … and 190 more" || $message == *" 010.png … and 190 more" ]] ||
    { why="the message was '$message'"; return 1; }
  [[ $message != *"0011.png"* && $message != *" 011.png"* ]] || { why="the message names more than ten files"; return 1; }
  button=$(e2e_button "$(e2e_count "^modal ")" "OK ") || { why="the failure message has no OK button"; return 1; }
  # Both in interface pixels, on a screen of 1600 x 1000.
  local -a b k
  read -r -a b <<<"$box"
  read -r -a k <<<"$button"
  ((b[2] >= 0 && b[3] >= 0 && b[2] + b[4] <= 1600 && b[3] + b[5] <= 1000)) ||
    { why="the message box ($box) is not on the screen"; return 1; }
  ((k[2] >= 0 && k[3] >= 0 && k[2] + k[4] <= 1600 && k[3] + k[5] <= 1000)) ||
    { why="the OK button ($button) is not on the screen"; return 1; }
  e2e_running || { why="the program ended"; return 1; }
}
