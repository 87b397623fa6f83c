#!/usr/bin/env bash
# Takes the puzzle makers' screenshots under Xvfb:
#   docs/live-verdict.png  the main window with a problem being typed and its verdict below
#   docs/generator.png     the 作問 window with puzzles found in the kana list (skkdic)
# Needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh) and a built or installed
# veltrum; the settings go to a folder of their own, so the verdict is on.
set -euo pipefail
cd "$(dirname "$0")"
veltrum=${1:-/usr/local/bin/veltrum}
display=${DISPLAY_NUMBER:-:99}

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
xvfb=$!
config=$(mktemp -d)
trap 'kill "$app" "$xvfb" 2>/dev/null || true; rm -rf "$config"' EXIT
export DISPLAY=$display XDG_CONFIG_HOME=$config
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

window_named() {
    local found=
    for _ in $(seq 100); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) &&
            [ -n "$found" ] && break
        sleep 0.1
    done
    [ -n "$found" ] || { echo "the window $1 did not appear" >&2; exit 1; }
    echo "$found"
}

shoot() { # window file
    eval "$(xdotool getwindowgeometry --shell "$1")" # X, Y, WIDTH, HEIGHT
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
    echo "docs/$2: ${WIDTH}x${HEIGHT}"
}

"$veltrum" &
app=$!
main=$(window_named Veltrum)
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
generator=$(window_named 作問)
xdotool windowfocus --sync "$generator"
xdotool windowsize "$generator" 720 600
xdotool key Down                     # the list box has the focus: かな
xdotool key Tab 3 Tab 2 Tab 5        # addends, shortest and longest word
xdotool key Tab Tab Tab Tab Tab space # past the kinds of character and the count: 乱数の種
xdotool key Tab 7
xdotool key alt+s # 開始
sleep "${GENERATOR_SECONDS:-20}" # the first hundred puzzles come well within this
shoot "$generator" generator.png
