#!/usr/bin/env bash
# Installs the missing dependencies, builds everything and runs every test (window tests
# included, on Qt's offscreen platform). With --sanitize it also builds and runs the whole suite under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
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

if [ "${1:-}" = "--sanitize" ]; then
    cmake --preset asan
    cmake --build --preset asan -j "$jobs"
    QT_QPA_PLATFORM=offscreen ctest --preset asan -j "$jobs"
fi
