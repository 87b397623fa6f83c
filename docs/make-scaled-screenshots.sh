#!/usr/bin/env bash
# Takes docs/million.png and docs/million@2x.png: the installed veltrum under Xvfb, at the
# screen's own scale and scaled 2x (QT_SCALE_FACTOR=2), after ABCDEFGHIJ + 0 = ABCDEFGHIJ has
# been typed into the problem memo and solved (3,265,920 solutions: the count boxes show whole
# seven-digit numbers). Needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh) and an
# installed veltrum (scripts/run.sh, or cmake --install); the first argument may name another.
set -euo pipefail
cd "$(dirname "$0")"
veltrum=${1:-/usr/local/bin/veltrum}
display=${VELTRUM_SCREENSHOT_DISPLAY:-:99}
app= xvfb=

# shoot SCALE FILE
shoot() {
    local scale=$1 file=$2 window
    Xvfb "$display" -screen 0 $((1280 * scale))x$((1024 * scale))x24 -nolisten tcp &
    xvfb=$!
    trap 'kill "$app" "$xvfb" 2>/dev/null || true' EXIT
    export DISPLAY=$display
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

    QT_SCALE_FACTOR=$scale "$veltrum" &
    app=$!
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Veltrum$' 2>/dev/null | head -n 1) &&
            [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
    sleep 0.5

    eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT

    # Type the puzzle into Memo1 (it has the focus), then press the solve button (Button1),
    # next after Memo1 in the tab order.
    xdotool windowfocus --sync "$window"
    xdotool type --delay 40 ABCDEFGHIJ && xdotool key Return
    xdotool type --delay 40 0 && xdotool key Return
    xdotool type --delay 40 ABCDEFGHIJ
    xdotool key Tab space
    sleep 5 # the solve of three million solutions

    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$file"
    echo "docs/$file: ${WIDTH}x${HEIGHT}"
    # The next screen takes the same display: let this server go first.
    kill "$app" "$xvfb" 2>/dev/null || true
    wait "$app" "$xvfb" 2>/dev/null || true
}

shoot 1 million.png
shoot 2 million@2x.png
