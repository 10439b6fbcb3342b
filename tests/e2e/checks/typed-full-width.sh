# shellcheck shell=bash
# Page > Insert in a real window, with what an input method types: a text that is no number is
# refused by OK with a message naming the box and the dialog stays, its text selected; a count in
# full-width digits then inserts that many pages. In each of the program's languages.

checks+=(typed-full-width-count-inserts)

check_typed_full_width_count_inserts() {
  local project="$E2E_CASE/comic.tvps" locale line pages shot box
  for locale in ja_JP.UTF-8 C.UTF-8 zh_CN.UTF-8; do
    shot="${locale%%.*}"
    {
      echo '<?xml version="1.0" encoding="UTF-8" ?>'
      echo '<Project begin="1" dir="0" nombre="false" width="18.2" height="25.7" unitx="1" unity="1" dpi="600">'
      echo '<Page filename="" />'
      echo '<Page filename="" />'
      echo '</Project>'
    } >"$project"
    rm -f "$E2E_CASE/menu-open" "$E2E_CASE/refused"
    e2e_script "where FormProject.PageItem" "until $E2E_CASE/menu-open" "where FormProject.PageInsertItem" \
      "where FormProjectInsert.EditNum" "until $E2E_CASE/refused" "where FormProjectInsert.EditNum"
    e2e_launch LC_ALL="$locale" LANG="$locale" -- "$project"
    line=$(e2e_wait "^where FormProject.PageItem " 30) || { why="($locale) the project window's menu was not reported"; return 1; }
    [[ $line != *" hidden" && $line != *" ?" ]] || { why="($locale) the Page menu is not on the screen"; return 1; }
    # shellcheck disable=SC2046
    e2e_click $(e2e_centre "$line")
    e2e_sync || { why="the program did not come to the input before menu-open"; return 1; }
    touch "$E2E_CASE/menu-open"
    line=$(e2e_wait "^where FormProject.PageInsertItem " 30) || { why="($locale) Page > Insert was not reported"; return 1; }
    [[ $line != *" hidden" && $line != *" ?" ]] || { why="($locale) Page > Insert is not on the screen"; return 1; }
    # shellcheck disable=SC2046
    e2e_click $(e2e_centre "$line")
    line=$(e2e_wait "^where FormProjectInsert.EditNum " 30) || { why="($locale) the Insert dialog did not show"; return 1; }
    [[ $line != *" hidden" && $line != *" ?" ]] || { why="($locale) the Insert dialog's box is not on the screen"; return 1; }
    box=$line
    # The box has the focus with its "1" selected: the letters replace it, and Enter is refused.
    e2e_type abc || { why="($locale) $why"; return 1; }
    e2e_xdo key Return
    line=$(e2e_wait "^message " 30) || { why="($locale) OK took \"abc\" without a word"; return 1; }
    case $locale in
      ja_*) [[ $line == *"「ページ」"*"「abc」"* ]] ;;
      zh_*) [[ $line == *"“"*"”"*"“abc”"* ]] ;;
      *) [[ $line == *'"page"'*'"abc"'* ]] ;;
    esac || { why="($locale) the refusal does not name the box and its text: $line"; return 1; }
    pages=$(grep -c '<Page ' "$project")
    ((pages == 2)) || { why="($locale) the refused count left $pages pages of 2"; return 1; }
    touch "$E2E_CASE/refused"
    line=$(e2e_wait "^where FormProjectInsert.EditNum " 30 2) || { why="($locale) the dialog was not reported after the refusal"; return 1; }
    [[ $line == "$box" ]] || { why="($locale) the Insert dialog did not stay after the refusal ($line)"; return 1; }
    # An input method's full-width digit replaces the selected text; Enter is OK. No key of the
    # keyboard types it: typed while the program is stopped, it must still arrive once the program
    # reads the keys late, as a loaded machine leaves it.
    e2e_type_while_stopped '３' || { why="($locale) $why"; return 1; }
    DISPLAY="$E2E_DISPLAY" import -window root "$E2E_CASE/full-width-$shot.png" 2>/dev/null
    e2e_xdo key Return
    # The pages are inserted and the project written within the key's handling.
    e2e_sync || { why="($locale) the program did not take the Enter after ３"; return 1; }
    pages=$(grep -c '<Page ' "$project")
    ((pages == 5)) || { why="($locale) a typed ３ and Enter left $pages pages of 2"; return 1; }
    (($(e2e_count "^message ") == 1)) || { why="($locale) the full-width count was refused: $(grep '^message ' "$E2E_LOG" | tail -1)"; return 1; }
    e2e_stop
  done
  return 0
}
