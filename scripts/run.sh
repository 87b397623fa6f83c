#!/usr/bin/env bash
# Installs the missing dependencies, builds and installs the release build (the program, the
# command-line tool, the help page, the icon and the desktop entry), then starts the window.
# With no display it says so and solves an example with veltrum-cli instead.
set -euo pipefail
cd "$(dirname "$0")/.."

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ -n "$(scripts/install-deps.sh --missing)" ]; then
    as_root scripts/install-deps.sh
fi
cmake --preset release
cmake --build --preset release --target veltrum veltrum-cli -j "$(nproc)"
as_root cmake --install build/release

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' build/release/CMakeCache.txt)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (DISPLAY and WAYLAND_DISPLAY are empty), so the window cannot open." >&2
    echo "Solving examples/send-more-money.txt with veltrum-cli instead:" >&2
    # The example is code page 932; the tool reads and writes UTF-8 for this terminal.
    iconv -f CP932 -t UTF-8 examples/send-more-money.txt |
        "$prefix/bin/veltrum-cli" --encoding utf-8 -
    exit 0
fi
exec "$prefix/bin/veltrum"
