#!/usr/bin/python3
"""The accurate method's speed against PyEphem and Astronomy Engine, one
thread, per body and phenomenon: --years years from 2027 at Bucharest.

Ours is timed as a whole process (planet-events --method accurate --jobs 1,
start-up included), the peers in-process (the Swiss Ephemeris' swe_rise_trans
over its DE431 files, date after date, bench/peers/swe_events.c; PyEphem's walk of
bench/accuracy_accurate.py, Astronomy Engine's of
bench/peers/astronomy_events.js with PEER_TIME=1: neither interpreter's
start-up nor its imports). --before OLD_BINARY adds a column for an older
build. Rounds are interleaved (ours, before, PyEphem, Astronomy Engine, then
again); medians of --rounds, and each ratio is the median of the ratios
taken within a round.

    bash bench/setup-peers.sh && (cd bench && npm ci)     # once
    make build
    /usr/bin/python3 bench/accurate_peers_speed.py [--rounds 5] [--years 10] [--before OLD]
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

BINARY = os.path.join(os.path.dirname(HERE), "build", "planet-events")
SITE = acc.SITES[0]  # Bucharest, zone +2
FIRST_YEAR = 2027


def ours_seconds(binary, body, event, years):
    days = acc.day_number(FIRST_YEAR + years, 1, 1) - acc.day_number(FIRST_YEAR, 1, 1)
    cmd = [binary, "--method", "accurate", "--planet", body, "--event", event, "--format", "csv",
           "--start", "%d-01-01" % FIRST_YEAR, "--days", str(days), "--latitude", repr(SITE[1]),
           "--longitude", repr(SITE[2] / 15.0), "--zone", "2", "--jobs", "1"]
    t0 = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - t0


def pyephem_seconds(body, event, years):
    saved = acc.EVENTS[body]
    acc.EVENTS[body] = [event]
    try:
        t0 = time.perf_counter()
        for y in range(FIRST_YEAR, FIRST_YEAR + years):
            acc.run_pyephem(SITE, body, y)
        return time.perf_counter() - t0
    finally:
        acc.EVENTS[body] = saved


def astronomy_engine_seconds(body, event, years):
    first, _ = acc.span_of(SITE, FIRST_YEAR)
    _, last = acc.span_of(SITE, FIRST_YEAR + years - 1)
    proc = subprocess.run(["node", acc.AE_PEER, body, event, "%.9f" % first, "%.9f" % last,
                           repr(SITE[1]), repr(SITE[2])], capture_output=True, text=True, check=True,
                          env=dict(os.environ, PEER_TIME="1"))
    return float(proc.stderr.strip().splitlines()[-1])


SWE_SOURCE = os.path.join(HERE, "peers", "swe_events.c")
SWE_PEER = os.path.join(os.path.dirname(HERE), "build", "swe_events")


def build_swe_peer():
    """The Swiss Ephemeris peer (Debian libswe-dev, swe-data), built once."""
    if not os.path.exists(SWE_PEER) or os.path.getmtime(SWE_PEER) < os.path.getmtime(SWE_SOURCE):
        subprocess.run(["gcc", "-O2", "-o", SWE_PEER, SWE_SOURCE, "-lswe", "-lm"], check=True)


def swe_seconds(body, event, years):
    days = acc.day_number(FIRST_YEAR + years, 1, 1) - acc.day_number(FIRST_YEAR, 1, 1)
    first = acc.day_number(FIRST_YEAR, 1, 1) - 0.5
    proc = subprocess.run([SWE_PEER, body, event, "%.1f" % first, str(days), repr(SITE[1]), repr(SITE[2]),
                           repr(SITE[3] / 60.0)], capture_output=True, text=True, check=True)
    return float(proc.stderr.strip().splitlines()[-1])


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--years", type=int, default=10)
    ap.add_argument("--before", help="an older planet-events binary, for a column")
    ap.add_argument("--bodies", default=",".join(acc.BODIES))
    a = ap.parse_args()
    build_swe_peer()
    head = ("| body | event | ours s | SE DE431 s | PyEphem s | Astronomy Engine s | SE / ours | PyEphem / ours "
            "| AE / ours |")
    if a.before:
        head += " before s | before / ours |"
    print("%d years from %d-01-01 at Bucharest, one thread, medians of %d interleaved rounds\n"
          % (a.years, FIRST_YEAR, a.rounds))
    print(head)
    print("|---|---|" + "---:|" * (head.count("|") - 3))
    for body in a.bodies.split(","):
        for event in acc.EVENTS[body]:
            rows = []
            for _ in range(a.rounds):
                o = ours_seconds(BINARY, body, event, a.years)
                b = ours_seconds(a.before, body, event, a.years) if a.before else None
                p = pyephem_seconds(body, event, a.years)
                e = astronomy_engine_seconds(body, event, a.years)
                w = swe_seconds(body, event, a.years)
                rows.append((o, p, e, b, w))
            med = lambda k: statistics.median(r[k] for r in rows)
            ratio = lambda k: statistics.median(r[k] / r[0] for r in rows)
            line = "| %s | %s | %.3f | %.3f | %.3f | %.3f | %.1f | %.1f | %.1f |" % (
                body, event, med(0), med(4), med(1), med(2), ratio(4), ratio(1), ratio(2))
            if a.before:
                line += " %.3f | %.2f |" % (med(3), ratio(3))
            print(line, flush=True)


if __name__ == "__main__":
    main()
