#!/usr/bin/env bash
# Installs the missing dependencies, builds everything and runs every test (window tests
# included, on Qt's offscreen platform), then builds the web page (the engines as WebAssembly)
# and tests it in Node and in headless Chromium against the native build. With --sanitize it
# also builds and runs the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer;
# --no-web leaves the web page out.
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=0
web=1
for option in "$@"; do
    case $option in
    --sanitize) sanitize=1 ;;
    --no-web) web=0 ;;
    *)
        echo "usage: scripts/test.sh [--sanitize] [--no-web]" >&2
        exit 2
        ;;
    esac
done
# Root (or sudo) only when a package is missing: a second run goes straight to the build.
if [ -n "$(scripts/install-deps.sh --missing)" ]; then
    if [ "$(id -u)" -eq 0 ]; then
        scripts/install-deps.sh
    else
        sudo scripts/install-deps.sh
    fi
fi
jobs=$(nproc)
scripts/check-format.sh

cmake --preset dev
cmake --build --preset dev -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --preset dev -j "$jobs"

if [ "$web" -eq 1 ]; then
    cmake --preset web
    cmake --build --preset web -j "$jobs"
    ctest --preset web -j "$jobs"
fi

if [ "$sanitize" -eq 1 ]; then
    cmake --preset asan
    cmake --build --preset asan -j "$jobs"
    QT_QPA_PLATFORM=offscreen ctest --preset asan -j "$jobs"
fi
