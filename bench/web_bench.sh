#!/usr/bin/env bash
# The web page in headless Chromium beside the native release tools, side by side in one run
# (web/bench/page-bench.mjs says what is measured). Builds the release preset's veltrum-cli and
# solver_bench and the web preset's page first. RUNS=N sets the runs per figure (default 5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(($(nproc) < 6 ? $(nproc) : 6))
cmake --preset release >/dev/null
cmake --build --preset release --target veltrum-cli solver_bench -j "$jobs" >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" >/dev/null
node web/bench/page-bench.mjs build/release/cli/veltrum-cli build/release/bench/solver_bench
