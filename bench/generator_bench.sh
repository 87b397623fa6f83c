#!/usr/bin/env bash
# Times `veltrum-cli generate` (release build) on English word lists:
#  1. every two-addend puzzle with exactly one solution (A + B = C) of lists of 500, 1,000 and
#     2,000 words, one process pinned to one core (target: under 60 s for 2,000 words);
#  2. the same 2,000-word run split in two shards (--shard 1/2 and 2/2) running at once, its
#     speed-up against the whole run timed in step 1, and that the shards together print
#     exactly the whole run's puzzles;
#  3. every puzzle of the whole 2,000-word run, written as a problem file (--problem-files)
#     and solved again by veltrum-cli, has exactly one solution.
#
# The lists are taken from wamerican's /usr/share/dict/american-english, always the same way:
# the lower-case ASCII words of two letters or more, sorted, then N of them evenly spaced over
# the alphabet. Every word of a list takes part (--length 1-31), not only the three characters
# or more that generate takes by default, so that the figures stay those of the same runs.
# VELTRUM_CLI=path uses a built binary instead of building one in build/generator-bench;
# SIZES="500 1000" changes the list sizes (the last one is sharded and checked).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dictionary=/usr/share/dict/american-english
sizes=(${SIZES:-500 1000 2000})

for tool in /usr/bin/time bc; do
    if ! command -v "$tool" >/dev/null; then
        echo "generator_bench.sh needs $tool (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done
if [ ! -r "$dictionary" ]; then
    echo "generator_bench.sh needs $dictionary: apt-get install wamerican" >&2
    exit 1
fi
if [ -n "${VELTRUM_CLI:-}" ]; then
    cli=$VELTRUM_CLI
else
    build=$root/build/generator-bench
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DVELTRUM_BUILD_UI=OFF -DVELTRUM_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" --target veltrum-cli -j 2 >/dev/null
    cli=$build/cli/veltrum-cli
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

grep -x '[a-z][a-z]\+' "$dictionary" | sort -u >"$work/all-words"
total=$(wc -l <"$work/all-words")

# N words evenly spaced over the sorted list.
pick_words() {
    awk -v n="$1" -v total="$total" \
        'BEGIN { next_pick = 0; taken = 0 }
         NR - 1 == next_pick && taken < n { print; ++taken; next_pick = int(taken * total / n) }' \
        "$work/all-words"
}

# Runs a command, its standard output to a file; prints the wall-clock seconds and the
# processor seconds (user + system: on a busy machine the fairer figure for one core).
timed() {
    local output=$1
    shift
    /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" >"$output"
    awk '{ printf "%.2f %.2f\n", $1, $2 + $3 }' "$work/time"
}

every_word=(--length 1-31)
one_core=()
if command -v taskset >/dev/null; then
    one_core=(taskset -c 0)
fi

echo "== every unique A + B = C of an English list, one process on one core"
printf '%8s %10s %12s %12s %12s\n' words puzzles "wall s" "processor s" puzzles/s
for n in "${sizes[@]}"; do
    pick_words "$n" >"$work/words-$n"
    read -r seconds processor < <(timed "$work/whole-$n" "${one_core[@]}" "$cli" generate \
        --words "$work/words-$n" --addends 2 "${every_word[@]}")
    found=$(wc -l <"$work/whole-$n")
    printf '%8d %10d %12.2f %12.2f %12.0f\n' "$n" "$found" "$seconds" "$processor" \
        "$(echo "$found / $processor" | bc -l)"
    whole_seconds=$seconds
done

n=${sizes[-1]}
echo
echo "== $n words in two shards running at once, against the whole run above"
start=$(date +%s.%N)
"$cli" generate --words "$work/words-$n" --addends 2 "${every_word[@]}" --shard 1/2 \
    >"$work/shard-1" &
first=$!
"$cli" generate --words "$work/words-$n" --addends 2 "${every_word[@]}" --shard 2/2 \
    >"$work/shard-2" &
second=$!
wait "$first"
wait "$second"
end=$(date +%s.%N)
shard_seconds=$(echo "$end - $start" | bc -l)
printf 'whole run %.2f s, two shards %.2f s (wall): speed-up %.2fx (%d cores, load %s)\n' \
    "$whole_seconds" "$shard_seconds" "$(echo "$whole_seconds / $shard_seconds" | bc -l)" \
    "$(nproc)" "$(cut -d' ' -f1 /proc/loadavg)"
if cmp -s <(sort "$work/shard-1" "$work/shard-2") <(sort "$work/whole-$n"); then
    echo "the shards print exactly the puzzles of the whole run: $(wc -l <"$work/shard-1") + $(
        wc -l <"$work/shard-2") = $(wc -l <"$work/whole-$n")"
else
    echo "FAILED: the two shards do not print the puzzles of the whole run" >&2
    exit 1
fi

echo
echo "== every puzzle of the $n-word run solved again from its problem file"
mkdir "$work/problems"
"$cli" generate --words "$work/words-$n" --addends 2 "${every_word[@]}" --problem-files "$work/problems" \
    >"$work/again"
if ! cmp -s "$work/again" "$work/whole-$n"; then
    echo "FAILED: the run with --problem-files printed other puzzles" >&2
    exit 1
fi
files=$(find "$work/problems" -type f | wc -l)
if [ "$files" -ne "$(wc -l <"$work/whole-$n")" ]; then
    echo "FAILED: $files problem files for $(wc -l <"$work/whole-$n") puzzles" >&2
    exit 1
fi
# The report's status line for exactly one solution, in code page 932 as the report is.
unique=$(printf '\x88\xea\x88\xd3\x89\xf0\x82\xc5\x82\xb7\x81\x42') # 一意解です。
export cli unique
find "$work/problems" -type f -print0 |
    xargs -0 -n 100 -P "$(nproc)" sh -c \
        'for f; do "$cli" "$f" | grep -qF -- "$unique" || echo "$f"; done' sh >"$work/not-unique"
if [ -s "$work/not-unique" ]; then
    echo "FAILED: $(wc -l <"$work/not-unique") puzzles do not have exactly one solution:" >&2
    head -5 "$work/not-unique" | xargs cat >&2
    exit 1
fi
echo "all $files puzzles have exactly one solution"
