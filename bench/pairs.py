#!/usr/bin/env python3
"""Runs two commands in turn (A B A B ...) and prints the median wall time, CPU time and peak
RSS of each, and the median of the pair-by-pair ratios A/B: on a shared machine only the
ratios of neighbouring runs hold.

usage: pairs.py RUNS 'COMMAND A' 'COMMAND B'
"""
import os
import shlex
import statistics
import subprocess
import sys
import time


def run(command):
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"pairs.py: {shlex.join(command)} exited with {os.waitstatus_to_exitcode(status)}")
    return {"wall ms": wall * 1000, "cpu ms": (usage.ru_utime + usage.ru_stime) * 1000,
            "peak MiB": usage.ru_maxrss / 1024}


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    runs = int(sys.argv[1])
    a, b = shlex.split(sys.argv[2]), shlex.split(sys.argv[3])
    run(a), run(b)  # warm the page cache and the shader cache; not counted
    rows = [(run(a), run(b)) for _ in range(runs)]
    print(f"{runs} runs each, interleaved; medians")
    print(f"{'':10}{'A':>10}{'B':>10}{'A/B':>8}")
    for figure in rows[0][0]:
        ratio = statistics.median(ra[figure] / rb[figure] for ra, rb in rows)
        print(f"{figure:10}{statistics.median(ra[figure] for ra, _ in rows):10.1f}"
              f"{statistics.median(rb[figure] for _, rb in rows):10.1f}{ratio:8.2f}")


if __name__ == "__main__":
    main()
