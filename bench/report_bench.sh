#!/usr/bin/env bash
# Times veltrum-cli, release build:
#  1. the report of ABCDEFGHIJ / 0 / ABCDEFGHIJ (3,265,920 solutions, about 240 MB) written to
#     /dev/null, with the peak resident memory (targets: under 1.0 s, under 64 MB);
#  2. the same report side by side with the Gecode peer printing the same solutions, with
#     `cat` of the report's bytes and with the same report in UTF-8 (--encoding utf-8), all to
#     /dev/null, interleaved (targets: at least 7 times faster than the peer, within 5 times of
#     cat, the UTF-8 report within 1.5 times of the code page 932 one);
#  3. the whole process load -> solve -> report of SEND MORE MONEY (target: under 10 ms).
# VELTRUM_CLI=path uses a built binary instead of building one in build/report-bench.
# GECODE_PEER=path uses a built peer instead of building ../shared/peers/gecode_alpha.cpp
# (needs libgecode-dev); the side-by-side part is left out when neither is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ -n "${VELTRUM_CLI:-}" ]; then
    cli=$VELTRUM_CLI
else
    build=$root/build/report-bench
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DVELTRUM_BUILD_UI=OFF -DVELTRUM_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" --target veltrum-cli -j 2 >/dev/null
    cli=$build/cli/veltrum-cli
fi

if [ ! -x /usr/bin/time ]; then
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends time >/dev/null
    else
        echo "report_bench.sh needs /usr/bin/time: apt-get install time" >&2
        exit 1
    fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'ABCDEFGHIJ\r\n0\r\nABCDEFGHIJ\r\n' >"$work/ten.txt"
runs=${RUNS:-5}

echo "== report of ABCDEFGHIJ / 0 / ABCDEFGHIJ to /dev/null ($runs runs)"
bytes=$("$cli" "$work/ten.txt" | wc -c)
echo "report size: $bytes bytes"
for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$cli" "$work/ten.txt" >/dev/null
    cat "$work/time" >>"$work/times"
done
sort -n "$work/times" | awk '
    NR == 1 { best = $1 } { seconds[NR] = $1; if ($2 > rss) rss = $2 }
    END {
        median = seconds[int((NR + 1) / 2)]
        printf "elapsed: best %.2f s, median %.2f s (target < 1.0 s)\n", best, median
        printf "peak resident memory: %.1f MB (target < 64 MB)\n", rss / 1024
    }'

echo
echo "== side by side: veltrum-cli, the Gecode peer, cat of the report, the UTF-8 report ($runs rounds, interleaved)"
peer=${GECODE_PEER:-}
peerSource=$root/../shared/peers/gecode_alpha.cpp
if [ -z "$peer" ] && [ -f "$peerSource" ]; then
    peer=$work/gecode_alpha
    g++ -O2 -std=c++17 -o "$peer" "$peerSource" \
        -lgecodesearch -lgecodeint -lgecodekernel -lgecodesupport 2>"$work/peer-build" || {
        echo "(the peer did not build; is libgecode-dev installed?)"
        peer=
    }
fi
printf 'ABCDEFGHIJ\n0\nABCDEFGHIJ\n' >"$work/ten-peer.txt"
"$cli" "$work/ten.txt" >"$work/ten-report.txt"
if [ -n "$peer" ]; then
    echo "peer solutions: $("$peer" "$work/ten-peer.txt" | head -n 1)"
fi
echo "load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
# Each line of $work/side: name, elapsed seconds, user + system seconds.
timed() {
    local name=$1
    shift
    /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null
    awk -v name="$name" '{ print name, $1, $2 + $3 }' "$work/time" >>"$work/side"
}
for _ in $(seq "$runs"); do
    timed veltrum "$cli" "$work/ten.txt"
    timed cat cat "$work/ten-report.txt"
    timed utf-8 "$cli" --encoding utf-8 "$work/ten.txt"
    if [ -n "$peer" ]; then
        timed gecode "$peer" "$work/ten-peer.txt"
    fi
done
echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
awk '
    !($1 in wall) || $2 < wall[$1] { wall[$1] = $2 }
    !($1 in cpu) || $3 < cpu[$1] { cpu[$1] = $3 }
    END {
        printf "least elapsed / least CPU (user + system), seconds:\n"
        for (name in wall) printf "  %-8s %7.3f / %7.3f\n", name, wall[name], cpu[name]
        if ("gecode" in wall)
            printf "Gecode peer / veltrum-cli: %.1fx elapsed, %.1fx CPU (target >= 7)\n",
                wall["gecode"] / wall["veltrum"], cpu["gecode"] / cpu["veltrum"]
        printf "veltrum-cli / cat: %.1fx elapsed", wall["veltrum"] / wall["cat"]
        if (cpu["cat"] > 0) printf ", %.1fx CPU", cpu["veltrum"] / cpu["cat"]
        printf " (target <= 5)\n"
        printf "UTF-8 report / code page 932 report: %.1fx elapsed, %.1fx CPU (target <= 1.5)\n",
            wall["utf-8"] / wall["veltrum"], cpu["utf-8"] / cpu["veltrum"]
    }' "$work/side"

echo
echo "== SEND MORE MONEY, whole process (target < 10 ms)"
problem=$root/examples/send-more-money.txt
if command -v hyperfine >/dev/null; then
    hyperfine --shell=none --warmup 20 --runs 300 "$cli $problem"
else
    count=300
    start=$(date +%s%N)
    for _ in $(seq "$count"); do
        "$cli" "$problem" >/dev/null
    done
    end=$(date +%s%N)
    awk -v ns=$((end - start)) -v n="$count" \
        'BEGIN { printf "mean of %d runs: %.2f ms (loop in bash; hyperfine not installed)\n", n, ns / n / 1e6 }'
fi
