# shellcheck shell=bash
# End-to-end check of mask layers in layered PSD files (sourced by run.sh).
checks+=(psd-mask-layer-kept)

# A PSD file of a red layer under a layer mask at mid grey, made byte by byte: the canvas W x H,
# the layer and its mask over all of it, raw channels, and a merged picture of the page.
psd_mask_file() {
  python3 - "$1" <<'EOF'
import struct, sys
w, h = 400, 300
n = w * h
def be(fmt, *v): return struct.pack('>' + fmt, *v)
name = b'Red'
extra = be('I', 20) + be('iiii', 0, 0, h, w) + bytes([255, 0, 0, 0]) + be('I', 0)
extra += bytes([len(name)]) + name
record = be('iiii', 0, 0, h, w) + be('H', 5)
for cid in (0, 1, 2, -1, -2):
    record += be('hI', cid, n + 2)
record += b'8BIMnorm' + bytes([255, 0, 8, 0]) + be('I', len(extra)) + extra
channels = b''
for value in (255, 0, 0, 255, 128):
    channels += be('H', 0) + bytes([value]) * n
info = be('h', 1) + record + channels
if len(info) % 2:
    info += b'\0'
section = be('I', len(info)) + info + be('I', 0)
merged = be('H', 0) + bytes([255]) * n + bytes([128]) * n + bytes([128]) * n
with open(sys.argv[1], 'wb') as f:
    f.write(b'8BPS' + be('H', 1) + bytes(6) + be('HIIHH', 3, h, w, 8, 3))
    f.write(be('I', 0) + be('I', 0) + be('I', len(section)) + section + merged)
EOF
}

# The page's colour at the centre is red at half strength over the paper: red high, green and blue
# alike and well above nothing (full red would show none of them).
is_half_red() {
  local hex=$1 r g b
  [[ $hex =~ ^[0-9A-Fa-f]{6}$ ]] || return 1
  r=$((16#${hex:0:2})) g=$((16#${hex:2:2})) b=$((16#${hex:4:2}))
  ((r > 190 && g > 60 && g < 170 && b > 60 && b < 170 && g - b < 16 && b - g < 16))
}

# A red layer under a mask layer at mid grey shows red at half strength. Saved as a layered PSD
# (Merge All Layers unticked), the file holds the mask as the red layer's layer mask: psd-tools'
# composite from the layers shows the half strength, and the program opens the file again with
# a mask layer over the red one and the page as it was. (The mask layer was once written as a
# plain hidden layer, and the file showed opaque red everywhere else.)
check_psd_mask_layer_kept() {
  local start="$E2E_CASE/start.psd" saved="$E2E_CASE/saved.psd" line centre colour
  psd_mask_file "$start" || { why="could not make the starting file"; return 1; }
  # The PSD options start with Merge All Layers unticked, as the user left them.
  mkdir -p "$E2E_CASE/config/tovrin++"
  printf '%s\n' '<?xml version="1.0" encoding="UTF-8" ?>' '<Config>' '<PSDOptionWindow>' \
    '<LayerCombine type="bool" value="false" />' '</PSDOptionWindow>' '</Config>' >"$E2E_CASE/config/tovrin++/config.xml"
  e2e_script "layers" "point 200 150" "until $E2E_CASE/looked" "action ActionFileSaveAs" \
    "until $E2E_CASE/checked" "action ActionFileOpen" "documents" "layers" "point 200 150"
  e2e_launch TOVRIN_TEST_ANSWER=user -- "$start"
  line=$(e2e_wait "^layers " 30) || { why="the starting file did not open"; return 1; }
  [ "$line" = "layers 2" ] || { why="the starting file opened with $line, not a red layer and its mask"; return 1; }
  line=$(e2e_wait "^point 200 150 " 30) || { why="the page was not shown"; return 1; }
  centre=$(e2e_point "$line")
  # shellcheck disable=SC2086
  colour=$(e2e_screen_pixel $centre)
  is_half_red "$colour" || { why="the page's centre showed $colour, not red at half strength"; return 1; }
  touch "$E2E_CASE/looked"

  # File > Save As PSD, the options as they come (Merge All Layers unticked).
  e2e_wait "^modal QFileDialog " 15 >/dev/null || { why="File > Save As showed no file dialog"; return 1; }
  e2e_xdo key ctrl+a
  e2e_xdo type --delay 2 "$saved"
  e2e_xdo key Return
  e2e_wait "^modal QMainWindow " 15 >/dev/null || { why="Save As PSD showed no options"; return 1; }
  e2e_xdo key Return
  e2e_wait "^action ActionFileSaveAs" 60 >/dev/null || { why="Save As did not end"; return 1; }
  [ -s "$saved" ] || { why="the page was not saved"; return 1; }

  # psd-tools composites the file from its layers, not from its merged picture.
  local shown
  shown=$(/usr/bin/python3 -c "
import sys
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
layers = [l for l in psd.descendants()]
print(len(layers), layers[0].has_mask(), *psd.composite(force=True).convert('RGBA').getpixel((200, 150)))
" "$saved" 2>&1) || { why="psd-tools could not read the saved file: $shown"; return 1; }
  local -a got
  read -r -a got <<<"$shown"
  # One layer with its mask; red at alpha 127 or 128.
  if [ "${got[0]}" != 1 ] || [ "${got[1]}" != True ] || [ "${got[2]}" != 255 ] || [ "${got[3]}" != 0 ] ||
    [ "${got[4]}" != 0 ] || ((got[5] < 127 || got[5] > 128)); then
    why="psd-tools read the saved file as: $shown (layers, mask, composite RGBA at the centre)"
    return 1
  fi
  # A copy, as the saved file is the open document's now.
  cp "$saved" "$E2E_CASE/again.psd" || { why="could not copy the saved file"; return 1; }
  touch "$E2E_CASE/checked"

  # File > Open of the saved file: the mask works again.
  e2e_wait "^modal QFileDialog " 15 2 >/dev/null || { why="File > Open showed no file dialog"; return 1; }
  e2e_xdo type --delay 2 "$E2E_CASE/again.psd"
  e2e_xdo key Return
  line=$(e2e_wait "^documents " 30) || { why="the saved file did not open"; return 1; }
  [ "$line" = "documents 2" ] || { why="the saved file did not open ($line)"; return 1; }
  line=$(e2e_wait "^layers " 30 2) || { why="the reopened file's layers were not counted"; return 1; }
  [ "$line" = "layers 2" ] || { why="the reopened file has $line, not the red layer and its mask"; return 1; }
  line=$(e2e_wait "^point 200 150 " 30 2) || { why="the reopened page was not shown"; return 1; }
  centre=$(e2e_point "$line")
  # The new window's page is painted once the program has handled what came before.
  e2e_sync || { why="the program did not settle"; return 1; }
  # shellcheck disable=SC2086
  colour=$(e2e_screen_pixel $centre)
  is_half_red "$colour" && return 0
  why="the reopened page's centre showed $colour, not red at half strength"
  return 1
}
