#!/usr/bin/env python3
"""The table pipeline on several threads: wall and CPU time by --jobs.

    make build
    python3 bench/table_jobs_bench.py [--reps 3] [--jobs 1,2,4,N]

Times, as whole processes (median of --reps runs; CPU time from the
operating system's accounting of the finished child), --planet all
--event all --format csv over 100 years with the classic method and over 20
years with the accurate method, at each --jobs (default 1, 2, 4 and the
number of processors). Printed per run: wall seconds, speed-up against
--jobs 1, CPU seconds and CPU/wall. The machines are shared: a thread waits
for a free core, so the wall time's gain depends on the load, the CPU time
shows the work.
"""
import argparse
import os
import statistics
import subprocess
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BINARY = os.path.join(os.path.dirname(HERE), "build", "planet-events")

RUNS = [
    ("classic, 100 years", ["--method", "classic", "--start", "2000-01-01", "--days", "36525"]),
    ("accurate, 20 years", ["--method", "accurate", "--start", "2000-01-01", "--days", "7305"]),
]


def timed(binary, args):
    start = time.perf_counter()
    proc = subprocess.Popen([binary, *args], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"{args}: exit status {status}")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--reps", type=int, default=3)
    ap.add_argument("--jobs", default=f"1,2,4,{os.cpu_count()}")
    ap.add_argument("--binary", default=BINARY, help="the program to time (default: build/planet-events)")
    args = ap.parse_args()
    jobs = [int(j) for j in args.jobs.split(",")]
    for name, span in RUNS:
        print(f"{name}: --planet all --event all --format csv")
        print("| --jobs | wall s | speed-up | CPU s | CPU/wall |")
        print("|---:|---:|---:|---:|---:|")
        base = None
        for j in jobs:
            runs = [timed(args.binary, ["--planet", "all", "--event", "all", "--format", "csv", *span, "--jobs", str(j)])
                    for _ in range(args.reps)]
            wall = statistics.median(r[0] for r in runs)
            cpu = statistics.median(r[1] for r in runs)
            base = base or wall
            print(f"| {j} | {wall:.2f} | {base / wall:.2f} | {cpu:.2f} | {cpu / wall:.2f} |")
        print()


if __name__ == "__main__":
    main()
