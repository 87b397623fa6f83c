#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 (AddressSanitizer + UndefinedBehaviorSanitizer)
# in build/fuzz and runs them one after the other, each until it has made RUNS executions or
# spent SECONDS seconds, whichever comes first.
#
#   scripts/fuzz.sh [--runs N] [--seconds S] [--jobs J] [--build-only] [target ...]
#
# --jobs J fuzzes a target in J processes at once over one corpus folder, each making
# RUNS / J executions, so that RUNS counts them all; each one's statistics go to
# build/fuzz/logs/<target>-<k>.log.
#
# Targets are named after their seed corpus folder under fuzz/corpus (puzzlereader,
# problemfile, wholepath, cp932utf8, equationparser, wordlist); with none given, all of them
# run. The committed seeds are read, never written: new inputs go to
# build/fuzz/corpus/<target>, and a crashing input to build/fuzz/artifacts/. A finding ends
# the script with libFuzzer's non-zero status.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10000000
seconds=1800
jobs=1
build_only=0
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --build-only) build_only=1; shift ;;
    -h | --help) sed -n '2,17p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
    esac
done

build=build/fuzz
nice -n 10 cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELTRUM_BUILD_FUZZ=ON -DVELTRUM_BUILD_UI=OFF -DVELTRUM_BUILD_BENCH=OFF -DBUILD_TESTING=OFF
nice -n 10 cmake --build "$build" -j 2
[ "$build_only" = 1 ] && exit 0

if [ ${#targets[@]} -eq 0 ]; then
    for dir in fuzz/corpus/*/; do
        targets+=("$(basename "$dir")")
    done
fi

mkdir -p "$build/artifacts" "$build/logs"

# One fuzzing process over the target's corpus folder, making $1 executions.
fuzz_target() {
    # -timeout: one input taking longer is a finding; -rss_limit_mb bounds memory per run.
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        nice -n 10 "$binary" "$work" "fuzz/corpus/$target" \
        -runs="$1" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=4096 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-"
}

for target in "${targets[@]}"; do
    binary="$build/fuzz/fuzz_$target"
    if [ ! -x "$binary" ]; then
        echo "no fuzz target $target ($binary)" >&2
        exit 2
    fi
    work="$build/corpus/$target"
    mkdir -p "$work"
    echo "== $target: up to $runs runs or $seconds s, in $jobs process(es)"
    if [ "$jobs" -le 1 ]; then
        fuzz_target "$runs"
        continue
    fi
    # The processes share the corpus folder, so each takes up what the others find.
    pids=()
    for ((k = 1; k <= jobs; k++)); do
        fuzz_target $((runs / jobs)) >"$build/logs/$target-$k.log" 2>&1 &
        pids+=($!)
    done
    status=0
    for pid in "${pids[@]}"; do
        wait "$pid" || status=$?
    done
    tail -n 7 "$build/logs/$target"-*.log
    [ "$status" = 0 ] || exit "$status"
done
