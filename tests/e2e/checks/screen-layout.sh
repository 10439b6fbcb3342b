# shellcheck shell=bash
# Checks of how the tool windows stand after a start on a smaller screen (sourced by run.sh; the
# desks and helpers are those of screen-change.sh).

checks+=(screen-change-keeps-windows-on-it)

# Sets KEY of SECTION to VALUE in the settings file FILE (an element <KEY type="..." value="..."/>).
set_kept() {
  local file=$1 section=$2 key=$3 value=$4
  awk -v s="<$section>" -v e="</$section>" -v k="<$key " -v v="$value" '
    index($0, s) { inside = 1 }
    index($0, e) { inside = 0 }
    inside && index($0, k) { sub(/value="[^"]*"/, "value=\"" v "\"") }
    { print }' "$file" >"$file.new" && mv "$file.new" "$file"
}

# "A over NAME; " for each window in FRAMES (as program_frames lists them) whose frame overlaps
# that of NAME by more than a border on both sides, whichever is stacked above.
overlapping() {
  awk -F'|' -v want="$1" '
    { split($2, r, " "); name[NR] = $1; x[NR] = r[1]; y[NR] = r[2]; w[NR] = r[3]; h[NR] = r[4] }
    $1 == want && !b { b = NR }
    function overlap(p, pw, q, qw) { return (p + pw < q + qw ? p + pw : q + qw) - (p > q ? p : q) }
    END {
      for (a = 1; a <= NR; a++)
        if (a != b && overlap(x[a], w[a], x[b], w[b]) > 3 && overlap(y[a], h[a], y[b], h[b]) > 3)
          printf "%s over %s; ", name[a], name[b]
    }' <<<"$2"
}

# Settings of a run on a screen of 3200 x 2000 at 100 %, the tool windows along its right edge,
# where two of them were then moved onto the part that the checks' smaller desk shows: the
# navigator where the colour window's first place is there, the layer information window where
# the layer panel's is. At the next start there the two stand exactly where they were; the others
# come onto the screen apart from them, every title bar free, the main window's too.
check_screen_change_keeps_windows_on_it() {
  screen_change_other_desk 1 3200x2000 || return 1
  e2e_script "document" "until $E2E_CASE/big-seen" "action ActionFileQuit"
  e2e_launch
  e2e_wait "^document " 30 >/dev/null || { why="the first start on the large screen did not come up"; screen_change_own_desk; return 1; }
  if ! quit_at "$E2E_CASE/big-seen"; then
    screen_change_own_desk
    return 1
  fi
  screen_change_own_desk
  local settings="$E2E_CASE/config/tovrin++/config.xml"
  [ -f "$settings" ] || { why="the run on the large screen wrote no settings"; return 1; }
  set_kept "$settings" NaviWindow Left 1200
  set_kept "$settings" NaviWindow Top 150
  set_kept "$settings" ObjectWindow Left 1340
  set_kept "$settings" ObjectWindow Top 600
  if ! awk '/<NaviWindow>/,/<\/NaviWindow>/' "$settings" | grep -q '<Left type="num" value="1200"' ||
    ! awk '/<ObjectWindow>/,/<\/ObjectWindow>/' "$settings" | grep -q '<Top type="num" value="600"'; then
    why="the places could not be set in the settings"
    return 1
  fi

  e2e_script "document" "until $E2E_CASE/seen" "action ActionFileQuit"
  # The main window's centre lay on no monitor: the question whether to put it back is answered No.
  e2e_launch TOVRIN_TEST_ANSWER=no
  e2e_wait "^document " 30 >/dev/null || { why="the start after the change did not come up"; return 1; }
  local frames
  frames=$(settled_frames)
  why=$(frames_off_screen 1600 1000 "$frames")
  [ -z "$why" ] || { why="off the screen: $why"; return 1; }
  why=$(covered_title_bars "$frames")
  [ -z "$why" ] || return 1
  # Where they were kept, to the screen pixel a scaled desk may round by.
  local kept name left top want got slack=$(((E2E_PERCENT + 99) / 100 - 1))
  for kept in "Navigator|1200|150" "Layer Information|1340|600"; do
    IFS='|' read -r name left top <<<"$kept"
    read -r -a want <<<"$(e2e_px "$left" "$top")"
    read -r -a got <<<"$(grep "^$name|" <<<"$frames" | cut -d'|' -f2)"
    [ ${#got[@]} -eq 4 ] || { why="no $name among: $(tr '\n' ' ' <<<"$frames")"; return 1; }
    if ((got[0] - want[0] > slack || want[0] - got[0] > slack || got[1] - want[1] > slack || want[1] - got[1] > slack)); then
      why="$name moved from ${want[*]} to ${got[0]} ${got[1]}"
      return 1
    fi
    why=$(overlapping "$name" "$(grep -v '^tovrin+' <<<"$frames")")
    [ -z "$why" ] || return 1
  done
  quit_at "$E2E_CASE/seen"
}
