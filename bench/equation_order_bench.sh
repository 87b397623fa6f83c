#!/usr/bin/env bash
# The ordered listing beside the count, on puzzles whose top columns decide most digits while the
# search starts from the units: the first solution printed against `--count --limit 1`, each
# the least wall time of RUNS whole processes, and their ratio. The same beside an older build
# with --against OLD_CLI (which may take far longer: each of its runs stops after TIMEOUT s).
# Usage: bench/equation_order_bench.sh [--against OLD_CLI] [path/to/veltrum-cli]
# Without a path, the release preset's build/release/cli/veltrum-cli.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
against=
if [ "${1:-}" = --against ]; then
    against=$2
    shift 2
fi
cli=${1:-$root/build/release/cli/veltrum-cli}
runs=${RUNS:-5}
timeout=${TIMEOUT:-20}

# puzzle | options; every base below
puzzles=(
    "AB?CDECFBEGCHIJFIEEDG + 9 = A5CCDECFBEGCHIJFIEED?|--allow-leading-zero"
)
bases=(10 14 16 33)

# least_ms COMMAND...: the least wall time of RUNS runs in ms, "> TIMEOUT s" if one runs out.
least_ms() {
    local best= start end ms
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        if ! timeout "$timeout" "$@" >/dev/null 2>&1; then
            echo ">${timeout}000"
            return
        fi
        end=$(date +%s%N)
        ms=$(((end - start) / 1000))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }'
}
ratio() { # ratio A B: A / B, or "-" when A ran out of time
    case $1 in
    \>*) echo "-" ;;
    *) awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }' ;;
    esac
}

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
