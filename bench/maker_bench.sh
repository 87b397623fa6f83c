#!/usr/bin/env bash
# Times the maker of hidden-digit puzzles as a whole veltrum-cli process on one core, and sets
# its improvement against the single greedy pass on the same computations.
#
#   bench/maker_bench.sh [VELTRUM_CLI] [SEEDS]
#
# For each target, SEEDS runs (default 20) of `veltrum-cli make --max 1`, one seed each, pinned
# to one core with taskset; the median and the slowest are printed. Then, for the same seeds,
# the digits given after one greedy pass (--budget 0) and after improving (--budget 2s), as
# means and their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/release/cli/veltrum-cli}
seeds=${2:-20}
core=${CORE:-1}

# median_and_max TIMES...: "median max" of the numbers.
median_and_max() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.3f %.3f", m, v[NR] }'
}

# target NAME ARGS...: times one puzzle made per seed.
target() {
    local name=$1
    shift
    local times=() found=0
    for seed in $(seq "$seeds"); do
        local start end
        start=$(date +%s.%N)
        if taskset -c "$core" "$cli" make --max 1 --seed "$seed" "$@" >/dev/null 2>&1; then
            found=$((found + 1))
        fi
        end=$(date +%s.%N)
        times+=("$(echo "$end - $start" | bc)")
    done
    read -r median slowest <<<"$(median_and_max "${times[@]}")"
    printf '%-58s found %2d/%d  median %7.3f s  slowest %7.3f s\n' "$name" "$found" "$seeds" \
        "$median" "$slowest"
}

echo "== one puzzle per seed, whole process, one core"
target "multiplication 3 x 3, at most 8 given" --kind multiplication \
    --multiplicand-digits 3 --multiplier-digits 3 --max-given 8 --budget 1s
target "division 3-digit divisor, 5-digit quotient, at most 6 given" --kind division \
    --divisor-digits 3 --quotient-digits 5 --max-given 6 --budget 2s
target "division 3 / 5 digits, only 7s shown, at most 7" --kind division \
    --divisor-digits 3 --quotient-digits 5 --only-digit 7 --max-given 7 --budget 2s

# given KIND-ARGS...: the mean digits given over the seeds, greedy and improved.
given() {
    local name=$1
    shift
    local greedy=0 improved=0
    for seed in $(seq "$seeds"); do
        local g i
        g=$(taskset -c "$core" "$cli" make --max 1 --seed "$seed" --json --budget 0 "$@" |
            sed -n 's/.*"given": \([0-9]*\).*/\1/p')
        i=$(taskset -c "$core" "$cli" make --max 1 --seed "$seed" --json --budget 2s "$@" |
            sed -n 's/.*"given": \([0-9]*\).*/\1/p')
        greedy=$((greedy + g))
        improved=$((improved + i))
    done
    printf '%-40s greedy %6.2f  improved %6.2f  improved/greedy %.3f\n' "$name" \
        "$(echo "$greedy / $seeds" | bc -l)" "$(echo "$improved / $seeds" | bc -l)" \
        "$(echo "$improved / $greedy" | bc -l)"
}

echo "== digits given: one greedy pass against 2 s of improvement, the same computations"
given "multiplication 3 x 3" --kind multiplication --multiplicand-digits 3 --multiplier-digits 3
given "division 3 / 5 digits" --kind division --divisor-digits 3 --quotient-digits 5
given "addition 4 addends of 4 digits" --kind addition --addends 4 --digits 4
