#!/usr/bin/env bash
# Checks that two builds of veltrum-cli print the same bytes:
#  1. the report of every puzzle of the collection (tests/data/cryptator-additions.txt, 20,158
#     puzzles): its count and every solution's digits;
#  2. `veltrum-cli generate` over 500 and 1,000 English words, picked as generator_bench.sh
#     picks them, and over the kana list with --max (the same puzzles in the same order);
#  3. the reports of the examples (examples/*.txt; the equation-*.txt through --equations).
# Usage: bench/compare_outputs.sh BASE_CLI NEW_CLI
#   KANA_MAX=N (default 2000) sets the --max of the kana run; JOBS=N (default: half the
#   cores) the processes run at once for the collection.
# Prints one line per check and exits 1 when any output differs.
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 BASE_CLI NEW_CLI" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
collection=$root/tests/data/cryptator-additions.txt
dictionary=/usr/share/dict/american-english
jobs=${JOBS:-$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1))}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Copies, so that a rebuild during the run changes nothing.
cp "$1" "$work/base-cli"
cp "$2" "$work/new-cli"
base=$work/base-cli
new=$work/new-cli
export LC_ALL=C
failed=0

# same NAME FILE_A FILE_B: one line saying whether the two outputs are the same bytes.
same() {
    if cmp -s "$2" "$3"; then
        printf 'same       %-44s %10d bytes, %8d lines\n' "$1" "$(wc -c <"$2")" "$(wc -l <"$2")"
    else
        printf 'DIFFERENT  %-44s %s\n' "$1" "$(cmp "$2" "$3" 2>&1 | head -n 1)"
        failed=1
    fi
}

# 1. The collection: each puzzle a problem file of one word a line, solved by both builds;
# the reports are gathered in the collection's order, each after a line naming its puzzle.
split -n "l/$jobs" -d -a 3 "$collection" "$work/part-"
solve_part() { # solve_part CLI PART OUTPUT
    local cli=$1 number=0 line
    while IFS= read -r line; do
        number=$((number + 1))
        printf '== %s\n' "$line"
        tr ' ' '\n' <<<"$line" | "$cli" - || printf 'exit status %d\n' "$?"
    done <"$2" >"$3"
}
for part in "$work"/part-*; do
    solve_part "$base" "$part" "$part.base" &
    solve_part "$new" "$part" "$part.new" &
    # Two processes a part, so half the parts at a time keep to the job count.
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n
    done
done
wait
cat "$work"/part-???.base >"$work/collection.base"
cat "$work"/part-???.new >"$work/collection.new"
same "collection reports ($(wc -l <"$collection") puzzles)" "$work/collection.base" \
    "$work/collection.new"

# 2. The generator, each build asked for every word of the list: --length 1-31, and words of
# marks alone kept by a build that leaves them out unasked (it names --mark-words in its help).
every_word() { # every_word CLI
    if "$1" generate --help | grep -q -- '--mark-words'; then
        echo --length 1-31 --mark-words keep
    else
        echo --length 1-31
    fi
}
read -r -a base_every <<<"$(every_word "$base")"
read -r -a new_every <<<"$(every_word "$new")"
# The English lists as generator_bench.sh makes them: the lower-case ASCII words of two letters
# or more, sorted, N of them evenly spaced over the alphabet.
if [ -r "$dictionary" ]; then
    grep -x '[a-z][a-z]\+' "$dictionary" | sort -u >"$work/all-words"
    total=$(wc -l <"$work/all-words")
    for n in 500 1000; do
        awk -v n="$n" -v total="$total" \
            'BEGIN { next_pick = 0; taken = 0 }
             NR - 1 == next_pick && taken < n { print; ++taken; next_pick = int(taken * total / n) }' \
            "$work/all-words" >"$work/words-$n"
        "$base" generate --words "$work/words-$n" --addends 2 "${base_every[@]}" \
            >"$work/generate-$n.base" &
        "$new" generate --words "$work/words-$n" --addends 2 "${new_every[@]}" \
            >"$work/generate-$n.new"
        wait
        same "generate, $n English words" "$work/generate-$n.base" "$work/generate-$n.new"
    done
else
    echo "skipped    generate over English words: $dictionary missing (apt-get install wamerican)"
fi
kana_max=${KANA_MAX:-2000}
if "$base" generate --list kana --max "$kana_max" "${base_every[@]}" >"$work/kana.base" \
    2>"$work/kana.err"; then
    "$new" generate --list kana --max "$kana_max" "${new_every[@]}" >"$work/kana.new"
    same "generate, kana list, --max $kana_max" "$work/kana.base" "$work/kana.new"
else
    echo "skipped    generate over the kana list: $(head -n 1 "$work/kana.err")"
fi

# 3. The examples. One that the base build refuses and the new one solves is a new kind of
# puzzle, not a changed output: it is listed as new.
for example in "$root"/examples/*.txt; do
    name=$(basename "$example")
    case $name in
    equation-*) run=(--equations "$example") ;;
    *) run=("$example") ;;
    esac
    status=()
    for build in base new; do
        cli=$base
        [ "$build" = new ] && cli=$new
        code=0
        "$cli" "${run[@]}" >"$work/$name.$build" 2>&1 || code=$?
        [ "$code" -eq 0 ] || echo "exit status $code" >>"$work/$name.$build"
        status+=("$code")
    done
    if [ "${status[0]}" -ne 0 ] && [ "${status[1]}" -eq 0 ]; then
        printf 'new        %-44s the base build refuses it (exit status %d)\n' "examples/$name" \
            "${status[0]}"
    else
        same "examples/$name" "$work/$name.base" "$work/$name.new"
    fi
done

exit "$failed"
