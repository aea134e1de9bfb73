#!/usr/bin/env python3
"""A table run of every planet and phenomenon against the separate classic runs.

    make build
    python3 bench/table_bench.py [--years 100] [--reps 3]

Times, as whole processes (median of --reps runs), a run of --planet all
--event all over --years years in each of the formats csv, json and table
(output to a file), and the 21 separate classic runs (--quiet, one result
file each) over the same dates. Printed: seconds per column of each, and
the ratio of a table run's column to a classic run's (below 1: the table run
costs less per column). A table run also with --tz Europe/Bucharest: the
cost of the tz database's offsets.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BINARY = os.path.join(os.path.dirname(HERE), "build", "planet-events")
COLUMNS = 21


def seconds(args, reps, cwd):
    walls = []
    for _ in range(reps):
        start = time.perf_counter()
        subprocess.run([BINARY, *args], check=True, cwd=cwd, stdout=subprocess.DEVNULL)
        walls.append(time.perf_counter() - start)
    return statistics.median(walls)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--years", type=int, default=100)
    ap.add_argument("--reps", type=int, default=3)
    args = ap.parse_args()
    days = str(round(args.years * 365.25))
    span = ["--start", "2000-01-01", "--days", days]
    work = tempfile.mkdtemp(prefix="pe-table-bench-")
    try:
        classic = 0.0
        for planet in range(1, 8):
            for event in ("rise", "set", "transit"):
                classic += seconds(["--planet", str(planet), "--event", event, "--quiet", *span], args.reps, work)
        per_classic = classic / COLUMNS
        print("%d years, %s dates; seconds per column (median of %d runs)" % (args.years, days, args.reps))
        print()
        print("| run | seconds | per column | per column / classic run |")
        print("|---|---:|---:|---:|")
        print("| 21 classic runs | %.2f | %.3f | 1.00 |" % (classic, per_classic))
        for fmt, zone in (("csv", ["--zone", "2"]), ("json", ["--zone", "2"]), ("table", ["--zone", "2"]),
                          ("csv", ["--tz", "Europe/Bucharest"])):
            t = seconds(["--planet", "all", "--event", "all", "--format", fmt, *zone, "--output", "out", *span],
                        args.reps, work)
            print("| all, %s, %s | %.2f | %.3f | %.2f |" % (fmt, " ".join(zone), t, t / COLUMNS,
                                                          t / COLUMNS / per_classic))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
