# Shared by the screenshot scripts (sourced, not run): a virtual screen under Xvfb, waiting
# for a window by its title, and taking one window's picture. Needs Xvfb, xdotool, xdpyinfo
# and ImageMagick (scripts/install-deps.sh installs them).

app= xvfb=
trap 'stop_screen' EXIT

# start_screen DISPLAY WIDTHxHEIGHT: starts the server and returns once it answers.
start_screen() {
    Xvfb "$1" -screen 0 "$2x24" -nolisten tcp &
    xvfb=$!
    export DISPLAY=$1
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# stop_screen: ends the program, then the server (a program that loses its display
# aborts), and waits so the display can be reused.
stop_screen() {
    if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; fi
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    app= xvfb=
}

# window_named PATTERN: prints the id of the visible window whose title matches, waiting for
# it up to ten seconds.
window_named() {
    local found=
    for _ in $(seq 100); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) &&
            [ -n "$found" ] && break
        sleep 0.1
    done
    [ -n "$found" ] || { echo "no window named $1 appeared" >&2; exit 1; }
    echo "$found"
}

# shoot WINDOW FILE: saves the window's area of the screen as FILE (in docs/).
shoot() {
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
    echo "docs/$2: ${WIDTH}x${HEIGHT}"
}
