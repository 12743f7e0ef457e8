#!/usr/bin/env bash
# Makes the installer's pictures from the program's drawing:
#   the icon (.ico) at every size Windows asks for: 16 to 64 pixels for menus, lists and the
#     taskbar, 256 for large tiles;
#   the side picture of the installer's last page (.bmp, 164x314): the drawing on its own red.
# Usage: make-pictures.sh RENDERER DRAWING.svg OUTPUT.ico OUTPUT.bmp
#   RENDERER  the build's zelu-render-svg, which draws the Linux icons too
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 RENDERER DRAWING.svg OUTPUT.ico OUTPUT.bmp" >&2; exit 2; }
renderer=$1 drawing=$2 icon=$3 side=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pictures=()
for size in 16 24 32 48 64 256; do
  "$renderer" "$drawing" "$size" "$work/$size.png"
  pictures+=("$work/$size.png")
done
# ImageMagick stores the small sizes as bitmaps with alpha and the 256 one as PNG, which every
# Windows since Vista reads.
convert "${pictures[@]}" "$icon"

"$renderer" "$drawing" 128 "$work/side.png"
convert -size 164x314 xc:'#c6192d' "$work/side.png" -gravity center -composite -type TrueColor "BMP3:$side"
