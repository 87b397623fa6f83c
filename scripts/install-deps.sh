#!/usr/bin/env bash
# Installs everything needed to build, test and run Veltrum on Debian. Run as root.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps.sh must run as root (it calls apt-get)" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    build-essential cmake pkg-config git \
    libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev \
    qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev qt6-translations-l10n \
    fonts-ipafont-gothic fontconfig \
    xvfb xauth x11-utils xdotool imagemagick \
    clang-14 libclang-rt-14-dev clang-format \
    python3 time bc hyperfine \
    wamerican skkdic parallel
