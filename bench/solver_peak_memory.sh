#!/usr/bin/env bash
# Peak resident memory of one solve of each large puzzle, each in a process of its own.
# Usage: bench/solver_peak_memory.sh [path/to/solver_bench]
set -euo pipefail
bench=${1:-build/release/bench/solver_bench}
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
for name in AllPermutations FullGridMostSolutions FullGridNoSolution; do
    kb=$(/usr/bin/time -f '%M' "$bench" --benchmark_filter="solvePuzzle/$name\$" \
        --benchmark_min_time=0 2>&1 >/dev/null | tail -n 1)
    printf '%-24s peak resident memory %6.1f MB\n' "$name" "$(echo "$kb / 1024" | bc -l)"
done
