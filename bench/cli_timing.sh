# Timing of whole veltrum-cli processes, sourced by the scripts that compare them.
# Set root (the source tree), RUNS (runs per figure) and TIMEOUT (seconds a run may take)
# before use.

# read_cli_arguments [--against OLD_CLI] [CLI]: sets `against` (empty without it) and `cli`
# (by default the release preset's build under $root).
read_cli_arguments() {
    against=
    if [ "${1:-}" = --against ]; then
        against=$2
        shift 2
    fi
    cli=${1:-$root/build/release/cli/veltrum-cli}
}

# least_ms COMMAND...: the least wall time of RUNS runs in ms, ">TIMEOUT000" if one runs out.
least_ms() {
    local best= start end us
    for _ in $(seq "$RUNS"); do
        start=$(date +%s%N)
        if ! timeout "$TIMEOUT" "$@" >/dev/null 2>&1; then
            echo ">${TIMEOUT}000"
            return
        fi
        end=$(date +%s%N)
        us=$(((end - start) / 1000))
        if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best=$us; fi
    done
    awk -v us="$best" 'BEGIN { printf "%.1f", us / 1000 }'
}

# ratio A B: A / B, or "-" when A ran out of time
ratio() {
    case $1 in
    \>*) echo "-" ;;
    *) awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }' ;;
    esac
}
