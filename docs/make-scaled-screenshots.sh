#!/usr/bin/env bash
# Takes docs/million.png and docs/million@2x.png: the installed veltrum under Xvfb, at the
# screen's own scale and scaled 2x (QT_SCALE_FACTOR=2), after ABCDEFGHIJ + 0 = ABCDEFGHIJ has
# been typed into the problem memo and solved (3,265,920 solutions: the count boxes show whole
# seven-digit numbers). Needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh) and an
# installed veltrum (scripts/run.sh, or cmake --install); the first argument may name another.
set -euo pipefail
cd "$(dirname "$0")"
source ./xvfb-session.sh
veltrum=${1:-/usr/local/bin/veltrum}

# take SCALE FILE
take() {
    local scale=$1 file=$2 window
    start_screen "${VELTRUM_SCREENSHOT_DISPLAY:-:99}" $((1280 * scale))x$((1024 * scale))
    QT_SCALE_FACTOR=$scale "$veltrum" &
    app=$!
    window=$(window_named '^Veltrum$')
    sleep 0.5

    # Type the puzzle into Memo1 (it has the focus), then press the solve button (Button1),
    # next after Memo1 in the tab order.
    xdotool windowfocus --sync "$window"
    xdotool type --delay 40 ABCDEFGHIJ && xdotool key Return
    xdotool type --delay 40 0 && xdotool key Return
    xdotool type --delay 40 ABCDEFGHIJ
    xdotool key Tab space
    sleep 5 # the solve of three million solutions
    shoot "$window" "$file"
    stop_screen # the next scale takes the same display
}

take 1 million.png
take 2 million@2x.png
