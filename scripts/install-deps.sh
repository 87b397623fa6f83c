#!/usr/bin/env bash
# Installs everything needed to build, test and run Veltrum on Debian. Run as root.
#
#   scripts/install-deps.sh            installs the packages below that are missing
#   scripts/install-deps.sh --missing  only lists the missing ones (any user may run it)
#
# When every package is installed already it does nothing, so a second build starts at once.
set -euo pipefail

packages=(
    build-essential cmake pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev libgecode-dev
    qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev qt6-translations-l10n
    fonts-ipafont-gothic fontconfig
    xvfb xauth x11-utils xdotool xclip imagemagick
    clang-14 libclang-rt-14-dev clang-format
    python3 time bc hyperfine
    wamerican skkdic parallel
)

# One dpkg-query for all of them: it prints the installed ones and is quiet about the others.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
    awk '$2 == "install" && $3 == "ok" && $4 == "installed" { print $1 }' || true)
missing=()
for package in "${packages[@]}"; do
    if ! grep -qxF "$package" <<<"$installed"; then
        missing+=("$package")
    fi
done

if [ "${1:-}" = "--missing" ]; then
    if [ ${#missing[@]} -gt 0 ]; then printf '%s\n' "${missing[@]}"; fi
    exit 0
fi
if [ ${#missing[@]} -eq 0 ]; then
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
