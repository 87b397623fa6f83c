#!/usr/bin/env bash
# Draws the application icon (32 x 32) and the about box picture (61 x 53) with ImageMagick.
# The PNGs are committed; run this again only to change the pictures.
set -euo pipefail
cd "$(dirname "$0")"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf

# Icon: a column addition of masked digits (two addends, a rule and the sum) on a blue tile.
convert -size 32x32 xc:none \
    -fill '#1f5f9f' -draw 'roundrectangle 0,0 31,31 5,5' \
    -fill '#ffd84a' \
    -draw 'rectangle 17,4 21,9' -draw 'rectangle 23,4 27,9' \
    -draw 'rectangle 17,12 21,17' -draw 'rectangle 23,12 27,17' \
    -fill white -draw 'rectangle 5,14 11,15' -draw 'rectangle 7,12 8,17' \
    -draw 'rectangle 5,20 27,21' \
    -fill '#ffd84a' \
    -draw 'rectangle 11,24 15,29' -draw 'rectangle 17,24 21,29' -draw 'rectangle 23,24 27,29' \
    -define png:color-type=6 veltrum-32.png

# About box picture: the same addition with letters in the masks, 24-bit, no transparency.
convert -size 61x53 xc:'#e8eef6' \
    -fill '#1f5f9f' -draw 'rectangle 0,0 60,52' \
    -fill '#e8eef6' -draw 'rectangle 2,2 58,50' \
    -font "$font" -pointsize 12 -fill '#1f3f6f' \
    -draw "text 28,13 'AB'" -draw "text 14,27 '+'" -draw "text 28,27 'CD'" \
    -fill '#1f3f6f' -draw 'rectangle 8,31 52,32' \
    -draw "text 22,46 'EFG'" \
    -type TrueColor -depth 8 -define png:color-type=2 veltrum-about.png
