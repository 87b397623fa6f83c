#!/usr/bin/env bash
# Draws the application icon (32 x 32) and the about box picture (61 x 53) with ImageMagick,
# each also at twice the size (name@2x.png) for screens scaled 2x, drawn rather than enlarged.
# The PNGs are committed; run this again only to change the pictures.
set -euo pipefail
cd "$(dirname "$0")"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf

# A filled pixel rectangle from (x0, y0) to (x1, y1) inclusive, at scale $s.
rect() { echo "rectangle $(($1 * s)),$(($2 * s)) $((($3 + 1) * s - 1)),$((($4 + 1) * s - 1))"; }
text() { echo "text $(($1 * s)),$(($2 * s)) '$3'"; }

# Icon: a column addition of masked digits (two addends, a rule and the sum) on a blue tile.
icon() {
    local s=$1 out=$2
    convert -size $((32 * s))x$((32 * s)) xc:none \
        -fill '#1f5f9f' -draw "roundrectangle 0,0 $((32 * s - 1)),$((32 * s - 1)) $((5 * s)),$((5 * s))" \
        -fill '#ffd84a' \
        -draw "$(rect 17 4 21 9)" -draw "$(rect 23 4 27 9)" \
        -draw "$(rect 17 12 21 17)" -draw "$(rect 23 12 27 17)" \
        -fill white -draw "$(rect 5 14 11 15)" -draw "$(rect 7 12 8 17)" \
        -draw "$(rect 5 20 27 21)" \
        -fill '#ffd84a' \
        -draw "$(rect 11 24 15 29)" -draw "$(rect 17 24 21 29)" -draw "$(rect 23 24 27 29)" \
        -define png:color-type=6 "$out"
}

# About box picture: the same addition with letters in the masks, 24-bit, no transparency.
about() {
    local s=$1 out=$2
    convert -size $((61 * s))x$((53 * s)) xc:'#e8eef6' \
        -fill '#1f5f9f' -draw "$(rect 0 0 60 52)" \
        -fill '#e8eef6' -draw "$(rect 2 2 58 50)" \
        -font "$font" -pointsize $((12 * s)) -fill '#1f3f6f' \
        -draw "$(text 28 13 AB)" -draw "$(text 14 27 +)" -draw "$(text 28 27 CD)" \
        -fill '#1f3f6f' -draw "$(rect 8 31 52 32)" \
        -draw "$(text 22 46 EFG)" \
        -type TrueColor -depth 8 -define png:color-type=2 "$out"
}

icon 1 veltrum-32.png
icon 2 veltrum-32@2x.png
about 1 veltrum-about.png
about 2 veltrum-about@2x.png
