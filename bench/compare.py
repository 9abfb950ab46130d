#!/usr/bin/env python3
"""A/B comparison of two builds of the plug-in with one benchmark binary.

Usage: bench/compare.py BEFORE.so AFTER.so [--rounds N] [--programs REGEX] [--block N]
       (e.g. copy build/native/plugin/"Pellion Corvane.so" to /tmp/before.so, change and rebuild,
        then bench/compare.py /tmp/before.so build/native/plugin/"Pellion Corvane.so")
The two modules run in alternation (rounds of three short repetitions each), so that
load from other work on the machine falls on both alike. Per program it prints the
median and the best CPU-time real-time factor of each and their ratios, after / before.
"""
import argparse
import json
import os
import statistics
import subprocess
import tempfile

from summarise import factor, parse

BENCH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "native", "bench", "corvane-bench")


def run(module, programs, block, out):
    subprocess.run([BENCH, f"--benchmark_filter=BM_Throughput/program:({programs})/block:{block}/rate:44100/",
                    "--benchmark_repetitions=3", "--benchmark_min_time=0.2",
                    f"--benchmark_out={out}", "--benchmark_out_format=json"],
                   env=dict(os.environ, CORVANE_BENCH_PLUGIN=module), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    factors = {}
    for r in json.load(open(out))["benchmarks"]:
        if r.get("run_type") == "iteration":
            program = parse(r["run_name"])["program"]
            factors.setdefault(program, []).append(factor(r, block, 44100, "cpu_time"))
    return factors


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--programs", default="[0-9]+")
    parser.add_argument("--block", type=int, default=512)
    a = parser.parse_args()
    runs = {"before": {}, "after": {}}
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "run.json")
        for _ in range(a.rounds):
            for side, module in (("before", a.before), ("after", a.after)):
                for program, factors in run(os.path.abspath(module), a.programs, a.block, out).items():
                    runs[side].setdefault(program, []).extend(factors)
    print("| program | before (median) | after (median) | after / before | best before | best after | after / before |")
    print("|---|---|---|---|---|---|---|")
    for p in sorted(runs["before"]):
        b, f = runs["before"][p], runs["after"][p]
        mb, mf = statistics.median(b), statistics.median(f)
        print(f"| {p} | {mb:.0f} | {mf:.0f} | {mf / mb:.3f} | {max(b):.0f} | {max(f):.0f} | {max(f) / max(b):.3f} |")


if __name__ == "__main__":
    main()
