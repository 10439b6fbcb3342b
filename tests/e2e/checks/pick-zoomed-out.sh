# shellcheck shell=bash
# The dropper picks the page pixel drawn under the pointer on a page seen at 33 %, where the
# picture is drawn from a reduced copy of the page and scaled on, and again with the view turned
# by a step and mirrored. The page holds runs of seven colours of uneven widths; along a row of
# screen pixels through the page's middle, every screen pixel that shows a run's colour unmixed
# next to one that does not (the first and last of each run, up to 40) is clicked, and the colour
# picked must be the one the screen shows there.
checks+=(pick-zoomed-out)

check_pick_zoomed_out() {
  local picture="$E2E_CASE/runs.png" steps=40
  local colours=(ff0000 0000ff 00ff00 ffff00 ff00ff 00ffff 000000) widths=(9 13 10 15 11 14 12 8)
  local draw=() x=0 i
  # Runs of the seven colours in turn, of widths that do not repeat with them, to the page's end.
  for ((i = 0; x < 200; i++)); do
    draw+=(-fill "#${colours[i % 7]}" -draw "rectangle $x,0 $((x + widths[i % 8] - 1)),119")
    x=$((x + widths[i % 8]))
  done
  convert -size 200x120 xc:white "${draw[@]}" "png24:$picture" || { why="could not make the picture"; return 1; }
  local rounds=("33 %" "33 %, turned and mirrored")
  local script=("action ActionToolSpoit" "zoom 0.3325" "point 100 60")
  local round k
  for ((k = 0; k < steps; k++)); do script+=("until $E2E_CASE/picked-0-$k" "foreground"); done
  script+=("action ActionViewRight" "action ActionViewFlip" "point 100 60")
  for ((k = 0; k < steps; k++)); do script+=("until $E2E_CASE/picked-1-$k" "foreground"); done
  e2e_script "${script[@]}"
  e2e_launch -- "$picture"
  local nth=0 line reach
  reach=$(e2e_px 30)
  for round in 0 1; do
    line=$(e2e_wait "^point 100 60 " 30 "$((round + 1))") ||
      { why="the page's middle was not reported (${rounds[round]})"; return 1; }
    local mx my
    read -r mx my <<<"$(e2e_point "$line")"
    local -a points=() shown
    for ((x = mx - reach - 1; x <= mx + reach + 1; x++)); do points+=("$x" "$my"); done
    # The page as the zoom left it on the screen.
    e2e_sync || { why="the program did not come to the mark (${rounds[round]})"; return 1; }
    read -r -a shown <<<"$(e2e_screen_pixels "${points[@]}")"
    shown=("${shown[@],,}")
    # The first and last screen pixel of each run the row crosses, nearest the middle first.
    local -a targets=()
    local d side j
    for ((d = 0; d <= reach; d++)); do
      for side in 1 -1; do
        ((d == 0 && side < 0)) && continue
        j=$((reach + 1 + side * d))
        [[ " ${colours[*]} " == *" ${shown[j]} "* ]] || continue
        [ "${shown[j - 1]}" != "${shown[j]}" ] || [ "${shown[j + 1]}" != "${shown[j]}" ] || continue
        targets+=("$j")
      done
    done
    local clicks=$((${#targets[@]} < steps ? ${#targets[@]} : steps))
    ((clicks >= 10)) || { why="the row through the middle shows only $clicks run ends (${rounds[round]})"; return 1; }
    local kinds=""
    for ((k = 0; k < clicks; k++)); do
      j=${targets[k]}
      x=$((mx - reach - 1 + j))
      e2e_xdo mousemove --sync "$x" "$my" click 1
      e2e_sync || { why="the program did not take click $((nth + 1))"; return 1; }
      touch "$E2E_CASE/picked-$round-$k"
      nth=$((nth + 1))
      line=$(e2e_wait "^foreground " 10 "$nth") || { why="no colour was reported after click $nth"; return 1; }
      [ "${line#foreground }" = "${shown[j]^^}" ] ||
        { why="at ${rounds[round]} the click on screen pixel $x $my, which shows ${shown[j]}, picked ${line#foreground }"; return 1; }
      [[ $kinds == *"${shown[j]}"* ]] || kinds+=" ${shown[j]}"
    done
    # The script's steps left over pass without a click.
    for ((; k < steps; k++)); do touch "$E2E_CASE/picked-$round-$k"; done
    nth=$((nth + steps - clicks))
    read -r -a shown <<<"$kinds"
    ((${#shown[@]} >= 3)) || { why="at ${rounds[round]} the clicks met only the colours$kinds"; return 1; }
  done
}
