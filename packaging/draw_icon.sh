#!/usr/bin/env bash
# Draws the program's icon: the handheld seen from the front, a crescent moon on its LCD.
# Usage: draw_icon.sh OUTPUT.png SIZE   (drawn at 256 x 256, then scaled to SIZE)
set -euo pipefail
out=$1
size=${2:-256}
convert -size 256x256 xc:none \
    -fill '#1c2a5a' -stroke '#c9d2e6' -strokewidth 8 -draw 'roundrectangle 12,44 244,212 28,28' \
    -fill '#0b1230' -stroke '#d8b453' -strokewidth 3 -draw 'roundrectangle 62,64 194,172 10,10' \
    -fill '#b9c8a0' -stroke none -draw 'rectangle 70,72 186,164' \
    -fill '#1f2a22' -draw 'circle 128,118 128,84' \
    -fill '#b9c8a0' -draw 'circle 143,106 143,76' \
    -fill '#e6b93c' -stroke '#8a6a17' -strokewidth 2 \
    -draw 'circle 37,96 37,78' -draw 'circle 37,160 37,142' \
    -draw 'circle 219,96 219,78' -draw 'circle 219,160 219,142' \
    -fill '#f3e7b0' -stroke none -draw 'circle 31,90 31,85' -draw 'circle 213,90 213,85' \
    -resize "${size}x${size}" -strip "PNG32:$out"
