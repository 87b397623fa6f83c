#!/usr/bin/env bash
# Takes the screenshots of the hidden-digit maker under Xvfb with openbox:
#   docs/mushikui-maker.png  the 作問 window's 虫食い算 page with long divisions made
#   docs/mushikui-sheet.png  the first page of the PDF its 印刷 writes (by veltrum-cli make)
# Needs Xvfb, openbox, xdotool, ImageMagick and poppler-utils (scripts/install-deps.sh) and a
# built or installed veltrum and veltrum-cli.
set -euo pipefail
cd "$(dirname "$0")"
source ./xvfb-session.sh
veltrum=${1:-/usr/local/bin/veltrum}
cli=${2:-/usr/local/bin/veltrum-cli}
config=$(mktemp -d)
trap 'stop_screen; rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config

start_screen "${DISPLAY_NUMBER:-:98}" 1280x1024
openbox >/dev/null 2>&1 &
"$veltrum" &
app=$!
main=$(window_named '^Veltrum$')
sleep 0.5
xdotool windowfocus --sync "$main"
xdotool key alt+t
sleep 0.3
xdotool key g
generator=$(window_named '^作問$')
xdotool windowfocus --sync "$generator"
xdotool windowsize "$generator" 760 640
sleep 0.3
xdotool mousemove --window "$generator" 120 12 click 1 # the 虫食い算 tab
sleep 0.3
# The kind: from 掛け算 down to 割り算; the sizes stay 3 and 5 digits.
xdotool mousemove --window "$generator" 300 45 click 1
sleep 0.3
xdotool key Down Return
xdotool key alt+s # 開始
sleep "${MAKER_SECONDS:-15}"
shoot "$generator" mushikui-maker.png

# A printed page: the same kind of puzzles as a PDF, its first page as a picture.
pdf=$config/sheet.pdf
"$cli" make --kind division --divisor-digits 2 --quotient-digits 3 --max 6 --budget 1s \
    --pdf "$pdf" >/dev/null
pdftoppm -f 1 -l 1 -r 80 -png -singlefile "$pdf" mushikui-sheet
