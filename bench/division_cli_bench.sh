#!/usr/bin/env bash
# Long divisions through the command line, each as a whole veltrum-cli process, beside the
# plain model in the same run (the tests' enumerating reference as a process of its own,
# bench/division_reference): the number of solutions of both, the mean wall time of RUNS runs
# of veltrum-cli (and of a trivial one, the process alone), one run of the reference, and the
# ratio.
#   lonely-seven (孤独の７): a divisor of 3 digits, a quotient of 5 with a 0, only the
#     quotient's 7 and the final 0 given (examples/equation-division-layout.txt);
#   seven-sevens (７つの７): a divisor of 6 digits, a quotient of 5, seven given 7s
#     (examples/equation-seven-sevens.txt);
#   letters-8-by-3: 8 digits ÷ 3 digits written entirely in symbols, with a remainder
#     (examples/equation-division-letters.txt).
# Usage: bench/division_cli_bench.sh [BUILD_DIR]   (default build/release; RUNS=20)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
cli=$build/cli/veltrum-cli
reference=$build/bench/division_reference
runs=${RUNS:-20}
for tool in "$cli" "$reference"; do
    if [ ! -x "$tool" ]; then
        echo "$tool is missing: cmake --build --preset release" >&2
        exit 2
    fi
done

now_ns() { date +%s%N; }
puzzles=(
    "lonely-seven|equation-division-layout.txt"
    "seven-sevens|equation-seven-sevens.txt"
    "letters-8-by-3|equation-division-letters.txt"
)
printf 'load average: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
start=$(now_ns)
for _ in $(seq "$runs"); do
    "$cli" -e 'A = A' >/dev/null
done
printf 'the process alone (veltrum-cli -e "A = A"): %s ms\n' \
    "$(awk -v ns=$(($(now_ns) - start)) -v n="$runs" 'BEGIN { printf "%.2f", ns / n / 1e6 }')"
printf '%-18s %9s %12s %14s %10s\n' puzzle solutions "cli ms" "reference ms" reference/cli
failed=0
for entry in "${puzzles[@]}"; do
    name=${entry%%|*}
    file=$root/examples/${entry#*|}
    count=$("$cli" --count --equations "$file")
    start=$(now_ns)
    for _ in $(seq "$runs"); do
        "$cli" --equations "$file" >/dev/null
    done
    cli_ms=$(awk -v ns=$(($(now_ns) - start)) -v n="$runs" 'BEGIN { printf "%.2f", ns / n / 1e6 }')
    start=$(now_ns)
    plain=$("$reference" "$file" | head -n 1)
    reference_ms=$(awk -v ns=$(($(now_ns) - start)) 'BEGIN { printf "%.1f", ns / 1e6 }')
    if [ "$count" != "$plain" ]; then
        echo "$name: veltrum-cli counts $count, the reference $plain" >&2
        failed=1
    fi
    printf '%-18s %9s %12s %14s %9.0fx\n' "$name" "$count" "$cli_ms" "$reference_ms" \
        "$(echo "$reference_ms / $cli_ms" | bc -l)"
done
printf 'load average: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
exit $failed
