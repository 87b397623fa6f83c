#!/usr/bin/env bash
# Long multiplications as printed (bench/multiplications/): mostly hidden 16 x 10 and 20 x 10
# digit puzzles counted to two, a puzzle of letters counted whole, and many-solution puzzles
# listed to their first 500 in order. Each figure is the least wall time of RUNS whole
# processes; with --against OLD_CLI an older build runs beside it (each of its runs stops after
# TIMEOUT s), the ratio is old / new and the outputs must agree where both finish.
# Usage: bench/multiplication_cli_bench.sh [--against OLD_CLI] [path/to/veltrum-cli]
# Without a path, the release preset's build/release/cli/veltrum-cli.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${RUNS:-5}
TIMEOUT=${TIMEOUT:-60}
# shellcheck source=bench/cli_timing.sh
source "$root/bench/cli_timing.sh"
read_cli_arguments "$@"

# file | options
cases=(
    "16x10-hidden80-a|--count --limit 2"
    "16x10-hidden80-b|--count --limit 2"
    "16x10-hidden80-c|--count --limit 2"
    "20x10-hidden80-a|--count --limit 2"
    "20x10-hidden80-b|--count --limit 2"
    "3x4-letters|--base 36 --count"
    "5x3-hidden-symbols|--base 36 --allow-leading-zero --limit 500"
    "5x3-hidden|--base 36 --limit 500"
)

printf '%-20s %-42s %10s' puzzle options "now ms"
[ -n "$against" ] && printf ' %10s %9s' "before ms" "before/now"
echo
failed=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name options <<<"$entry"
    # shellcheck disable=SC2086 # options are words
    set -- --encoding utf-8 --equations "$root/bench/multiplications/$name.txt" $options
    now=$(least_ms "$cli" "$@")
    printf '%-20s %-42s %10s' "$name" "$options" "$now"
    if [ -n "$against" ]; then
        old=$(least_ms "$against" "$@")
        printf ' %10s %9s' "$old" "$(ratio "$old" "$now")"
        case $old in
        \>*) ;;
        *)
            if [ "$("$cli" "$@" 2>&1 | md5sum)" != "$("$against" "$@" 2>&1 | md5sum)" ]; then
                printf '  DIFFERENT output'
                failed=1
            fi
            ;;
        esac
    fi
    echo
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$failed"
