#!/usr/bin/python3
"""How far the accurate method's phases of the Moon are from a DE431 reference.

At each instant ours gives for a new moon, first quarter, full moon or last
quarter, Debian's swetest (with swe-data, its DE431 files; called, never
linked) gives the apparent geocentric ecliptic longitudes of the Sun and the
Moon; their difference less the phase's angle, over the elongation's rate
(from two instants a minute apart), is our error in seconds. Positive: ours
is late. Printed: per phase the count, mean, mean |error| and largest |error|.

    cmake --build build --target accurate_events
    /usr/bin/python3 bench/phases_reference.py [--first 2000] [--years 51] [--jobs 6]
"""
import argparse
import math
import os
import subprocess
import sys
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
OURS = os.path.join(os.path.dirname(HERE), "build", "accurate_events")
ANGLE = {"new-moon": 0.0, "first-quarter": 90.0, "full-moon": 180.0, "last-quarter": 270.0}


def day_number(y, m, d):
    a = (14 - m) // 12
    yy, mm = y + 4800 - a, m + 12 * a - 3
    return d + (153 * mm + 2) // 5 + 365 * yy + yy // 4 - yy // 100 + yy // 400 - 32045


def ours(year):
    days = day_number(year + 1, 1, 1) - day_number(year, 1, 1)
    out = subprocess.run([OURS, "--bodies", "moon", "--events", ",".join(ANGLE), "--start", "%04d-01-01" % year,
                          "--days", str(days), "--latitude", "0", "--longitude", "0", "--offset", "+00:00",
                          "--precise"], capture_output=True, text=True, check=True).stdout
    found = []
    for line in out.splitlines()[1:]:
        f = line.split(",")
        if f[6] != "event":
            continue
        date, clock = f[5].rstrip("Z").split("T")
        y, m, d = (int(x) for x in date.split("-"))
        hh, mm, ss = clock.split(":")
        found.append((f[2], day_number(y, m, d) - 0.5 + (int(hh) * 3600 + int(mm) * 60 + float(ss)) / 86400.0))
    return found


def elongation(jd):
    """The Moon's apparent geocentric ecliptic longitude less the Sun's, degrees, at jd (UT)."""
    out = subprocess.run(["swetest", "-bj%.9f" % jd, "-ut", "-p01", "-fl", "-head"], capture_output=True,
                         text=True, check=True).stdout.split()
    sun, moon = float(out[0]), float(out[1])
    return moon - sun


def error_of(task):
    phase, jd = task
    step = 30.0 / 86400.0
    e0 = math.remainder(elongation(jd) - ANGLE[phase], 360.0)
    rate = math.remainder(elongation(jd + step) - elongation(jd - step), 360.0) / (2 * step * 86400.0)
    return phase, -e0 / rate  # the reference's instant is jd - e0/rate: ours is late by e0/rate


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--first", type=int, default=2000)
    p.add_argument("--years", type=int, default=51)
    p.add_argument("--jobs", type=int, default=6)
    a = p.parse_args()
    if not os.path.exists(OURS):
        sys.exit("build/accurate_events is missing: cmake --build build --target accurate_events")
    with Pool(a.jobs) as pool:
        tasks = [t for found in pool.map(ours, range(a.first, a.first + a.years)) for t in found]
        errors = pool.map(error_of, tasks)
    print("phases %d-%d against swetest (DE431), seconds, positive: ours late" % (a.first, a.first + a.years - 1))
    print("%-14s %6s %8s %8s %8s" % ("phase", "count", "mean", "mean|e|", "max|e|"))
    for phase in ANGLE:
        e = [-x for p_, x in errors if p_ == phase]
        print("%-14s %6d %8.2f %8.2f %8.2f" % (phase, len(e), sum(e) / len(e), sum(map(abs, e)) / len(e),
                                               max(map(abs, e))))


if __name__ == "__main__":
    main()
