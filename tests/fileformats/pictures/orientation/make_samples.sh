#!/bin/sh
# Makes the orientation samples beside this script: one 3 x 2 picture of six colours (top row
# red, green, blue; bottom row yellow, cyan, magenta) as other programs write it with each of the
# eight orientation values. "convert -orient" (ImageMagick) only sets the tag: the rows stay as
# they are. tiffset (libtiff-tools) changes the tag of a file already written, here an
# uncompressed one and an LZW one. Run it again only to renew the samples; the tests read the
# files, not the tools.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'P3\n3 2\n255\n255 0 0  0 255 0  0 0 255\n255 255 0  0 255 255  255 0 255\n' > "$tmp/six.ppm"
n=1
for o in TopLeft TopRight BottomRight BottomLeft LeftTop RightTop RightBottom LeftBottom; do
  convert "$tmp/six.ppm" -orient "$o" "magick-$n.tif"
  n=$((n + 1))
done
cp magick-1.tif tiffset-6.tif
tiffset -s 274 6 tiffset-6.tif
convert "$tmp/six.ppm" -compress lzw "$tmp/lzw.tif"
cp "$tmp/lzw.tif" tiffset-7-lzw.tif
tiffset -s 274 7 tiffset-7-lzw.tif
