#!/usr/bin/env bash
# Takes docs/screenshot.png: the installed veltrum under Xvfb after SEND MORE MONEY has been
# typed into the problem memo and solved. Needs Xvfb, xdotool and ImageMagick
# (scripts/install-deps.sh) and an installed veltrum (scripts/run.sh, or cmake --install).
set -euo pipefail
cd "$(dirname "$0")"
veltrum=${1:-/usr/local/bin/veltrum}
display=${VELTRUM_SCREENSHOT_DISPLAY:-:99}

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
xvfb=$!
trap 'kill "$app" "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$veltrum" &
app=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Veltrum$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT

# Type the puzzle into Memo1 (it has the focus), then press the solve button (Button1), next
# after Memo1 in the tab order.
xdotool windowfocus --sync "$window"
for word in SEND MORE MONEY; do
    xdotool type --delay 40 "$word"
    [ "$word" = MONEY ] || xdotool key Return
done
xdotool key Tab space
sleep 1

import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage screenshot.png
echo "docs/screenshot.png: ${WIDTH}x${HEIGHT}"
