#!/usr/bin/env bash
# Takes docs/equation-window.png: the equation window under Xvfb after a 虫食い算 long
# multiplication has been pasted into its memo and solved. Needs Xvfb, xdotool, xclip and ImageMagick
# (scripts/install-deps.sh) and a veltrum binary: the installed one, or the path given.
#
#   docs/make-equation-screenshot.sh [VELTRUM] [DISPLAY]
set -euo pipefail
cd "$(dirname "$0")"
source ./xvfb-session.sh
veltrum=${1:-/usr/local/bin/veltrum}
start_screen "${2:-:99}" 1280x1024
"$veltrum" &
app=$!
main=$(window_named '^Veltrum$')
sleep 0.5

# ツール → 覆面算の式… by the access keys.
xdotool windowfocus --sync "$main"
xdotool key alt+t
sleep 0.3
xdotool key e
window=$(window_named '^覆面算の式$')
xdotool windowmove "$window" 20 20
sleep 0.5

# The layout into the memo (it has the focus), then 解く by its shortcut.
xdotool windowfocus --sync "$window"
# Pasted from the clipboard: typing characters that are not on the keyboard's map makes
# xdotool remap keys as it goes, and on a busy machine some of them get lost.
xclip -selection clipboard <<'LAYOUT'
      □□７
×    □２□
------------
    □□□□
    □９□
□□□□
------------
１０□□□９
LAYOUT
xdotool key ctrl+v
xdotool key ctrl+Return # 解く
sleep 1.5
shoot "$window" equation-window.png
