#!/usr/bin/env python3
"""Many sites in one run: time, site-dates per second and peak memory.

    make build
    python3 bench/sites_scale_bench.py [--sites 1,100,10000] [--jobs 1,N] [--reps 3]

Sites files of real places (build/gazetteer_sites: places of the gazetteer
spread evenly over its list, each with its own tz zone) of 1, 100 and
10,000 sites, each run for one year (2027) of the Sun's and the Moon's
rising and setting with the accurate method, CSV to standard output
(discarded), at --jobs 1 and at the number of processors. Printed per run,
as whole processes (median of --reps runs; the 10,000-site runs once at
--jobs 1): wall seconds, site-dates per second, wall seconds per site, CPU
seconds, and the peak resident memory from the operating system's
accounting of the finished child. A cost that grows linearly with the sites
shows as a constant seconds per site; a bounded memory as a peak that does
not grow with them.
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.join(os.path.dirname(HERE), "build")
BINARY = os.path.join(BUILD, "planet-events")
SITES = os.path.join(BUILD, "gazetteer_sites")
DAYS = 365
SPAN = ["--planet", "sun,moon", "--event", "rise,set", "--method", "accurate",
        "--start", "2027-01-01", "--days", str(DAYS), "--format", "csv"]


def timed(args):
    start = time.perf_counter()
    proc = subprocess.Popen([BINARY, *args], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"{args}: exit status {status}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--sites", default="1,100,10000")
    ap.add_argument("--jobs", default=f"1,{os.cpu_count()}")
    ap.add_argument("--reps", type=int, default=3)
    args = ap.parse_args()
    print(f"{DAYS} dates x the Sun's and the Moon's rise and set, accurate method, CSV")
    print("| sites | --jobs | wall s | site-dates/s | wall s per site | CPU s | peak MB |")
    print("|---:|---:|---:|---:|---:|---:|---:|")
    with tempfile.TemporaryDirectory() as tmp:
        for n in (int(s) for s in args.sites.split(",")):
            path = os.path.join(tmp, f"sites{n}.csv")
            with open(path, "w") as out:
                subprocess.run([SITES, str(n)], stdout=out, check=True)
            for j in (int(j) for j in args.jobs.split(",")):
                reps = 1 if n >= 10000 and j == 1 else args.reps
                runs = [timed([*SPAN, "--sites", path, "--jobs", str(j)]) for _ in range(reps)]
                wall = statistics.median(r[0] for r in runs)
                cpu = statistics.median(r[1] for r in runs)
                peak = statistics.median(r[2] for r in runs)
                print(f"| {n} | {j} | {wall:.2f} | {n * DAYS / wall:,.0f} | {wall / n:.4f} | {cpu:.2f} | {peak:.1f} |",
                      flush=True)


if __name__ == "__main__":
    main()
