# shellcheck shell=bash
# A count typed into the project window's Insert dialog, confirmed with Enter, is the number of
# pages inserted, in each of the program's languages.

checks+=(typed-page-count-inserts)

check_typed_page_count_inserts() {
  local project="$E2E_CASE/comic.tvps" locale line pages
  for locale in ja_JP.UTF-8 C.UTF-8 zh_CN.UTF-8; do
    {
      echo '<?xml version="1.0" encoding="UTF-8" ?>'
      echo '<Project begin="1" dir="0" nombre="false" width="18.2" height="25.7" unitx="1" unity="1" dpi="600">'
      echo '<Page filename="" />'
      echo '<Page filename="" />'
      echo '</Project>'
    } >"$project"
    rm -f "$E2E_CASE/menu-open"
    e2e_script "where FormProject.PageItem" "until $E2E_CASE/menu-open" "where FormProject.PageInsertItem" \
      "where FormProjectInsert.EditNum"
    e2e_launch LC_ALL="$locale" LANG="$locale" -- "$project"
    line=$(e2e_wait "^where FormProject.PageItem " 30) || { why="($locale) the project window's menu was not reported"; return 1; }
    [[ $line != *" hidden" && $line != *" ?" ]] || { why="($locale) the Page menu is not on the screen"; return 1; }
    # shellcheck disable=SC2046
    e2e_click $(e2e_centre "$line")
    e2e_sync || { why="($locale) the program did not take the click on the Page menu"; return 1; }
    touch "$E2E_CASE/menu-open"
    line=$(e2e_wait "^where FormProject.PageInsertItem " 30) || { why="($locale) Page > Insert was not reported"; return 1; }
    [[ $line != *" hidden" && $line != *" ?" ]] || { why="($locale) Page > Insert is not on the screen"; return 1; }
    # shellcheck disable=SC2046
    e2e_click $(e2e_centre "$line")
    line=$(e2e_wait "^where FormProjectInsert.EditNum " 30) || { why="($locale) the Insert dialog did not show"; return 1; }
    [[ $line != *" hidden" && $line != *" ?" ]] || { why="($locale) the Insert dialog's box is not on the screen"; return 1; }
    # The box has the focus with its "1" selected: the typed 3 replaces it, Enter is OK.
    e2e_type 3 || { why="($locale) $why"; return 1; }
    DISPLAY="$E2E_DISPLAY" import -window root "$E2E_CASE/insert-${locale%%.*}.png" 2>/dev/null
    e2e_xdo key Return
    # The pages are inserted and the project written within the key's handling.
    e2e_sync || { why="($locale) the program did not take the Enter"; return 1; }
    pages=$(grep -c '<Page ' "$project")
    ((pages == 5)) || { why="($locale) a typed 3 and Enter left $pages pages of 2"; return 1; }
    e2e_stop
  done
  return 0
}
