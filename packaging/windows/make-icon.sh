#!/usr/bin/env bash
# Makes the Windows icon (.ico) from the program's drawing at every size Windows asks for:
# 16 to 64 pixels for menus, lists and the taskbar, 256 for large tiles.
# Usage: make-icon.sh RENDERER DRAWING.svg OUTPUT.ico
#   RENDERER  the build's zelu-render-svg, which draws the Linux icons too
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 RENDERER DRAWING.svg OUTPUT.ico" >&2; exit 2; }
renderer=$1 drawing=$2 output=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pictures=()
for size in 16 24 32 48 64 256; do
  "$renderer" "$drawing" "$size" "$work/$size.png"
  pictures+=("$work/$size.png")
done
# ImageMagick stores the small sizes as bitmaps with alpha and the 256 one as PNG, which every
# Windows since Vista reads.
convert "${pictures[@]}" "$output"
