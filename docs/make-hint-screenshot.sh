#!/usr/bin/env bash
# Takes docs/hint.png: veltrum under Xvfb after SEND MORE MONEY has been typed into the
# problem memo and ヒント pressed four times. Needs Xvfb, xdotool and ImageMagick
# (scripts/install-deps.sh) and a built or installed veltrum.
set -euo pipefail
cd "$(dirname "$0")"
source ./xvfb-session.sh
veltrum=${1:-/usr/local/bin/veltrum}

start_screen "${VELTRUM_SCREENSHOT_DISPLAY:-:98}" 1280x1024
"$veltrum" &
app=$!
window=$(window_named '^Veltrum$')
sleep 0.5

xdotool windowfocus --sync "$window"
for word in SEND MORE MONEY; do
    xdotool type --delay 40 "$word"
    [ "$word" = MONEY ] || xdotool key Return
done
# ヒント comes after the output mode in the tab order; each space presses it again.
for _ in $(seq 9); do xdotool key Tab; done
for _ in 1 2 3 4; do
    xdotool key space
    sleep 0.4
done
sleep 0.5
shoot "$window" hint.png
