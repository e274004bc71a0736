#!/usr/bin/env python3
"""The frame after a parking answer in a dense centre beside the same frame in a centre a tenth as dense.

Runs lumra_bench_dense_city alternately at --density=0.125 (500 car parks and stretches in the first
view's answer) and --density=1.17 (about 5,000; the pans' answers hold fewer), each in a process of its own (the app starts once per process), and
reads from each run the time from the parking answer's arrival to the first frame drawn after its
features are in the map's sources: for the first answer, and the median of the answers after it. Prints
each run, then the medians of the runs and how much later the dense city's frame comes, beside the goal.
A figure over its goal is reported, never failed (a busy machine makes its figures its own): the script
fails only when it cannot measure.

    bench/dense/frame_after_answer.py --bench build/figures/bench/dense/lumra_bench_dense_city [--runs 3]

With --screen-reader (run under bench/dense/on-real-window) the app draws on a real window, on the
accessibility bus, with a client that follows it there as a screen reader does (screen_reader.py).
"""

import argparse
import os
import re
import statistics
import subprocess
import sys

# How much later the frame after a 5,000-feature answer may come than the one after a 500-feature answer.
LATER_GOAL_MS = 100
SPARSE, DENSE = "0.125", "1.17"

LINE = re.compile(
    r"frame after a parking answer at density (\S+): the first ([0-9.]+) ms after its arrival "
    r"\((\d+) features\), the ones after it ([0-9.]+) ms \(medians: (\d+) features\)")


READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "screen_reader.py")


def run(bench, density, screen_reader=False):
    if not screen_reader:
        done = subprocess.run([bench, f"--density={density}"], capture_output=True, text=True)
    else:
        app = subprocess.Popen([bench, f"--density={density}"], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
        reader = subprocess.Popen([READER, str(app.pid)], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  text=True)
        stdout, stderr = app.communicate()
        reader.terminate()
        _, heard = reader.communicate()
        print(f"density {density}: " + "; ".join(line for line in heard.splitlines() if line), flush=True)
        done = subprocess.CompletedProcess(app.args, app.returncode, stdout, stderr)
    match = LINE.search(done.stdout)
    if done.returncode != 0 or not match:
        sys.stdout.write(done.stdout)
        sys.stderr.write(done.stderr)
        sys.exit(f"frame_after_answer: the run at density {density} measured nothing (status {done.returncode})")
    first, features = float(match.group(2)), int(match.group(3))
    steady, steady_features = float(match.group(4)), int(match.group(5))
    print(f"density {density}: first answer ({features} features) {first:.1f} ms to its frame, "
          f"the ones after it ({steady_features} features) {steady:.1f} ms", flush=True)
    return (first, features), (steady, steady_features)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--screen-reader", action="store_true")
    args = parser.parse_args()
    if args.screen_reader and not os.environ.get("LUMRA_SCENARIO_REAL_WINDOW"):
        sys.exit("frame_after_answer: --screen-reader runs under bench/dense/on-real-window")
    runs = {SPARSE: [], DENSE: []}
    for _ in range(args.runs):
        for density in (SPARSE, DENSE):
            runs[density].append(run(args.bench, density, args.screen_reader))
    onto = ", on a real window with a screen reader on" if args.screen_reader else ""

    def median(density, index, field):
        return statistics.median(r[index][field] for r in runs[density])

    for index, which in ((0, "the first parking answer"), (1, "a parking answer after it")):
        sparse, dense = median(SPARSE, index, 0), median(DENSE, index, 0)
        later = dense - sparse
        print(f"frame after {which}{onto}: {median(DENSE, index, 1):.0f} features {dense:.1f} ms, "
              f"{median(SPARSE, index, 1):.0f} features {sparse:.1f} ms, {later:.1f} ms later "
              f"(goal under {LATER_GOAL_MS} ms, ratio {max(later, 0) / LATER_GOAL_MS:.2f}); "
              f"medians of {args.runs} runs")


if __name__ == "__main__":
    main()
