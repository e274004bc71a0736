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

Under bench/dense/on-real-window the app draws on a real window and each frame is also taken as it
reaches the X server, seen from outside the process (frames_on_x.py): those are then the figures set
beside the goal, the scene graph's own are printed beside them. With --screen-reader (only there) a
client follows the app on the accessibility bus as a screen reader does (screen_reader.py).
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
ARRIVED = re.compile(r"^answer (\d+) \((the first|after it), (\d+) features\): arrived at ([0-9.]+) ms$", re.M)
ON_X = re.compile(r"^answer (\d+): marked at (\d+), its frame on the X server at (\d+) ", re.M)

HERE = os.path.dirname(os.path.abspath(__file__))
READER = os.path.join(HERE, "screen_reader.py")
WATCHER = os.path.join(HERE, "frames_on_x.py")


def on_x_server(stdout, seen):
    """The time from each answer's arrival to its frame on the X server: the first answer's, and the
    median of the ones after it; None where an answer's frame was not seen there."""
    frames = {number: int(at) for number, _, at in ON_X.findall(seen)}
    first, after = None, []
    for number, which, _, arrived in ARRIVED.findall(stdout):
        if number not in frames:
            return None
        ms = frames[number] - float(arrived)
        if which == "the first":
            first = ms
        else:
            after.append(ms)
    if first is None or not after:
        return None
    return first, statistics.median(after)


def stop(process):
    process.terminate()
    try:
        return process.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        return process.communicate()


class NotMeasured(Exception):
    """A run that could not be measured for a reason a second run may not meet: a watcher outside the app
    that did not see it through, or an answer the app drew nothing for."""

    def __init__(self, why, stdout, stderr):
        super().__init__(why)
        self.stdout, self.stderr = stdout, stderr


# A run that could not be measured is made again, this many times in all, before the figure counts as not
# measurable; each miss is printed with its reason.
ATTEMPTS = 3


def measured_run(bench, density, on_x, screen_reader):
    for attempt in range(1, ATTEMPTS + 1):
        try:
            return run(bench, density, on_x, screen_reader)
        except NotMeasured as missed:
            print(f"frame_after_answer: at density {density}, attempt {attempt} of {ATTEMPTS}: {missed}",
                  flush=True)
            if attempt == ATTEMPTS:
                sys.stdout.write(missed.stdout)
                sys.stderr.write(missed.stderr)
                sys.exit(f"frame_after_answer: at density {density} no run could be measured: {missed}")


def run(bench, density, on_x, screen_reader):
    if not on_x:
        done = subprocess.run([bench, f"--density={density}"], capture_output=True, text=True)
        seen = ""
    else:
        app = subprocess.Popen([bench, f"--density={density}"], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
        watcher = subprocess.Popen([WATCHER, str(app.pid)], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   text=True)
        reader = subprocess.Popen([READER, str(app.pid)], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  text=True) if screen_reader else None
        stdout, stderr = app.communicate()
        # A reader that left before the app did measured nothing beside it.
        reader_left = reader is not None and reader.poll() is not None
        seen, watched = stop(watcher)
        said = [line for line in watched.splitlines() if line]
        if reader:
            heard = stop(reader)[1]
            said += [line for line in heard.splitlines() if line]
            if reader_left or f"screen_reader: following {app.pid}" not in heard:
                raise NotMeasured(f"the screen reader did not follow the app to its end ({'; '.join(said)})",
                                  stdout, stderr)
        print(f"density {density}: " + "; ".join(said), flush=True)
        done = subprocess.CompletedProcess(app.args, app.returncode, stdout, stderr)
    match = LINE.search(done.stdout)
    if not match and "the answers did not come" in done.stderr:
        # The app ran, but an answer it was sent drew nothing the watcher recognised within two minutes:
        # said, with the steps' folder, and the run is made again.
        raise NotMeasured("the app drew no answer it was waiting for (" + "; ".join(
            line for line in done.stderr.splitlines() if line.startswith("dense city:")) + ")",
                          done.stdout, done.stderr)
    if done.returncode != 0 or not match:
        sys.stdout.write(done.stdout)
        sys.stderr.write(done.stderr)
        sys.exit(f"frame_after_answer: the run at density {density} measured nothing (status {done.returncode})")
    first, features = float(match.group(2)), int(match.group(3))
    steady, steady_features = float(match.group(4)), int(match.group(5))
    print(f"density {density}: first answer ({features} features) {first:.1f} ms to its frame, "
          f"the ones after it ({steady_features} features) {steady:.1f} ms (scene graph)", flush=True)
    if on_x:
        x = on_x_server(done.stdout, seen)
        if x is None:
            raise NotMeasured(f"an answer's frame was not seen on the X server ({'; '.join(said)})",
                              done.stdout + seen, done.stderr)
        print(f"density {density}: on the X server, the first {x[0]:.1f} ms, the ones after it {x[1]:.1f} ms",
              flush=True)
        first, steady = x
    return (first, features), (steady, steady_features)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--screen-reader", action="store_true")
    args = parser.parse_args()
    on_x = bool(os.environ.get("LUMRA_SCENARIO_REAL_WINDOW"))
    if args.screen_reader and not on_x:
        sys.exit("frame_after_answer: --screen-reader runs under bench/dense/on-real-window")
    runs = {SPARSE: [], DENSE: []}
    for _ in range(args.runs):
        for density in (SPARSE, DENSE):
            runs[density].append(measured_run(args.bench, density, on_x, args.screen_reader))
    onto = ""
    if on_x:
        onto = ", on the X server" + (" with a screen reader on" if args.screen_reader else "")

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
