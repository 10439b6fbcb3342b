# shellcheck shell=bash
# shellcheck disable=SC2034  # why is read by run.sh
# A page whose one layer has one colour, as a one-colour PSD made by ImageMagick opens (a 1-bit
# layer of that colour when it is opaque, an 8-bit one holding its alpha when not), saved through
# File > Save As as PNG, BMP and TIFF and read back by ImageMagick: each file shows the colour and
# the alpha the page shows, or, where the format cannot hold the alpha, the program says so first
# and the file shows the page over the white background. (Such layers were once written as black
# or grey ink on opaque white, without a word.)

checks+=(one-colour-save-keeps-colour one-colour-save-keeps-alpha)

# The pixel at X Y of a picture file as "R G B A" (8-bit values), as ImageMagick reads it; a grey
# file's one value stands for all three.
one_colour_pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: *(\([^)]*\)).*/\1/p' |
    awk -F, '{ for (i = 1; i <= NF; i++) v[i] = int($i + 0.5)
               if (NF <= 2) print v[1], v[1], v[1], (NF == 2 ? v[2] : 255)
               else print v[1], v[2], v[3], (NF == 4 ? v[4] : 255) }'
}

# Saves the page through the N-th Save As of the run's script as TARGET: types its name into the
# file dialog, then clicks OK in each window that comes before the save ends, and prints the kind
# of each (QMessageBox for a notice, the form's class for the export options), one line each.
one_colour_save_as() {
  local target=$1 nth=$2 modals line windows=""
  e2e_wait "^modal QFileDialog " 30 "$nth" >/dev/null || { echo "no file dialog"; return 1; }
  modals=$(e2e_count "^modal ")
  e2e_xdo type --delay 2 "$target"
  e2e_xdo key Return
  while ! e2e_wait "^action ActionFileSaveAs$" 0 "$nth" >/dev/null; do
    e2e_running || { echo "the program ended"; return 1; }
    if (($(e2e_count "^modal ") > modals)); then
      modals=$((modals + 1))
      line=$(grep -E "^modal " "$E2E_LOG" | sed -n "${modals}p")
      windows+="$(awk '{ print $2 }' <<<"$line") "
      line=$(e2e_button "$modals" "OK") || { echo "a window without OK: $line"; return 1; }
      # shellcheck disable=SC2046
      e2e_click $(e2e_centre "$line")
    fi
    sleep 0.05
  done
  [ -s "$target" ] || { echo "nothing was written"; return 1; }
  echo "$windows"
}

# Opens PICTURE, whose every pixel is COLOUR ("R G B A"), checks the open made its layer the
# kind VALUE tells (the layer's value at 5 5), then saves it as PNG, BMP and TIFF. Each file must
# hold the pixels of WANT ("png R G B A", "bmp ...", "tif ...") at 5 5 and 59 39, and the windows
# that came before each save ended must be those of ASKED ("png KINDS", ...; "-" for none).
one_colour_round() {
  local picture=$1 value=$2 want=$3 asked=$4 ext n=0 got windows line
  local -a script=("pixel 5 5")
  for ext in png bmp tif; do script+=("action ActionFileSaveAs" "until $E2E_CASE/saved-$ext"); done
  e2e_script "${script[@]}"
  e2e_launch TOVRIN_TEST_ANSWER=user -- "$picture"
  line=$(e2e_wait "^pixel 5 5 " 60) || { why="the picture did not open"; return 1; }
  [ "${line##* }" = "$value" ] || { why="the picture opened as a layer holding ${line##* }, not $value"; return 1; }
  for ext in png bmp tif; do
    n=$((n + 1))
    windows=$(one_colour_save_as "$E2E_CASE/saved.$ext" "$n") || { why="the $ext save: $windows"; return 1; }
    windows=${windows% }
    [ "${windows:--}" = "$(sed -n "s/^$ext //p" <<<"$asked")" ] ||
      { why="the $ext save showed '${windows:--}', not '$(sed -n "s/^$ext //p" <<<"$asked")'"; return 1; }
    for point in "5 5" "59 39"; do
      # shellcheck disable=SC2086
      got=$(one_colour_pixel "$E2E_CASE/saved.$ext" $point)
      [ "$got" = "$(sed -n "s/^$ext //p" <<<"$want")" ] ||
        { why="the $ext file shows '$got' at $point where the page shows '$(sed -n "s/^$ext //p" <<<"$want")'"; return 1; }
    done
    touch "$E2E_CASE/saved-$ext"
  done
  e2e_wait "^script done$" 30 >/dev/null || { why="the script did not end"; return 1; }
}

# An opaque green PSD opens as a 1-bit green layer: every file is green, and nothing is asked.
check_one_colour_save_keeps_colour() {
  local picture="$E2E_CASE/g.psd"
  convert -size 60x40 xc:'rgb(90,160,40)' -depth 8 -compress RLE "$picture" || { why="could not make the picture"; return 1; }
  one_colour_round "$picture" 00000001 $'png 90 160 40 255\nbmp 90 160 40 255\ntif 90 160 40 255' \
    $'png -\nbmp -\ntif -'
}

# A pale yellow PSD at 40 % opens as an 8-bit pale yellow layer holding 102: the PNG keeps the
# colour and the alpha (the export options come with Save Transparency ticked, and OK takes them);
# BMP and TIFF say first that they cannot keep the transparency, then show the page over white.
check_one_colour_save_keeps_alpha() {
  local picture="$E2E_CASE/p.psd"
  convert -size 60x40 xc:'rgba(255,240,160,0.4)' -depth 8 -compress RLE "$picture" ||
    { why="could not make the picture"; return 1; }
  one_colour_round "$picture" 00000066 $'png 255 240 160 102\nbmp 255 249 217 255\ntif 255 249 217 255' \
    $'png QMainWindow\nbmp QMessageBox\ntif QMessageBox' || return 1
  local said
  said=$(grep -c "^message This file format cannot keep transparency" "$E2E_LOG")
  ((said == 2)) || { why="the notice that transparency is not kept was said $said times for BMP and TIFF"; return 1; }
}
