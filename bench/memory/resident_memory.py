#!/usr/bin/env python3
"""The memory the assembled app holds as a person uses it: the settled map, a dense area shown and 30 s
after, the first stop card and fourteen of them.

Runs lumra_bench_memory twice, each walk in a process of its own (the app starts once per process): the
dense walk against the sample backend's dense centre (--density 1), the cards walk against its plain
city. Prints each walk's lines, then the figures side by side, each beside what it adds to the map it
started from, and the settled map beside its budget. A figure over its budget is reported, never failed
(a busy machine makes its figures its own): the script fails only when it cannot measure.

    bench/memory/resident_memory.py --bench build/figures/bench/memory/lumra_bench_memory
"""

import argparse
import re
import subprocess
import sys

# Offscreen, drawn by the software renderer, in the scenarios' harness (the start-up script measures the
# release app): what the app held when these figures were first taken, with some to spare. The settled
# map 66-68 MB; a dense centre's parking shown +57 MB (10 MB of it the executable's pages read again),
# 30 s later +46 MB, once the parser's buffers and documents (55 MB) have gone after 10 s of quiet;
# fourteen cards +17 MB, the first +22 MB (the card's QML, the executable's pages read again, the heap it
# grew, of which the quiet after the last gives 5 MB back).
SETTLED_BUDGET_MB = 90
DENSE_SHOWN_BUDGET_MB = 65
QUIET_BUDGET_MB = 50
CARDS_BUDGET_MB = 30

LINE = re.compile(r"^resident (.+?): ([0-9.]+) MB")


def walk(bench, name):
    done = subprocess.run([bench, name], capture_output=True, text=True)
    sys.stdout.write(done.stdout)
    figures = {m.group(1): float(m.group(2)) for m in map(LINE.match, done.stdout.splitlines()) if m}
    if done.returncode != 0 or len(figures) < 3:
        sys.stderr.write(done.stderr[-4000:])
        sys.exit(f"resident_memory: the {name} walk measured nothing (status {done.returncode})")
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", required=True)
    args = parser.parse_args()
    dense = walk(args.bench, "dense")
    cards = walk(args.bench, "cards")
    settled = cards["settled"]
    shown = dense["while the dense area is shown"] - dense["settled"]
    quiet = dense["after 30 s of quiet"] - dense["settled"]
    added = cards["after fourteen cards"] - settled
    print(f"resident memory settled: {settled:.1f} MB (budget {SETTLED_BUDGET_MB} MB, ratio "
          f"{settled / SETTLED_BUDGET_MB:.2f}); the dense centre's settled map {dense['settled']:.1f} MB")
    print(f"resident memory while the dense area is shown: {dense['while the dense area is shown']:.1f} MB, "
          f"{shown:+.1f} MB (budget {DENSE_SHOWN_BUDGET_MB} MB, ratio {max(shown, 0) / DENSE_SHOWN_BUDGET_MB:.2f}); "
          f"after 30 s of quiet: {dense['after 30 s of quiet']:.1f} MB, {quiet:+.1f} MB (budget "
          f"{QUIET_BUDGET_MB} MB, ratio {max(quiet, 0) / QUIET_BUDGET_MB:.2f})")
    print(f"resident memory after the first card: {cards['after the first card']:.1f} MB, "
          f"{cards['after the first card'] - settled:+.1f} MB; after fourteen cards: "
          f"{cards['after fourteen cards']:.1f} MB, {added:+.1f} MB (budget {CARDS_BUDGET_MB} MB, ratio "
          f"{max(added, 0) / CARDS_BUDGET_MB:.2f}), the thirteen after the first "
          f"{cards['after fourteen cards'] - cards['after the first card']:+.1f} MB")


if __name__ == "__main__":
    main()
