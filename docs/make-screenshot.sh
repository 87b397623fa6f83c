#!/usr/bin/env bash
# Takes docs/screenshot.png: the installed veltrum under Xvfb after SEND MORE MONEY has been
# typed into the problem memo and solved. Needs Xvfb, xdotool and ImageMagick
# (scripts/install-deps.sh) and an installed veltrum (scripts/run.sh, or cmake --install).
set -euo pipefail
cd "$(dirname "$0")"
source ./xvfb-session.sh
veltrum=${1:-/usr/local/bin/veltrum}

start_screen "${VELTRUM_SCREENSHOT_DISPLAY:-:99}" 1280x1024
"$veltrum" &
app=$!
window=$(window_named '^Veltrum$')
sleep 0.5

# Type the puzzle into Memo1 (it has the focus), then press the solve button (Button1), next
# after Memo1 in the tab order.
xdotool windowfocus --sync "$window"
for word in SEND MORE MONEY; do
    xdotool type --delay 40 "$word"
    [ "$word" = MONEY ] || xdotool key Return
done
xdotool key Tab space
sleep 1
shoot "$window" screenshot.png
