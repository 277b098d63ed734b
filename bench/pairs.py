#!/usr/bin/env python3
"""Runs two commands in turn (A B A B ...) and prints the median wall time, CPU time and peak
RSS of each, and the median of the pair-by-pair ratios A/B: on a shared machine only the
ratios of neighbouring runs hold.

With PAIRS_PRELOAD set to bench's libframe_probe.so, the commands run with it preloaded (the
commands only, not this script or a shell around it) and the figures at their first present
are printed too: the time from exec to it, the CPU of all threads and of the main one, page
faults and heap allocations.

usage: pairs.py RUNS 'COMMAND A' 'COMMAND B'
"""
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
import time

FIRST_PRESENT = {"first_at_ms": "1st ms", "cpu_ms": "1st cpu", "main_cpu_ms": "1st main",
                 "minor_faults": "1st minflt", "major_faults": "1st majflt", "allocs": "1st allocs"}


def run(command):
    env = dict(os.environ)
    preload = env.pop("PAIRS_PRELOAD", "")
    with tempfile.NamedTemporaryFile(prefix="pairs-first-") as first:
        if preload:
            env["LD_PRELOAD"] = preload
            env["FROSTING_PROBE_FIRST"] = first.name
        start = time.monotonic()  # CLOCK_MONOTONIC, the probe's clock
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 env=env)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"pairs.py: {shlex.join(command)} exited with "
                     f"{os.waitstatus_to_exitcode(status)}")
        figures = {"wall ms": wall * 1000, "cpu ms": (usage.ru_utime + usage.ru_stime) * 1000,
                   "peak MiB": usage.ru_maxrss / 1024}
        if preload:
            probed = dict(line.split() for line in open(first.name) if line.strip())
            if not probed:
                sys.exit(f"pairs.py: {shlex.join(command)} presented no frame")
            for key, name in FIRST_PRESENT.items():
                value = float(probed[key])
                figures[name] = value - start * 1000 if key == "first_at_ms" else value
    return figures


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    runs = int(sys.argv[1])
    a, b = shlex.split(sys.argv[2]), shlex.split(sys.argv[3])
    run(a), run(b)  # warm the page cache and the shader cache; not counted
    rows = [(run(a), run(b)) for _ in range(runs)]
    print(f"{runs} runs each, interleaved; medians")
    print(f"{'':11}{'A':>10}{'B':>10}{'A/B':>8}")
    for figure in rows[0][0]:
        ratio = statistics.median(ra[figure] / rb[figure] if rb[figure] else float("nan")
                                  for ra, rb in rows)
        print(f"{figure:11}{statistics.median(ra[figure] for ra, _ in rows):10.1f}"
              f"{statistics.median(rb[figure] for _, rb in rows):10.1f}{ratio:8.2f}")


if __name__ == "__main__":
    main()
