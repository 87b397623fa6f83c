#!/usr/bin/env bash
# Takes docs/equation-window.png: the equation window under Xvfb after a 虫食い算 long
# multiplication has been typed into its memo and solved. Needs Xvfb, xdotool and ImageMagick
# (scripts/install-deps.sh) and a veltrum binary: the installed one, or the path given.
#
#   docs/make-equation-screenshot.sh [VELTRUM] [DISPLAY]
set -euo pipefail
cd "$(dirname "$0")"
veltrum=${1:-/usr/local/bin/veltrum}
display=${2:-:99}

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
xvfb=$!
trap 'kill "$app" "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$veltrum" &
app=$!
find_window() {
    local found=
    for _ in $(seq 100); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) &&
            [ -n "$found" ] && break
        sleep 0.1
    done
    [ -n "$found" ] || { echo "no window named $1 appeared" >&2; exit 1; }
    echo "$found"
}
main=$(find_window '^Veltrum$')
sleep 0.5

# ツール → 覆面算の式… by the access keys.
xdotool windowfocus --sync "$main"
xdotool key alt+t
sleep 0.3
xdotool key e
window=$(find_window '^覆面算の式$')
xdotool windowmove "$window" 20 20
sleep 0.5

# The layout, a line at a time (the memo has the focus), then 解く by its shortcut.
xdotool windowfocus --sync "$window"
# One character at a time: xdotool drops repeats of a character it has to map to a key first.
while IFS= read -r line; do
    for ((i = 0; i < ${#line}; i++)); do
        xdotool type -- "${line:i:1}"
        sleep 0.2
    done
    xdotool key Return
done <<'LAYOUT'
      □□７
×    □２□
------------
    □□□□
    □９□
□□□□
------------
１０□□□９
LAYOUT
xdotool key ctrl+Return # 解く
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT

import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage equation-window.png
echo "docs/equation-window.png: ${WIDTH}x${HEIGHT}"
