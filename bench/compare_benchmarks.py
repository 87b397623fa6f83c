#!/usr/bin/env python3
"""Runs two builds of a Google Benchmark binary side by side and prints a table of ratios.

    bench/compare_benchmarks.py BASE_BINARY NEW_BINARY [--rounds N] [--filter REGEX]

The two binaries run alternately (base, new, base, new ...) so that a change in the machine's
load falls on both alike; each benchmark's figure is the least CPU time over the rounds. A ratio
above 1 means the new binary is slower. Benchmarks that only one binary has are listed with the
other column empty. The load average is printed before and after, since it makes the figures
noisy.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile


def run(binary, bench_filter):
    # The figures go to a file: a binary with a console reporter of its own prints its table
    # on standard output whatever the format asked for.
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [binary, "--benchmark_out=" + out.name, "--benchmark_out_format=json"]
        if bench_filter:
            command.append("--benchmark_filter=" + bench_filter)
        subprocess.run(command, check=True, capture_output=True, text=True)
        output = out.read().decode()
    times = {}
    for bench in json.loads(output)["benchmarks"]:
        if bench.get("run_type", "iteration") != "iteration" or "error_occurred" in bench:
            continue
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[bench["time_unit"]]
        times[bench["name"]] = bench["cpu_time"] * scale
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("base")
    parser.add_argument("new")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--filter", default="")
    args = parser.parse_args()

    print("load average before: %.2f %.2f %.2f" % os.getloadavg())
    best = {"base": {}, "new": {}}
    order = []
    for round_number in range(args.rounds):
        for side in ("base", "new"):
            binary = args.base if side == "base" else args.new
            for name, seconds in run(binary, args.filter).items():
                if name not in order:
                    order.append(name)
                previous = best[side].get(name)
                best[side][name] = seconds if previous is None else min(previous, seconds)
        print("round %d of %d done" % (round_number + 1, args.rounds), file=sys.stderr)
    print("load average after: %.2f %.2f %.2f" % os.getloadavg())

    def shown(seconds):
        if seconds is None:
            return ""
        for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
            if seconds >= scale:
                return "%.3f %s" % (seconds / scale, unit)
        return "%.1f ns" % (seconds / 1e-9)

    header = "benchmark (least CPU time)"
    width = max([len(header)] + [len(name) for name in order])
    print("%-*s  %12s  %12s  %s" % (width, header, "base", "new", "new/base"))
    for name in order:
        base = best["base"].get(name)
        new = best["new"].get(name)
        ratio = "%.3f" % (new / base) if base and new else ""
        print("%-*s  %12s  %12s  %s" % (width, name, shown(base), shown(new), ratio))


if __name__ == "__main__":
    main()
