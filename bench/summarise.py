#!/usr/bin/env python3
"""Turns corvane-bench's JSON output into the Markdown tables of RESULTS.md.

Usage: build/native/bench/corvane-bench --benchmark_out=bench.json --benchmark_out_format=json
       bench/summarise.py bench.json
With --benchmark_repetitions=N every figure is the median of the N runs.
Real-time factors are seconds of audio per second: "wall" from the elapsed time,
"cpu" from the process's CPU time (the two part when other work shares the core).
"""
import json
import re
import statistics
import sys


def parse(name):
    return {k: int(v) for k, v in re.findall(r"(\w+):(\d+)", name)}


def factor(run, block, rate, clock):
    return block / rate / (run[clock] * 1e-9)


def medians(path):
    """One record per benchmark; with --benchmark_repetitions, the median of every figure."""
    grouped = {}
    for r in json.load(open(path))["benchmarks"]:
        if r.get("run_type") == "iteration":
            grouped.setdefault(r["run_name"], []).append(r)
    runs = []
    for name, group in grouped.items():
        record = dict(group[0], name=name)
        for key, value in group[0].items():
            if isinstance(value, float):
                record[key] = statistics.median(g[key] for g in group)
        runs.append(record)
    return runs


def main(path):
    runs = medians(path)
    throughput, tail, worst = {}, {}, {}
    names = {}
    for r in runs:
        a = parse(r["name"])
        names[a["program"]] = r.get("label", "")
        if r["name"].startswith("BM_Throughput"):
            throughput[(a["program"], a["block"], a["rate"])] = r
        elif r["name"].startswith("BM_SilenceTail"):
            tail[a["program"]] = r
        elif r["name"].startswith("BM_WorstBlock"):
            worst[(a["program"], a["automated"])] = r

    def rt(run, block, rate, clock="cpu_time"):
        return factor(run, block, rate, clock) if run else None

    def cell(value, fmt):
        return "–" if value is None else format(value, fmt)

    def ratio(a, b):
        return a / b if a is not None and b is not None else None

    # A filtered run leaves cells out; they show as "–".
    print("| # | program | 64 | 512 | 4096 | time per frame, 64 / 512 | 96 kHz, 512 | silence tail | time per frame, tail / signal |")
    print("|---|---|---|---|---|---|---|---|---|")
    below = []
    for p in sorted(names):
        f = {b: rt(throughput.get((p, b, 44100)), b, 44100) for b in (64, 512, 4096)}
        hi = rt(throughput.get((p, 512, 96000)), 512, 96000)
        t = rt(tail.get(p), 512, 44100)
        if f[512] is not None and f[512] < 600:
            below.append(p)
        print(f"| {p} | {names[p]} | {cell(f[64], '.0f')} | {cell(f[512], '.0f')} | {cell(f[4096], '.0f')} "
              f"| {cell(ratio(f[512], f[64]), '.2f')} | {cell(hi, '.0f')} | {cell(t, '.0f')} "
              f"| {cell(ratio(f[512], t), '.2f')} |")
    print()
    print(f"Programs below 600x at block 512: {below or 'none'}")
    if worst:
        print_block_times(names, worst)
    wall = [factor(throughput[(p, 512, 44100)], 512, 44100, "real_time")
            for p in sorted(names) if (p, 512, 44100) in throughput]
    if wall:
        print()
        print(f"Wall-clock factors at block 512 range from {min(wall):.0f} to {max(wall):.0f}.")


def print_block_times(names, worst):
    """The BM_WorstBlock table (skipped when the run filtered those benchmarks out)."""
    print()
    print("| # | program | median us | p99.9 us | max us | max / median | CPU: median us | p99.9 us | max us "
          "| max / median | automated, CPU: max / median |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for p in sorted(names):
        s, m = worst[(p, 0)], worst[(p, 1)]
        print(f"| {p} | {names[p]} | {s['median_us']:.1f} | {s['p999_us']:.1f} | {s['max_us']:.0f} "
              f"| {s['max_over_median']:.1f} | {s['cpu_median_us']:.1f} | {s['cpu_p999_us']:.1f} "
              f"| {s['cpu_max_us']:.0f} | {s['cpu_max_over_median']:.1f} | {m['cpu_max_over_median']:.1f} |")


if __name__ == "__main__":
    main(sys.argv[1])
