#!/usr/bin/env bash
# The ordered listing beside the count, on puzzles whose top columns decide most digits while the
# search starts from the units: the first solution printed against `--count --limit 1`, each
# the least wall time of RUNS whole processes, and their ratio. The same beside an older build
# with --against OLD_CLI (which may take far longer: each of its runs stops after TIMEOUT s).
# Usage: bench/equation_order_bench.sh [--against OLD_CLI] [path/to/veltrum-cli]
# Without a path, the release preset's build/release/cli/veltrum-cli.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-5}
timeout=${TIMEOUT:-20}

# puzzle | options; every base below
puzzles=(
    "AB?CDECFBEGCHIJFIEEDG + 9 = A5CCDECFBEGCHIJFIEED?|--allow-leading-zero"
)
bases=(10 14 16 33)

RUNS=$runs TIMEOUT=$timeout
# shellcheck source=bench/cli_timing.sh
source "$root/bench/cli_timing.sh"
read_cli_arguments "$@"

printf '%-5s %12s %12s %7s' base "count ms" "first ms" ratio
[ -n "$against" ] && printf ' %14s %9s' "before: first" "before/now"
echo
failed=0
for entry in "${puzzles[@]}"; do
    IFS='|' read -r puzzle options <<<"$entry"
    echo "$puzzle $options"
    for base in "${bases[@]}"; do
        # shellcheck disable=SC2086 # options are words
        set -- $options --base "$base" -e "$puzzle"
        count=$(least_ms "$cli" "$@" --count --limit 1)
        first=$(least_ms "$cli" "$@" --limit 1)
        printf '%-5s %12s %12s %7s' "$base" "$count" "$first" "$(ratio "$first" "$count")"
        if [ -n "$against" ]; then
            old=$(least_ms "$against" "$@" --limit 1)
            printf ' %14s %9s' "$old" "$(ratio "$old" "$first")"
            # Where the older build finishes, it prints the same first solution.
            case $old in
            \>*) ;;
            *)
                if [ "$("$cli" "$@" --limit 1 | md5sum)" != "$("$against" "$@" --limit 1 |
                    md5sum)" ]; then
                    printf '  DIFFERENT output'
                    failed=1
                fi
                ;;
            esac
        fi
        echo
    done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$failed"
