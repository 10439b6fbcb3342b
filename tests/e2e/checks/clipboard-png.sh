# shellcheck shell=bash
# The clipboard as other programs read it: a picture with transparent parts copied in the program
# is read back with xclip, as any other X program would take it, and its pixels with ImageMagick.

checks+=(clipboard-png-keeps-alpha)

# Pixels of a picture file, one "X,Y R G B A" line each (8-bit values); the colour of a fully
# transparent pixel is no colour and reads 0 0 0.
clip_pixels() {
  convert "$1" -depth 8 txt:- 2>/dev/null | sed -n 's/^\([0-9]*,[0-9]*\): *(\([^)]*\)).*/\1 \2/p' |
    awk '{ n = split($2, v, ","); if (n < 4) v[4] = 255; if (v[4] == 0) v[1] = v[2] = v[3] = 0
           print $1, v[1] + 0, v[2] + 0, v[3] + 0, v[4] + 0 }'
}

check_clipboard_png_keeps_alpha() {
  command -v xclip >/dev/null || { why="xclip is not installed (tools/setup-debian.sh installs it)"; return 1; }
  local picture="$E2E_CASE/art.png"
  # Black line art, a half-transparent red, an opaque blue and a quarter-opaque green on a
  # transparent page.
  convert -size 4x2 xc:none -fill 'rgba(0,0,0,1)' -draw 'point 0 0' -fill 'rgba(255,0,0,0.5)' -draw 'point 2 0' \
    -fill 'rgba(0,0,255,1)' -draw 'point 3 0' -fill 'rgba(0,128,0,0.25)' -draw 'point 1 1' "png32:$picture" ||
    { why="could not make the picture"; return 1; }
  e2e_script "action ActionEditCopyMerged" "until $E2E_CASE/read" "action ActionEditCopy" \
    "until $E2E_CASE/read-layer"
  e2e_launch -- "$picture"
  e2e_wait "^action ActionEditCopyMerged$" 30 >/dev/null || { why="Copy Merged did not run"; return 1; }
  local want got targets kind file
  want=$(clip_pixels "$picture")
  for kind in merged layer; do
    # The program answers the clipboard's requests from its event loop; it may take a moment to own
    # it. xclip waits for its answer as long as a loaded machine may take.
    for ((i = 0; i < 50 * E2E_PATIENCE; i++)); do
      targets=$(DISPLAY="$E2E_DISPLAY" timeout $((5 * E2E_PATIENCE)) xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep '^image/' | sort | tr '\n' ' ')
      [ -n "$targets" ] && break
      sleep 0.1
    done
    [ "$targets" = "image/bmp image/png " ] ||
      { why="after the $kind copy the clipboard offers the image types '$targets', not image/bmp and image/png only"; return 1; }
    for file in png bmp; do
      DISPLAY="$E2E_DISPLAY" timeout $((5 * E2E_PATIENCE)) xclip -selection clipboard -t "image/$file" -o >"$E2E_CASE/$kind.$file" ||
        { why="xclip could not read the $kind copy's image/$file"; return 1; }
    done
    [ "$(identify -format '%m %[channels]' "$E2E_CASE/$kind.png" 2>/dev/null)" = "PNG srgba" ] ||
      { why="the $kind copy's PNG is $(identify -format '%m %[channels]' "$E2E_CASE/$kind.png" 2>&1), not RGBA"; return 1; }
    for file in png bmp; do
      [ "$(identify -format '%A' "$E2E_CASE/$kind.$file" 2>/dev/null)" = "True" ] ||
        { why="the $kind copy's image/$file has no alpha"; return 1; }
      got=$(clip_pixels "$E2E_CASE/$kind.$file")
      [ "$got" = "$want" ] ||
        { why="the $kind copy's image/$file shows"$'\n'"$got"$'\n'"where the picture has"$'\n'"$want"; return 1; }
    done
    if [ "$kind" = merged ]; then
      touch "$E2E_CASE/read"
      e2e_wait "^action ActionEditCopy$" 20 >/dev/null || { why="Copy did not run"; return 1; }
    else
      touch "$E2E_CASE/read-layer"
    fi
  done
  return 0
}
