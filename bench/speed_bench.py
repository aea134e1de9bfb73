#!/usr/bin/env python3
"""Days per second of planet-events against PyEphem, on one thread and on many.

    make build
    python3 bench/speed_bench.py                      # both tables, 10 years, median of 3
    python3 bench/speed_bench.py --reps 5 --threads-only
    python3 bench/speed_bench.py --before OLD_BINARY  # a column for an older build

1. One thread: for each of the 21 planet x phenomenon cases, --years years
   from 2027 at Bucharest. planet-events runs as a whole process with
   --jobs 1 (start-up included), so does the same program built with the C
   library's sine and cosine (build/planet-events-libm); PyEphem is timed in
   its own loop, without interpreter start-up and import
   (bench/peers/ephem_events.py). Repetitions are interleaved; medians.
2. Threads: all 21 cases, --threads-years each (default 100), with --jobs
   1, 2, 4, 8 and the number of processors, as days per second of wall time
   and of CPU time (user + system of the process, from wait4): the gain per
   core, honestly. A new thread waits for a free core: on a busy machine the
   wall time gains less than the CPU time shows.

The machine is shared: the figures are noisy. Compare ratios within one run.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
BUILD = os.path.join(REPO, "build")
OURS = os.path.join(BUILD, "planet-events")
LIBM = os.path.join(BUILD, "planet-events-libm")
EPHEM = os.path.join(HERE, "peers", "ephem_events.py")
PLANETS = ["Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"]
EVENTS = ["rise", "set", "transit"]
SITE = ["44.4139", "1.7397541", "2"]


def run_timed(cmd):
    """Wall seconds and CPU seconds (user + system) of one whole process."""
    t0 = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    _pid, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - t0
    out = proc.stdout.read().decode()
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (proc.returncode, " ".join(cmd), proc.stderr.read().decode()))
    return wall, usage.ru_utime + usage.ru_stime, out


def ours_cmd(binary, planet, event, days, jobs, directory):
    return [binary, "--planet", str(planet), "--event", event, "--start", "2027-01-01", "--days", str(days),
            "--latitude", SITE[0], "--longitude", SITE[1], "--zone", SITE[2], "--jobs", str(jobs),
            "--quiet", "--dir", directory]


def single_thread(days, reps, directory, before):
    cols = "| planet | event | ours | C-library trig | PyEphem | ours / PyEphem | ours / C-library trig |"
    if before:
        cols += " before | ours / before |"
    print(f"One thread, days per second, {days} days from 2027-01-01, Bucharest, median of {reps}:\n")
    print(cols)
    print("|---|---|" + "---:|" * (cols.count("|") - 3))
    ratios = []
    for p in range(1, 8):
        for e, event in enumerate(EVENTS, 1):
            walls = {"ours": [], "libm": [], "py": [], "before": []}
            for _ in range(reps):
                walls["ours"].append(run_timed(ours_cmd(OURS, p, event, days, 1, directory))[0])
                walls["libm"].append(run_timed(ours_cmd(LIBM, p, event, days, 1, directory))[0])
                if before:
                    cmd = ours_cmd(before, p, event, days, 1, directory)
                    del cmd[cmd.index("--jobs"):cmd.index("--jobs") + 2]
                    walls["before"].append(run_timed(cmd)[0])
                out = run_timed(["/usr/bin/python3", EPHEM, str(p), str(e), "2027-01-01", str(days), *SITE,
                                 os.path.join(directory, "ephem.dat")])[2]
                walls["py"].append(float(out.split()[-1]))
            rate = {k: days / statistics.median(v) for k, v in walls.items() if v}
            ratios.append(rate["ours"] / rate["py"])
            row = (f"| {PLANETS[p - 1]} | {event} | {rate['ours']:,.0f} | {rate['libm']:,.0f} | "
                   f"{rate['py']:,.0f} | {rate['ours'] / rate['py']:.1f} | {rate['ours'] / rate['libm']:.2f} |")
            if before:
                row += f" {rate['before']:,.0f} | {rate['ours'] / rate['before']:.2f} |"
            print(row, flush=True)
    print(f"\nours / PyEphem: median {statistics.median(ratios):.1f}, lowest {min(ratios):.1f}, "
          f"highest {max(ratios):.1f}\n")


def threads(days, reps, directory):
    counts = sorted({1, 2, 4, 8, os.cpu_count() or 1})
    print(f"All 21 cases, {days} days each, by --jobs (median of {reps}; {os.cpu_count()} processors):\n")
    print("| --jobs | days/s (wall) | speed-up | days/s per CPU second | CPU s / wall s |")
    print("|---:|---:|---:|---:|---:|")
    base = None
    for jobs in counts:
        walls, cpus = [], []
        for _ in range(reps):
            wall = cpu = 0.0
            for p in range(1, 8):
                for event in EVENTS:
                    w, c, _ = run_timed(ours_cmd(OURS, p, event, days, jobs, directory))
                    wall, cpu = wall + w, cpu + c
            walls.append(wall)
            cpus.append(cpu)
        wall, cpu = statistics.median(walls), statistics.median(cpus)
        rate = 21 * days / wall
        base = base or rate
        print(f"| {jobs} | {rate:,.0f} | {rate / base:.2f} | {21 * days / cpu:,.0f} | {cpu / wall:.2f} |",
              flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--years", type=int, default=10)
    ap.add_argument("--threads-years", type=int, default=100,
                    help="years per case in the thread table (long runs, so start-up weighs little)")
    ap.add_argument("--reps", type=int, default=3)
    ap.add_argument("--threads-only", action="store_true")
    ap.add_argument("--single-only", action="store_true")
    ap.add_argument("--before", help="an older planet-events binary (without --jobs) for a column")
    a = ap.parse_args()
    for binary in (OURS, LIBM):
        if not os.access(binary, os.X_OK):
            sys.exit(f"{binary} is missing: run make build")
    days = round(365.25 * a.years)
    with tempfile.TemporaryDirectory() as directory:
        if not a.threads_only:
            single_thread(days, a.reps, directory, a.before)
        if not a.single_only:
            threads(round(365.25 * a.threads_years), a.reps, directory)


if __name__ == "__main__":
    main()
