#!/usr/bin/python3
"""Plots the balance table that `frostingline --balance DIR` writes (Debian's python3-matplotlib).

Usage: tools/balance_plot.py DIR/balance.csv OUT.png [--before OLD.csv] [--title TEXT]
Top: pass rate against stage, one line per skill. Middle: the time the passed plays used against
the stage's time limit. Bottom: the challenges' pass rates. With --before, an older table is drawn
faintly dashed behind, to compare two tunings.
"""
import argparse
import csv
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def read(path):
    rows = defaultdict(dict)  # (kind, skill) -> number -> row
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            rows[(row["kind"], row["skill"])][int(row["number"])] = row
    return rows


def value(row, key):
    return float(row[key]) if row[key] != "" else float("nan")


def skills_of(rows):
    return sorted({skill for _, skill in rows})


def plot_stages(ax_pass, ax_time, rows, faint):
    style = dict(linestyle="--", alpha=0.35, linewidth=1) if faint else dict(linewidth=1.8)
    for i, skill in enumerate(skills_of(rows)):
        stages = rows.get(("stage", skill), {})
        xs = sorted(stages)
        colour = f"C{i}"
        label = None if faint else f"skill {skill}"
        ax_pass.plot(xs, [100 * value(stages[x], "pass_rate") for x in xs], color=colour,
                     label=label, **style)
        ax_time.plot(xs, [value(stages[x], "time_used") for x in xs], color=colour, label=label,
                     **style)
    any_skill = rows.get(("stage", skills_of(rows)[0]), {})
    xs = sorted(any_skill)
    ax_time.plot(xs, [value(any_skill[x], "time_limit") for x in xs], color="black",
                 label=None if faint else "time limit", **style)


def plot_challenges(ax, rows):
    skills = skills_of(rows)
    width = 0.8 / len(skills)
    for i, skill in enumerate(skills):
        runs = rows.get(("challenge", skill), {})
        xs = sorted(runs)
        ax.bar([x + (i - (len(skills) - 1) / 2) * width for x in xs],
               [100 * value(runs[x], "pass_rate") for x in xs], width, color=f"C{i}",
               label=f"skill {skill}")
    ax.set_xticks(sorted(rows.get(("challenge", skills[0]), {})))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("table")
    parser.add_argument("png")
    parser.add_argument("--before")
    parser.add_argument("--title", default="Balance")
    args = parser.parse_args()

    rows = read(args.table)
    fig, (ax_pass, ax_time, ax_chal) = plt.subplots(3, 1, figsize=(9, 10),
                                                    gridspec_kw={"height_ratios": [3, 3, 2]})
    if args.before:
        plot_stages(ax_pass, ax_time, read(args.before), faint=True)
    plot_stages(ax_pass, ax_time, rows, faint=False)
    plot_challenges(ax_chal, rows)

    ax_pass.set_title(args.title + (" (dashed: before)" if args.before else ""))
    ax_pass.set_ylabel("pass rate (%)")
    ax_pass.set_ylim(-3, 103)
    ax_time.set_ylabel("time used by passes (s)")
    ax_time.set_ylim(bottom=0)
    for ax in (ax_pass, ax_time):
        ax.set_xlabel("stage")
        ax.grid(alpha=0.3)
        ax.legend(loc="lower left", fontsize=8)
    ax_chal.set_xlabel("challenge")
    ax_chal.set_ylabel("pass rate (%)")
    ax_chal.set_ylim(0, 103)
    ax_chal.grid(alpha=0.3, axis="y")
    ax_chal.legend(loc="upper right", fontsize=8)
    fig.tight_layout()
    fig.savefig(args.png, dpi=90)


if __name__ == "__main__":
    main()
