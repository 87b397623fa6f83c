#!/usr/bin/env bash
# Takes the puzzle makers' screenshots under Xvfb:
#   docs/live-verdict.png  the main window with a problem being typed and its verdict below
#   docs/generator.png     the 作問 window with puzzles found in the kana list (skkdic)
# Needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh) and a built or installed
# veltrum; the settings go to a folder of their own, so the verdict is on.
set -euo pipefail
cd "$(dirname "$0")"
source ./xvfb-session.sh
veltrum=${1:-/usr/local/bin/veltrum}
config=$(mktemp -d)
trap 'stop_screen; rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config

start_screen "${DISPLAY_NUMBER:-:99}" 1280x1024
"$veltrum" &
app=$!
main=$(window_named '^Veltrum$')
sleep 0.5

# A puzzle typed word by word; the verdict follows the text as it stands.
xdotool windowfocus --sync "$main"
for word in SEND MORE GOLD; do
    xdotool type --delay 40 "$word"
    [ "$word" = GOLD ] || xdotool key Return
done
sleep 1
shoot "$main" live-verdict.png

# The 作問 window from the Tools menu: the kana list, 3 addends of 2 to 5 characters, the
# words in the order of seed 7.
xdotool key alt+t
sleep 0.3
xdotool key g
generator=$(window_named '^作問$')
xdotool windowfocus --sync "$generator"
xdotool windowsize "$generator" 720 600
xdotool key Down                     # the list box has the focus: かな
xdotool key Tab 3 Tab 2 Tab 5        # addends, shortest and longest word
xdotool key Tab Tab Tab Tab Tab space # past the kinds of character and the count: 乱数の種
xdotool key Tab 7
xdotool key alt+s # 開始
sleep "${GENERATOR_SECONDS:-20}" # the first hundred puzzles come well within this
shoot "$generator" generator.png
