#!/usr/bin/env bash
# Takes docs/equation-window.png: the equation window under Xvfb after a 虫食い算 long
# multiplication has been pasted into its memo and solved; with `division`,
# docs/equation-division.png, the same with the lonely seven's long division, under openbox
# (its window frame left out of the picture). Needs Xvfb, openbox, xdotool, xclip and
# ImageMagick (scripts/install-deps.sh) and a veltrum binary: the installed one, or the path
# given.
#
#   docs/make-equation-screenshot.sh [VELTRUM] [DISPLAY] [multiplication|division]
set -euo pipefail
cd "$(dirname "$0")"
source ./xvfb-session.sh
veltrum=${1:-/usr/local/bin/veltrum}
layout=${3:-multiplication}
start_screen "${2:-:99}" 1280x1024
if [ "$layout" = division ]; then
    openbox &
    sleep 0.5
fi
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
if [ "$layout" = division ]; then
    xdotool windowsize "$window" 860 820 # room for every row of the layout
fi
sleep 0.5

# The layout into the memo (it has the focus), then 解く by its shortcut.
xdotool windowfocus --sync "$window"
# Pasted from the clipboard: typing characters that are not on the keyboard's map makes
# xdotool remap keys as it goes, and on a busy machine some of them get lost.
if [ "$layout" = division ]; then
    xclip -selection clipboard <<'LAYOUT'
　　　　　　　□７□□□
　　　　────────
□□□）□□□□□□□□
　　　　□□□□
　　　　────
　　　　　　□□□
　　　　　　□□□
　　　　　　───
　　　　　　□□□□
　　　　　　　□□□
　　　　　　　───
　　　　　　　　□□□□
　　　　　　　　□□□□
　　　　　　　　────
　　　　　　　　　　　０
LAYOUT
    picture=equation-division.png
else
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
    picture=equation-window.png
fi
xdotool key ctrl+v
xdotool key ctrl+Return # 解く
sleep 1.5
if [ "$layout" = division ]; then
    import -window "$window" "$picture" # the window's own area, without the frame
    echo "docs/$picture"
else
    shoot "$window" "$picture"
fi
