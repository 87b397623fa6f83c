#!/usr/bin/env bash
# The equation command line on the benchmark set.
#  1. Solves each puzzle and checks the number of solutions and the first one.
#  2. Times each whole process (mean of RUNS runs) beside the addition mode on SEND MORE
#     MONEY, the same process start and output, and gives the ratio.
#  3. The worst cases (ten free symbols, an equation every assignment solves): peak resident
#     memory with 3,628,800 solutions streamed to /dev/null beside the same puzzle stopped
#     after 10 solutions (the memory does not grow with the number of solutions), and the
#     least CPU time of ROUNDS runs beside cat passing the same output bytes.
#  4. With --against OLD_CLI: the output of both on every puzzle must be the same bytes, and
#     the worst cases are timed in both, alternately over ROUNDS rounds, least CPU time of each.
# Usage: bench/equation_cli_bench.sh [--check] [--against OLD_CLI] [path/to/veltrum-cli]
#   --check: step 1 only (the test suite runs it so).
# Without a path, a Release veltrum-cli is built in build/report-bench.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check_only=0
against=
while [ $# -gt 0 ]; do
    case $1 in
    --check) check_only=1 ;;
    --against)
        against=$2
        shift
        ;;
    *) break ;;
    esac
    shift
done

if [ -n "${1:-}" ]; then
    cli=$1
else
    build=$root/build/report-bench
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DVELTRUM_BUILD_UI=OFF -DVELTRUM_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" --target veltrum-cli -j 2 >/dev/null
    cli=$build/cli/veltrum-cli
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | options | lines of the puzzle, separated by '|' | solutions | the first solution
puzzles=(
    "SendMoreMoney||SEND + MORE = MONEY|1|9567 + 1085 = 10652"
    "Multiplication2x2||FO * R = TOE|FO * U = NF|TOE + NF0 = STSE|FO * UR = STSE|1|47 * 8 = 376 ; 47 * 2 = 94 ; 376 + 940 = 1316 ; 47 * 28 = 1316"
    "LongDivision||STSE / FO = UR|FO * U = NF|STS - NF = TO|FO * R = TOE|1|1316 / 47 = 28 ; 47 * 2 = 94 ; 131 - 94 = 37 ; 47 * 8 = 376"
    "ThreeByTwo||ABC * DE = FGHIJ|9|297 * 54 = 16038"
    "Subtraction||ＳＩＸＴＹ − ＴＥＮ − ＴＥＮ ＝ ＦＯＲＴＹ|1|31486 - 850 - 850 = 29786"
    "Layout3x3Hidden20||   ??7| * ?2?|------|  ????|  ?9?| ????|------| 1?????|114|147 ; × 727 ; 1029 ; 294 ; 1029 ; 106869"
    "TenFreeSymbolsWeakEquation|--allow-leading-zero|ABCDE + FGHIJ = FGHIJ + ABCDE|3628800|01234 + 56789 = 56789 + 01234"
    "TenFreeSymbolsWeakProduct|--allow-leading-zero|ABCDE * FGHIJ = FGHIJ * ABCDE|3628800|01234 * 56789 = 56789 * 01234"
    "TenFreeSymbolsWeakSum|--allow-leading-zero|A + B + C + D + E + F + G + H + I + J = 45|3628800|0 + 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 = 45"
)
# The worst cases: ten free symbols, an equation every assignment solves, leading zeros allowed.
weak_names=(TenFreeSymbolsWeakEquation TenFreeSymbolsWeakProduct TenFreeSymbolsWeakSum)
is_weak() { [[ " ${weak_names[*]} " == *" $1 "* ]]; }

# Splits an entry into name, options, the puzzle (one line each in $work/NAME.txt), the
# expected count and first solution.
unpack() {
    IFS='|' read -r -a fields <<<"$1"
    name=${fields[0]}
    options=${fields[1]}
    local last=$((${#fields[@]} - 1))
    expected_first=${fields[$last]}
    expected_count=${fields[$((last - 1))]}
    printf '%s\n' "${fields[@]:2:$((last - 3))}" >"$work/$name.txt"
}

failed=0
echo "== the benchmark set through veltrum-cli"
for entry in "${puzzles[@]}"; do
    unpack "$entry"
    # shellcheck disable=SC2086 # options are words
    count=$("$cli" $options --count --encoding utf-8 --equations "$work/$name.txt")
    # sed reads to the end: with head, the tool could meet a closed pipe (a busy machine
    # lets head exit first) and pipefail would end the script without a word.
    # shellcheck disable=SC2086
    first=$("$cli" $options --limit 1 --encoding utf-8 --equations "$work/$name.txt" | sed -n 1p)
    if [ "$count" = "$expected_count" ] && [ "$first" = "$expected_first" ]; then
        printf '%-28s ok: %s solution(s), first %s\n' "$name" "$count" "$first"
    else
        printf '%-28s FAILED: %s solution(s), first %s; expected %s, first %s\n' "$name" \
            "$count" "$first" "$expected_count" "$expected_first"
        failed=1
    fi
done
if [ "$failed" -ne 0 ] || [ "$check_only" -eq 1 ]; then
    exit "$failed"
fi

runs=${RUNS:-50}
mean_ms() { # mean_ms COMMAND...: mean wall time of RUNS runs, output to /dev/null
    local start end
    start=$(date +%s%N)
    for _ in $(seq "$runs"); do
        "$@" >/dev/null
    done
    end=$(date +%s%N)
    awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf "%.3f", ns / n / 1e6 }'
}

echo
echo "== whole process, mean of $runs runs, beside the addition mode on SEND MORE MONEY"
baseline=$(mean_ms "$cli" "$root/examples/send-more-money.txt")
printf '%-28s %9s ms\n' "addition SEND MORE MONEY" "$baseline"
for entry in "${puzzles[@]}"; do
    unpack "$entry"
    is_weak "$name" && continue
    # shellcheck disable=SC2086
    ms=$(mean_ms "$cli" $options --encoding utf-8 --equations "$work/$name.txt")
    printf '%-28s %9s ms  %6.2fx\n' "$name" "$ms" "$(echo "$ms / $baseline" | bc -l)"
done

if [ ! -x /usr/bin/time ]; then
    echo "memory: needs /usr/bin/time (apt-get install time)" >&2
    exit 0
fi
measure() { # measure LABEL COMMAND...: elapsed and CPU seconds, peak resident memory
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "${@:2}" >/dev/null
    read -r seconds user system kb <"$work/time"
    printf '%-40s %6.2f s (CPU %5.2f s)  peak %6.1f MB\n' "$1" "$seconds" \
        "$(echo "$user + $system" | bc -l)" "$(echo "$kb / 1024" | bc -l)"
    peak_kb=$kb
}
# Timed runs on one processor: other work on the machine then costs them less.
pin=()
if command -v taskset >/dev/null; then
    pin=(taskset -c 0)
fi
cpu_seconds() { # cpu_seconds COMMAND...: user + system seconds, output to /dev/null
    /usr/bin/time -f '%U %S' -o "$work/time" "${pin[@]}" "$@" >/dev/null
    read -r user system <"$work/time"
    echo "$user + $system" | bc -l
}
least() { # least A B: the smaller
    if [ "$(echo "$1 < $2" | bc -l)" -eq 1 ]; then echo "$1"; else echo "$2"; fi
}
rounds=${ROUNDS:-5}
for entry in "${puzzles[@]}"; do
    unpack "$entry"
    is_weak "$name" || continue
    echo
    echo "== the worst case $name: $(cat "$work/$name.txt"), leading zeros allowed"
    measure "all 3,628,800 solutions to /dev/null" \
        "$cli" --allow-leading-zero --equations "$work/$name.txt"
    all_kb=$peak_kb
    measure "the first 10 solutions" \
        "$cli" --allow-leading-zero --limit 10 --equations "$work/$name.txt"
    ten_kb=$peak_kb
    measure "--count (3,628,800)" "$cli" --allow-leading-zero --count --equations "$work/$name.txt"
    printf 'peak memory, all solutions / first 10: %.2f\n' "$(echo "$all_kb / $ten_kb" | bc -l)"
    # The floor for printing: cat passing the same bytes from the page cache to /dev/null.
    "$cli" --allow-leading-zero --equations "$work/$name.txt" >"$work/$name.out"
    cat_best=999999
    cli_best=999999
    for _ in $(seq "$rounds"); do
        cat_best=$(least "$cat_best" "$(cpu_seconds cat "$work/$name.out")")
        cli_best=$(least "$cli_best" "$(cpu_seconds "$cli" --allow-leading-zero \
            --equations "$work/$name.txt")")
    done
    printf 'printed, least CPU of %s rounds: %.2f s; cat of the same %s bytes %.2f s\n' \
        "$rounds" "$cli_best" "$(stat -c %s "$work/$name.out")" "$cat_best"
    rm -f "$work/$name.out"
done
echo
measure "SEND + MORE = MONEY" "$cli" -e 'SEND + MORE = MONEY'

if [ -z "$against" ]; then
    exit 0
fi
echo
echo "== beside $against"
for entry in "${puzzles[@]}"; do
    unpack "$entry"
    # shellcheck disable=SC2086
    new_sum=$("$cli" $options --encoding utf-8 --equations "$work/$name.txt" | md5sum)
    # shellcheck disable=SC2086
    old_sum=$("$against" $options --encoding utf-8 --equations "$work/$name.txt" | md5sum)
    if [ "$new_sum" = "$old_sum" ]; then
        printf '%-28s same output (md5 %s)\n' "$name" "${new_sum:0:12}"
    else
        printf '%-28s DIFFERENT output\n' "$name"
        failed=1
    fi
done
for entry in "${puzzles[@]}"; do
    unpack "$entry"
    is_weak "$name" || continue
    for mode in "" --count; do
        old_best=999999
        new_best=999999
        for _ in $(seq "$rounds"); do
            # shellcheck disable=SC2086
            old_best=$(least "$old_best" "$(cpu_seconds "$against" --allow-leading-zero $mode \
                --equations "$work/$name.txt")")
            # shellcheck disable=SC2086
            new_best=$(least "$new_best" "$(cpu_seconds "$cli" --allow-leading-zero $mode \
                --equations "$work/$name.txt")")
        done
        printf '%-26s %-8s least CPU of %s rounds: before %.2f s, after %.2f s, after/before %.2f\n' \
            "$name" "${mode:-printed}" "$rounds" "$old_best" "$new_best" \
            "$(echo "$new_best / $old_best" | bc -l)"
    done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$failed"
