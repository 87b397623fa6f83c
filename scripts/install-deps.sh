#!/usr/bin/env bash
# Installs everything needed to build, test and run Veltrum on Debian. Run as root.
#
#   scripts/install-deps.sh            installs the packages below that are missing
#   scripts/install-deps.sh --missing  only lists the missing ones (any user may run it)
#
# When every package is installed already it does nothing, so a second build starts at once.
# The web page's test tools come from the npm registry, at the versions web/package-lock.json
# fixes, into web/node_modules ("npm:web" in the list while they are not there).
set -euo pipefail

packages=(
    build-essential cmake pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev libgecode-dev
    qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev qt6-translations-l10n
    libcairo2-dev libpango1.0-dev poppler-utils
    fonts-ipafont-gothic fontconfig
    xvfb xauth x11-utils xdotool xclip imagemagick openbox
    clang-14 libclang-rt-14-dev clang-format
    python3 time bc hyperfine
    wamerican skkdic parallel
    emscripten libboost-dev nodejs chromium
)
# Debian's nodejs comes without npm; a nodejs that brings its own needs no second one.
if ! command -v npm >/dev/null; then
    packages+=(npm)
fi

# One dpkg-query for all of them: it prints the installed ones and is quiet about the others.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
    awk '$2 == "install" && $3 == "ok" && $4 == "installed" { print $1 }' || true)
missing=()
for package in "${packages[@]}"; do
    if ! grep -qxF "$package" <<<"$installed"; then
        missing+=("$package")
    fi
done

web=$(cd "$(dirname "$0")/../web" && pwd)
# The installed tools match the lock file when the copy of it left by the last install does.
npm_missing=0
if ! cmp -s "$web/package-lock.json" "$web/node_modules/.installed-lock.json" 2>/dev/null; then
    npm_missing=1
fi
install_npm() {
    if [ "$npm_missing" -eq 1 ]; then
        (cd "$web" && npm ci --no-audit --no-fund && cp package-lock.json node_modules/.installed-lock.json)
    fi
}

if [ "${1:-}" = "--missing" ]; then
    if [ ${#missing[@]} -gt 0 ]; then printf '%s\n' "${missing[@]}"; fi
    if [ "$npm_missing" -eq 1 ]; then echo "npm:web"; fi
    exit 0
fi
if [ ${#missing[@]} -eq 0 ]; then
    install_npm
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps.sh must run as root (it calls apt-get) to install: ${missing[*]}" >&2
    exit 1
fi
echo "Installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
install_npm
