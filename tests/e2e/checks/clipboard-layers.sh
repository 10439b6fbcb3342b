# shellcheck shell=bash
# Pictures between the program and other X programs through the clipboard. Line art and tone
# layers copied in the program are read back with xclip, as any other program takes them, and
# their pixels with ImageMagick: the layer's ink with its transparency, on a small page and on a
# 6094 x 8598 one; a colour layer of that size, whose PNG takes a while, while the program goes on
# answering. A picture another program offers as a PNG with alpha beside a BMP without (as
# GIMP does; xclip offers one type only, a helper built beside the program offers both) is pasted
# with its transparency after the question whether to keep it.

checks+=(clipboard-layers-keep-transparency clipboard-big-page-offers-png clipboard-big-colour-layer-answers-meanwhile
  clipboard-paste-prefers-png)

# Pixels of a picture file, one "X,Y R G B A" line each (8-bit values); the colour of a fully
# transparent pixel is no colour and reads 0 0 0.
layers_pixels() {
  convert "$1" -depth 8 txt:- 2>/dev/null | sed -n 's/^\([0-9]*,[0-9]*\): *(\([^)]*\)).*/\1 \2/p' |
    awk '{ n = split($2, v, ","); if (n < 4) v[4] = 255; if (v[4] == 0) v[1] = v[2] = v[3] = 0
           print $1, v[1] + 0, v[2] + 0, v[3] + 0, v[4] + 0 }'
}

# The pixel at X Y of a picture file as "R G B A", read as layers_pixels reads them.
layers_pixel_at() {
  local file=$1 x=$2 y=$3 crop="$E2E_CASE/crop.png"
  convert "$file" -crop "1x1+$x+$y" +repage "png32:$crop" 2>/dev/null || return 1
  layers_pixels "$crop" | awk '{ print $2, $3, $4, $5 }'
}

# The image types the clipboard offers, sorted and on one line. xclip waits for the program to
# answer, as long as a loaded machine may take.
layers_targets() {
  DISPLAY="$E2E_DISPLAY" timeout $((10 * E2E_PATIENCE)) xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep '^image/' | sort |
    tr '\n' ' '
}

# Reads the clipboard's image/TYPE into FILE (the program makes its PNG and BMP when asked).
layers_read() {
  DISPLAY="$E2E_DISPLAY" timeout $((60 * E2E_PATIENCE)) xclip -selection clipboard -t "image/$1" -o >"$2" 2>/dev/null && [ -s "$2" ]
}

# The "pixel X Y VALUE" lines of the log from the FIRST-th on (COUNT of them) as layers_pixels
# lines of what they show other programs in black ink: the value times SCALE is the alpha (a
# 1-bit layer's 1 is opaque ink, an 8-bit layer's value its coverage).
layers_logged() {
  local first=$1 count=$2 scale=$3 x y value a
  grep '^pixel ' "$E2E_LOG" | tail -n "+$first" | head -n "$count" | while read -r _ x y value; do
    a=$((16#$value * scale))
    echo "$x,$y 0 0 0 $a"
  done | sort -t, -k2n -k1n
}

# Line art on a small page as a 1-bit layer (a 1-bit BMP opens as one), and a stroke on an 8-bit
# layer above it: each copy
# offers exactly a PNG and a BMP, both with alpha, showing black ink where the layer has it and
# transparency elsewhere (the white of the page once came along, opaque).
check_clipboard_layers_keep_transparency() {
  command -v xclip >/dev/null || { why="xclip is not installed (tools/setup-debian.sh installs it)"; return 1; }
  local page="$E2E_CASE/art.bmp" x y kind want got file nth
  convert -size 7x5 xc:white -fill black -draw 'point 0 0' -draw 'line 1,2 5,2' -draw 'point 6 4' \
    -type bilevel "bmp3:$page" || { why="could not make the picture"; return 1; }
  local -a lines=()
  for ((y = 0; y < 5; y++)); do for ((x = 0; x < 7; x++)); do lines+=("pixel $x $y"); done; done
  lines+=("action ActionEditCopy" "until $E2E_CASE/read-line-art" "action ActionLayerAdd8" "stroke 0 1 6 3")
  for ((y = 0; y < 5; y++)); do for ((x = 0; x < 7; x++)); do lines+=("pixel $x $y"); done; done
  lines+=("action ActionEditCopy" "until $E2E_CASE/read-tone")
  e2e_script "${lines[@]}"
  e2e_launch -- "$page"
  for kind in line-art tone; do
    nth=1
    [ "$kind" = tone ] && nth=2
    e2e_wait "^action ActionEditCopy$" 30 "$nth" >/dev/null || { why="the $kind copy did not run"; return 1; }
    [ "$(layers_targets)" = "image/bmp image/png " ] ||
      { why="after the $kind copy the clipboard offers the image types '$(layers_targets)', not image/bmp and image/png only"; return 1; }
    if [ "$kind" = line-art ]; then
      # A 1-bit layer holds 1 where the picture is black.
      [ "$(grep '^pixel ' "$E2E_LOG" | head -n 35 | grep -c ' 00000001$')" -eq 7 ] ||
        { why="the picture's 7 black pixels are not a 1-bit layer's set ones: $(grep '^pixel ' "$E2E_LOG" | head -n 35 | tr '\n' ' ')"; return 1; }
      want=$(layers_logged 1 35 255)
    else
      want=$(layers_logged 36 35 1)
      [ "$(grep -c -v ' 0$' <<<"$want")" -ge 3 ] || { why="the stroke drew too little on the 8-bit layer to tell: $want"; return 1; }
    fi
    for file in png bmp; do
      layers_read "$file" "$E2E_CASE/$kind.$file" || { why="xclip could not read the $kind copy's image/$file"; return 1; }
      [ "$(identify -format '%A' "$E2E_CASE/$kind.$file" 2>/dev/null)" = "True" ] ||
        { why="the $kind copy's image/$file has no alpha"; return 1; }
      got=$(layers_pixels "$E2E_CASE/$kind.$file" | sort -t, -k2n -k1n)
      [ "$got" = "$want" ] ||
        { why="the $kind copy's image/$file shows"$'\n'"$got"$'\n'"where the layer has"$'\n'"$want"; return 1; }
    done
    touch "$E2E_CASE/read-$kind"
  done
  return 0
}

# A 6094 x 8598 page: the copy of its 1-bit layer (from a 1-bit BMP) and of an 8-bit one offers a
# PNG of the whole page (once it offered a BMP alone), its ink opaque and the rest transparent.
check_clipboard_big_page_offers_png() {
  command -v xclip >/dev/null || { why="xclip is not installed (tools/setup-debian.sh installs it)"; return 1; }
  local page="$E2E_CASE/page.bmp" got line value
  convert -size 6094x8598 xc:white -fill black -draw 'rectangle 100,200 140,230' -draw 'point 6093,8597' \
    -type bilevel "bmp3:$page" || { why="could not make the page"; return 1; }
  e2e_script "pixel 120 210" "action ActionEditCopy" "until $E2E_CASE/read-line-art" "action ActionLayerAdd8" \
    "stroke 3000 4000 3300 4100" "pixel 3150 4050" "action ActionEditCopy" "until $E2E_CASE/read-tone"
  e2e_launch -- "$page"
  e2e_wait "^action ActionEditCopy$" 90 >/dev/null || { why="the line art's copy did not run"; return 1; }
  line=$(e2e_wait "^pixel 120 210 " 5)
  [ "${line##* }" = 00000001 ] || { why="the page did not open as a 1-bit layer (${line:-no pixel reported})"; return 1; }
  [[ $(layers_targets) == *image/png* ]] || { why="the line art's copy offers '$(layers_targets)', no image/png"; return 1; }
  layers_read png "$E2E_CASE/line-art.png" || { why="xclip could not read the line art's PNG"; return 1; }
  got=$(identify -format '%wx%h %A' "$E2E_CASE/line-art.png" 2>/dev/null)
  [ "$got" = "6094x8598 True" ] || { why="the line art's PNG is '$got', not 6094x8598 with alpha"; return 1; }
  for line in "120 210 0 0 0 255" "6093 8597 0 0 0 255" "141 210 0 0 0 0" "3000 4000 0 0 0 0"; do
    read -r -a p <<<"$line"
    got=$(layers_pixel_at "$E2E_CASE/line-art.png" "${p[0]}" "${p[1]}")
    [ "$got" = "${p[*]:2}" ] || { why="the line art's PNG shows '$got' at ${p[0]} ${p[1]}, not '${p[*]:2}'"; return 1; }
  done
  touch "$E2E_CASE/read-line-art"

  e2e_wait "^action ActionEditCopy$" 60 2 >/dev/null || { why="the tone's copy did not run"; return 1; }
  line=$(e2e_wait "^pixel 3150 4050 " 5) || { why="the tone's value was not reported"; return 1; }
  value=$((16#${line##* }))
  ((value > 0)) || { why="the stroke left nothing at 3150 4050 of the 8-bit layer"; return 1; }
  layers_read png "$E2E_CASE/tone.png" || { why="xclip could not read the tone's PNG"; return 1; }
  got=$(identify -format '%wx%h %A' "$E2E_CASE/tone.png" 2>/dev/null)
  [ "$got" = "6094x8598 True" ] || { why="the tone's PNG is '$got', not 6094x8598 with alpha"; return 1; }
  got=$(layers_pixel_at "$E2E_CASE/tone.png" 3150 4050)
  [ "$got" = "0 0 0 $value" ] || { why="the tone's PNG shows '$got' where the layer holds $value"; return 1; }
  got=$(layers_pixel_at "$E2E_CASE/tone.png" 120 210)
  [ "$got" = "0 0 0 0" ] || { why="the tone's PNG shows '$got' where the tone layer is empty"; return 1; }
  touch "$E2E_CASE/read-tone"
  return 0
}

# The PNG's colours at the points X,Y ... of a picture file, on one line as ImageMagick names them.
layers_colours_at() {
  local file=$1 format="" point
  shift
  for point in "$@"; do format+="%[pixel:p{$point}] "; done
  convert "$file" -format "$format" info: 2>/dev/null
}

# The copy of a 32-bit layer of a 6094 x 8598 page: another program (xclip) that asks for its PNG
# while it is being made (the test holds the PNG back) waits, and the program answers its user
# meanwhile: the input sent is handled and the script goes on. Let go, the PNG comes whole: the
# page's size, its alpha, and its colours where the rows of the strips it is made in meet.
check_clipboard_big_colour_layer_answers_meanwhile() {
  command -v xclip >/dev/null || { why="xclip is not installed (tools/setup-debian.sh installs it)"; return 1; }
  local page="$E2E_CASE/page.png" got line want reader
  convert -size 6094x8598 xc:none -fill 'rgba(200,30,60,0.5)' -draw 'rectangle 0,80 6093,95' \
    -fill 'rgba(20,220,90,0.75)' -draw 'rectangle 0,168 6093,175' -fill 'rgba(0,0,255,1)' \
    -draw 'circle 3000,4000 3000,4600' -fill 'rgba(0,128,0,0.25)' \
    -draw 'rectangle 5000,8000 6093,8597' "png32:$page" || { why="could not make the page"; return 1; }
  e2e_script "wait 300" "pixel 10 85" "action ActionEditCopy" "until $E2E_CASE/asked" "pixel 3000 4000" \
    "until $E2E_CASE/read"
  e2e_launch TOVRIN_TEST_HOLD_CLIPBOARD_PNG="$E2E_CASE/go" -- "$page"
  line=$(e2e_wait "^pixel 10 85 " 90) || { why="the page did not open"; return 1; }
  [[ ${line##* } == 7[FE]C81E3C ]] || { why="the page did not open as a 32-bit layer ($line)"; return 1; }
  e2e_wait "^action ActionEditCopy$" 30 >/dev/null || { why="the copy did not run"; return 1; }
  [[ $(layers_targets) == *image/png* ]] || { why="the copy offers '$(layers_targets)', no image/png"; return 1; }
  DISPLAY="$E2E_DISPLAY" timeout 120 xclip -selection clipboard -t image/png -o >"$E2E_CASE/layer.png" 2>/dev/null &
  reader=$!
  e2e_wait "^clipboard waits image/png$" 30 >/dev/null || { why="xclip's request for the PNG was not held back"; return 1; }
  # The program answers while the request waits.
  e2e_sync || { why="the program did not answer while xclip waited for the PNG"; return 1; }
  touch "$E2E_CASE/asked"
  e2e_wait "^pixel 3000 4000 " 30 >/dev/null || { why="the script did not go on while xclip waited for the PNG"; return 1; }
  kill -0 "$reader" 2>/dev/null || { why="xclip was answered before the PNG was made"; return 1; }
  [ "$(e2e_count "^clipboard answers image/png$")" = 0 ] || { why="the held request was answered before the PNG was made"; return 1; }
  touch "$E2E_CASE/go"
  wait "$reader" || { why="xclip could not read the PNG once it was made"; return 1; }
  [ "$(e2e_count "^clipboard answers image/png$")" = 1 ] || { why="the held request was not answered once"; return 1; }
  got=$(identify -format '%wx%h %A' "$E2E_CASE/layer.png" 2>/dev/null)
  [ "$got" = "6094x8598 True" ] || { why="the layer's PNG is '$got', not 6094x8598 with alpha"; return 1; }
  # Strips of 86 rows at this width: rows 85 to 87 and 171 to 173 cross their seams.
  local -a points=(10,79 10,80 6093,85 0,86 3047,87 10,95 10,96 1,171 6093,172 3047,173 3000,3400 3000,4000
    6093,8597 0,0)
  want=$(layers_colours_at "$page" "${points[@]}")
  got=$(layers_colours_at "$E2E_CASE/layer.png" "${points[@]}")
  [ "$got" = "$want" ] || { why="the layer's PNG shows '$got' at ${points[*]}, the page '$want'"; return 1; }
  touch "$E2E_CASE/read"
  return 0
}

# The paste of another program's PNG with alpha and 24-bit BMP: the question whether to keep the
# transparency comes, and Yes pastes the PNG's pixels as they are.
check_clipboard_paste_prefers_png() {
  local helper="${E2E_HELPERS:-$(dirname "$E2E_PROGRAM")/../tests/e2e}/tovrin-e2e-clipboard-offer"
  [ -x "$helper" ] || { why="the clipboard helper $helper is not built (its target: tovrin-e2e-clipboard-offer)"; return 1; }
  local art="$E2E_CASE/art.png" bmp="$E2E_CASE/art.bmp" page="$E2E_CASE/page.png"
  if ! convert -size 4x2 xc:none -fill 'rgba(255,0,0,0.5)' -draw 'point 1 0' -fill 'rgba(0,0,255,1)' \
    -draw 'point 2 1' -fill 'rgba(0,128,0,0.25)' -draw 'point 3 0' "png32:$art" ||
    ! convert "$art" -background white -alpha remove -alpha off -type truecolor "bmp3:$bmp" ||
    ! convert -size 20x10 xc:white "png24:$page"; then
    why="could not make the pictures"
    return 1
  fi
  [ "$(identify -format '%z %A' "$bmp")" = "8 False" ] || { why="the BMP is not 24-bit without alpha"; return 1; }
  DISPLAY="$E2E_DISPLAY" "$helper" "$E2E_CASE/offered" "image/png=$art" "image/bmp=$bmp" \
    >"$E2E_CASE/offer.log" 2>&1 &
  local offer=$!
  layers_paste_offered "$art" "$page"
  local status=$?
  kill "$offer" 2>/dev/null
  wait "$offer" 2>/dev/null
  return $status
}

layers_paste_offered() {
  local art=$1 page=$2 i line want got
  for ((i = 0; i < 200 * E2E_PATIENCE; i++)); do
    [ -s "$E2E_CASE/offered" ] && break
    kill -0 "$offer" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$E2E_CASE/offered" ] || { why="the helper could not take the clipboard: $(tail -n 2 "$E2E_CASE/offer.log")"; return 1; }
  [ "$(layers_targets)" = "image/bmp image/png " ] || { why="the helper offers '$(layers_targets)'"; return 1; }
  local -a lines=("action ActionEditPaste" "layers")
  local x y
  for ((y = 0; y < 2; y++)); do for ((x = 0; x < 4; x++)); do lines+=("pixel $x $y"); done; done
  e2e_script "${lines[@]}"
  e2e_launch TOVRIN_TEST_ANSWER=yes -- "$page"
  e2e_wait "^action ActionEditPaste$" 30 >/dev/null || { why="Edit > Paste did not run"; return 1; }
  grep -q "^message Keep the opacity?" "$E2E_LOG" ||
    { why="the paste asked nothing: $(grep '^message ' "$E2E_LOG" | tr '\n' ' ')"; return 1; }
  line=$(e2e_wait "^layers " 10)
  [ "$line" = "layers 2" ] || { why="the paste left the page with '${line:-no answer}'"; return 1; }
  e2e_wait "^pixel 3 1 " 10 >/dev/null || { why="the pasted layer's pixels were not reported"; return 1; }
  want=$(layers_pixels "$art" | sort -t, -k2n -k1n)
  got=$(grep '^pixel ' "$E2E_LOG" | while read -r _ x y value; do
    local v=$((16#$value)) r g b a
    a=$((v >> 24)) r=$(((v >> 16) & 255)) g=$(((v >> 8) & 255)) b=$((v & 255))
    ((a == 0)) && r=0 g=0 b=0
    echo "$x,$y $r $g $b $a"
  done | sort -t, -k2n -k1n)
  [ "$got" = "$want" ] || { why="the pasted layer holds"$'\n'"$got"$'\n'"where the PNG has"$'\n'"$want"; return 1; }
  return 0
}
