#!/usr/bin/python3
"""The accurate method's speed against PyEphem's, single-threaded, per body
and phenomenon: the seconds each spends computing the events of one year of
local dates at Bucharest (start-up and imports left out on both sides; ours
from accurate_events --time, PyEphem's from the same walk the accuracy check
uses). Medians of --runs runs, and the ratio PyEphem / ours within each run.

    cmake --build build --target accurate_events
    /usr/bin/python3 bench/accurate_speed.py [--runs 3] [--year 2020]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import accuracy_accurate as acc  # noqa: E402  (re-runs itself under /usr/bin/python3)

SITE = acc.SITES[0]


def ours_seconds(body, event, year):
    cmd = acc.ours_command(SITE, body, year)
    cmd[cmd.index("--events") + 1] = event
    proc = subprocess.run(cmd + ["--time"], capture_output=True, text=True, check=True)
    return float(proc.stderr.strip().splitlines()[-1])


def pyephem_seconds(body, event, year):
    saved = acc.EVENTS[body]
    acc.EVENTS[body] = [event]
    try:
        t0 = time.perf_counter()
        acc.run_pyephem(SITE, body, year)
        return time.perf_counter() - t0
    finally:
        acc.EVENTS[body] = saved


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--year", type=int, default=2020)
    args = parser.parse_args()
    print("| body | event | ours ms/year | PyEphem ms/year | PyEphem / ours |")
    print("|---|---|---:|---:|---:|")
    for body in acc.BODIES:
        for event in acc.EVENTS[body]:
            ours, peer, ratio = [], [], []
            for _ in range(args.runs):
                o = ours_seconds(body, event, args.year)
                p = pyephem_seconds(body, event, args.year)
                ours.append(o)
                peer.append(p)
                ratio.append(p / o)
            print("| %s | %s | %.1f | %.1f | %.1f |" % (
                body, event, statistics.median(ours) * 1e3, statistics.median(peer) * 1e3,
                statistics.median(ratio)))


if __name__ == "__main__":
    main()
