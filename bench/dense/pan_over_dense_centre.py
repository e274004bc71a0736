#!/usr/bin/env python3
"""Frames while a finger pans and a wheel zooms the map over a dense centre with parking on, at about
5,000 car parks and stretches beside the same at 500.

Runs lumra_bench_dense_pan alternately at --density=0.125 (500 features) and --density=1.17 (about
5,000), each in a process of its own (the app starts once per process), and reads from each run the
95th percentile of the time from a move to its frame. Prints each run, then the medians of the runs
beside the 16 ms goal, and how much the dense centre's figure grows over the sparse one's beside its
goal of under 3 times. A figure over its goal is reported, never failed (a busy machine makes its
figures its own): the script fails only when it cannot measure.

    bench/dense/pan_over_dense_centre.py --bench build/figures/bench/dense/lumra_bench_dense_pan [--runs 2]
"""

import argparse
import re
import statistics
import subprocess
import sys

P95_GOAL_MS = 16
GROWTH_GOAL = 3
SPARSE, DENSE = "0.125", "1.17"

LINE = re.compile(
    r"frames panning and zooming over a dense centre at density (\S+): (\d+) features, median ([0-9.]+) ms, "
    r"95th percentile ([0-9.]+) ms")


def run(bench, density):
    done = subprocess.run([bench, f"--density={density}"], capture_output=True, text=True)
    match = LINE.search(done.stdout)
    if done.returncode != 0 or not match:
        sys.stdout.write(done.stdout)
        sys.stderr.write(done.stderr)
        sys.exit(f"pan_over_dense_centre: the run at density {density} measured nothing "
                 f"(status {done.returncode})")
    features, median, p95 = int(match.group(2)), float(match.group(3)), float(match.group(4))
    print(f"density {density}: {features} features, median {median:.1f} ms, 95th percentile {p95:.1f} ms",
          flush=True)
    return features, median, p95


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", required=True)
    parser.add_argument("--runs", type=int, default=2)
    args = parser.parse_args()
    runs = {SPARSE: [], DENSE: []}
    for _ in range(args.runs):
        for density in (SPARSE, DENSE):
            runs[density].append(run(args.bench, density))

    def median(density, field):
        return statistics.median(r[field] for r in runs[density])

    sparse, dense = median(SPARSE, 2), median(DENSE, 2)
    growth = dense / sparse if sparse > 0 else 0
    print(f"frames panning and zooming over a dense centre: {median(DENSE, 0):.0f} features 95th percentile "
          f"{dense:.1f} ms (goal {P95_GOAL_MS} ms, ratio {dense / P95_GOAL_MS:.2f}), {median(SPARSE, 0):.0f} "
          f"features {sparse:.1f} ms (goal {P95_GOAL_MS} ms, ratio {sparse / P95_GOAL_MS:.2f}); "
          f"growth {growth:.2f} times (goal under {GROWTH_GOAL}, ratio {growth / GROWTH_GOAL:.2f}); "
          f"medians of {args.runs} runs")


if __name__ == "__main__":
    main()
