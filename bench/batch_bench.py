#!/usr/bin/env python3
"""Days per second of planet-events batch runs, their peak memory, and where the time goes.

    make build
    python3 bench/batch_bench.py                  # every planet and phenomenon, 100 years
    python3 bench/batch_bench.py --reps 5 --years 100 --profile

1. For each planet and phenomenon: a batch run of --years years from 2000
   (--quiet, the result file in a temporary folder), timed as a whole
   process; the median of --reps runs gives days per second.
2. The same for 10-year spans starting in -4000, 2000 and 9000: the cost of
   a day must not depend on the era (the reductions into one day are
   constant-time).
3. Peak memory (maximum resident set) for 1,000 and 100,000 days: it must not
   grow with --days.
4. With --profile: callgrind's instruction counts of one run, and the share
   spent in the math library's sine, cosine, arc tangent and square root
   (the floor of the method's cost) against rounding, formatting and writing.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BINARY = os.path.join(os.path.dirname(HERE), "build", "planet-events")
PLANETS = ["Mercur", "Venus", "Marte", "Jupiter", "Saturn", "Uranus", "Neptun"]
EVENTS = ["rise", "set", "transit"]


def wall_seconds(args, directory):
    """One batch run, timed as a whole process."""
    start = time.perf_counter()
    subprocess.run([BINARY, *args, "--jobs", "1", "--quiet", "--dir", directory], check=True)
    return time.perf_counter() - start


def days_per_second(planet, event, start, days, reps, directory):
    args = ["--planet", str(planet), "--event", event, "--start", start, "--days", str(days)]
    walls = [wall_seconds(args, directory) for _ in range(reps)]
    return days / statistics.median(walls)


def peak_memory_kib(days, directory):
    """Maximum resident set of one batch run, by /usr/bin/time (Debian's time).

    getrusage from Python would count the interpreter's own pages, which the
    child holds between fork and exec."""
    if not os.access("/usr/bin/time", os.X_OK):
        return None
    err = subprocess.run(["/usr/bin/time", "-f", "%M", BINARY, "--planet", "1", "--event", "rise",
                          "--start", "2000-01-01", "--days", str(days), "--jobs", "1", "--quiet",
                          "--dir", directory],
                         check=True, capture_output=True, text=True).stderr
    return int(err.strip().splitlines()[-1])


# Functions of the math library: the sines and cosines with their argument
# reduction, the arc tangent, the square root; and the program's own sine and
# cosine (src/numeric), which replace the library's unless built with
# -DPE_LIBM_TRIG=ON.
MATH = ("sinl", "cosl", "sincosl", "kernel_sinl", "kernel_cosl", "rem_pio2", "atanl", "sqrtl")
OWN_TRIG = ("pe::Sin(", "pe::Cos(", "pe::SinCos(")


def profile(directory, days):
    if shutil.which("valgrind") is None or shutil.which("callgrind_annotate") is None:
        print("valgrind is not installed; no profile")
        return
    out = os.path.join(directory, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", BINARY,
                    "--planet", "1", "--event", "rise", "--start", "2000-01-01", "--days", str(days),
                    "--jobs", "1", "--quiet", "--dir", directory], check=True, capture_output=True)
    text = subprocess.run(["callgrind_annotate", "--inclusive=no", "--threshold=100", out],
                          check=True, capture_output=True, text=True).stdout
    total, rows = 0, []
    for line in text.splitlines():
        parts = line.split()
        if not parts or not parts[0].replace(",", "").isdigit():
            continue
        count = int(parts[0].replace(",", ""))
        if "PROGRAM TOTALS" in line:
            total = count
            continue
        rows.append((count, " ".join(parts[1:])))
    if total == 0:
        print("no totals in the callgrind output")
        return
    math = sum(c for c, name in rows if "libm" in name and any(m in name for m in MATH))
    libm = sum(c for c, name in rows if "libm" in name)
    own = sum(c for c, name in rows if any(m in name for m in OWN_TRIG))
    rounding = sum(c for c, name in rows if "RoundToReal48" in name)
    print(f"\nInstructions, Mercury rising, {days} days: {total:,}")
    print(f"  own sine and cosine:                              {100 * own / total:5.1f} %")
    print(f"  math library sine/cosine/arc tangent/square root: {100 * math / total:5.1f} %")
    print(f"  whole math library:                               {100 * libm / total:5.1f} %")
    if rounding:
        print(f"  RoundToReal48 (the stores):                       {100 * rounding / total:5.1f} %")
    else:
        print("  RoundToReal48 (the stores):                       inline, within its callers")
    print(f"  the rest:                                         {100 * (total - own - libm - rounding) / total:5.1f} %")
    print("  the largest others:")
    skip = ("libm", "RoundToReal48") + OWN_TRIG
    for count, name in sorted(((c, n) for c, n in rows if not any(k in n for k in skip)), reverse=True)[:8]:
        print(f"    {100 * count / total:5.1f} %  {name.split(':')[-1][:70]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--reps", type=int, default=3)
    parser.add_argument("--years", type=int, default=100)
    parser.add_argument("--profile", action="store_true")
    parser.add_argument("--profile-days", type=int, default=3650)
    a = parser.parse_args()
    if not os.access(BINARY, os.X_OK):
        sys.exit(f"{BINARY} is missing: run make build")

    days = round(365.25 * a.years)
    with tempfile.TemporaryDirectory() as directory:
        print(f"Days per second, {a.years} years from 2000-01-01, Bucharest, median of {a.reps}:")
        print("| planet | rise | set | transit |")
        print("|---|---:|---:|---:|")
        for p, name in enumerate(PLANETS, 1):
            rates = [days_per_second(p, e, "2000-01-01", days, a.reps, directory) for e in EVENTS]
            print(f"| {name} | " + " | ".join(f"{r:,.0f}" for r in rates) + " |")

        print("\nDays per second by era, 10 years from 1 January, rising (median of reps):")
        print("| planet | -4000 | 2000 | 9000 | 9000 / 2000 |")
        print("|---|---:|---:|---:|---:|")
        span = 3652
        for p in (1, 4, 7):
            rates = [days_per_second(p, "rise", start, span, a.reps, directory)
                     for start in ("-4000-01-01", "2000-01-01", "9000-01-01")]
            print(f"| {PLANETS[p - 1]} | " + " | ".join(f"{r:,.0f}" for r in rates) +
                  f" | {rates[2] / rates[1]:.2f} |")

        small, large = peak_memory_kib(1000, directory), peak_memory_kib(100000, directory)
        if small is None:
            print("\nPeak memory needs /usr/bin/time (apt-get install time)")
        else:
            print(f"\nPeak resident memory: {small:,} KiB for 1,000 days, {large:,} KiB for 100,000 days")

        if a.profile:
            profile(directory, a.profile_days)


if __name__ == "__main__":
    main()
