#!/usr/bin/python3
"""Checks a balance table that `frostingline --balance DIR` writes against the difficulty goals.

Usage: tools/balance_goals.py DIR/balance.csv
The goals: skill 0.95 passes at least 85 % of every stage 0-60 and of every challenge; at skill
0.8 the passed plays of every stage from 5 on use between 50 % and 92 % of the time limit; skill
0.6 passes at most 50 % of stage 40 and of every stage after it; over stages 30-60 the pass rate
at 0.95 is at least 40 points above the one at 0.6 on average. Prints each goal with the runs
that miss it and exits 1 when one is missed.
"""
import csv
import sys


def read(path):
    rows = {}  # (kind, number, skill) -> row
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            rows[(row["kind"], int(row["number"]), row["skill"])] = row
    return rows


def rate(row):
    return 100 * float(row["pass_rate"])


def share(row):
    return 100 * float(row["time_share"]) if row["time_share"] else float("nan")


def runs(rows, kind, skill, first=0, last=10**9):
    return sorted((n, r) for (k, n, s), r in rows.items()
                  if k == kind and s == skill and first <= n <= last)


def name(kind, number):
    return f"{kind} {number}"


def goals(rows):
    skilled = runs(rows, "stage", "0.95") + runs(rows, "challenge", "0.95")
    yield ("0.95 passes >= 85 % everywhere",
           [f"{name(r['kind'], n)} {rate(r):.0f}%" for n, r in skilled if rate(r) < 85])
    middle = runs(rows, "stage", "0.80", first=5)
    yield ("0.8 passes use 50-92 % of the time from stage 5",
           [f"stage {n} {share(r):.0f}%" for n, r in middle if not 50 <= share(r) <= 92])
    weak = runs(rows, "stage", "0.60", first=40)
    yield ("0.6 passes <= 50 % from stage 40",
           [f"stage {n} {rate(r):.0f}%" for n, r in weak if rate(r) > 50])
    gaps = [rate(rows[("stage", n, "0.95")]) - rate(r) for n, r in runs(rows, "stage", "0.60", 30, 60)]
    mean = sum(gaps) / len(gaps) if gaps else float("nan")
    yield (f"stages 30-60: 0.95 beats 0.6 by >= 40 points on average (mean {mean:.1f})",
           [] if mean >= 40 else [f"mean {mean:.1f}"])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    missed = False
    for goal, misses in goals(read(sys.argv[1])):
        print(("ok    " if not misses else "MISSED ") + goal)
        for miss in misses:
            print("        " + miss)
        missed = missed or bool(misses)
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
