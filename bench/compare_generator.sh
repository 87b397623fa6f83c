#!/usr/bin/env bash
# Times `veltrum-cli generate` of two builds side by side: 500 and 1,000 English words (picked
# as generator_bench.sh picks them) and the kana list with --max, each run alternately base,
# new, base, new ... on one core, so that a change in the machine's load falls on both alike.
# Each figure is the least processor time (user + system) over the rounds; a ratio above 1
# means the new build is slower.
# Usage: bench/compare_generator.sh BASE_CLI NEW_CLI [ROUNDS]   (default 5 rounds)
#   KANA_MAX=N (default 200) sets the --max of the kana run. Each build is asked for every word
#   of the list, as it knows how (as compare_outputs.sh asks it).
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 BASE_CLI NEW_CLI [ROUNDS]" >&2
    exit 2
fi
rounds=${3:-5}
dictionary=/usr/share/dict/american-english
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
[ -r "$dictionary" ] || { echo "needs $dictionary: apt-get install wamerican" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1" "$work/base-cli"
cp "$2" "$work/new-cli"
export LC_ALL=C
one_core=()
if command -v taskset >/dev/null; then
    one_core=(taskset -c "${CORE:-0}")
fi

grep -x '[a-z][a-z]\+' "$dictionary" | sort -u >"$work/all-words"
total=$(wc -l <"$work/all-words")
for n in 500 1000; do
    awk -v n="$n" -v total="$total" \
        'BEGIN { next_pick = 0; taken = 0 }
         NR - 1 == next_pick && taken < n { print; ++taken; next_pick = int(taken * total / n) }' \
        "$work/all-words" >"$work/words-$n"
done

every_word() { # every_word CLI
    if "$1" generate --help | grep -q -- '--mark-words'; then
        echo --length 1-31 --mark-words keep
    else
        echo --length 1-31
    fi
}
every_base=$(every_word "$work/base-cli")
every_new=$(every_word "$work/new-cli")

names=("500 English words" "1,000 English words" "kana list, --max ${KANA_MAX:-200}")
arguments=("--words $work/words-500 --addends 2" "--words $work/words-1000 --addends 2"
    "--list kana --max ${KANA_MAX:-200}")
declare -A best
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 1; round <= rounds; ++round)); do
    for i in "${!names[@]}"; do
        for side in base new; do
            # shellcheck disable=SC2086 # the arguments are words on purpose
            extra=$every_base
            [ "$side" = new ] && extra=$every_new
            /usr/bin/time -f '%U %S' -o "$work/time" "${one_core[@]}" "$work/$side-cli" generate \
                ${arguments[$i]} $extra >/dev/null
            seconds=$(awk '{ printf "%.3f", $1 + $2 }' "$work/time")
            key="$side,$i"
            if [ -z "${best[$key]:-}" ] || (($(echo "$seconds < ${best[$key]}" | bc))); then
                best[$key]=$seconds
            fi
        done
    done
    echo "round $round of $rounds done" >&2
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-28s %12s %12s %10s\n' "generate (least CPU s)" base new new/base
for i in "${!names[@]}"; do
    base=${best[base,$i]}
    new=${best[new,$i]}
    printf '%-28s %12.3f %12.3f %10.3f\n' "${names[$i]}" "$base" "$new" \
        "$(echo "$new / $base" | bc -l)"
done
