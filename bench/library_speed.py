#!/usr/bin/python3
"""The library's speed per event, one thread: the Python module and the C++
API in-process against PyEphem's walk and against the program as a whole
process less its start-up; --years years from 2027 at Bucharest (zone +2),
each body and phenomenon of the peer bench (accurate_peers_speed.py).

  PyEphem     bench/accuracy_accurate.py's walk, in this process
  Python      planet_events.events(..., cache=None), in this process (rows
              made into named tuples with zone-aware datetimes), each call
              computing its own sky
  cached      the same with a cache of its own that already holds the
              span's sky (a search repeated, or the neighbour of another)
  C++ API     planet_events::Events with a callback (build/api_events)
  program     planet-events --format csv --jobs 1 as a process, less the
              median of the same run for one date (its start-up)

Rounds are interleaved; medians of --rounds, each ratio the median of the
ratios within a round. Per event: the seconds over the events each found.

    bash bench/setup-peers.sh     # once: python3-ephem
    make build
    /usr/bin/python3 bench/library_speed.py [--rounds 3] [--years 10]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.join(os.path.dirname(HERE), "build")
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(BUILD, "python"))
import accuracy_accurate as acc  # noqa: E402  (re-runs itself under /usr/bin/python3)
import planet_events as pe  # noqa: E402

SITE = acc.SITES[0]  # Bucharest
FIRST_YEAR = 2027
ZONE = 2


def program_seconds(body, event, days):
    cmd = [os.path.join(BUILD, "planet-events"), "--method", "accurate", "--planet", body, "--event", event,
           "--format", "csv", "--start", "%d-01-01" % FIRST_YEAR, "--days", str(days), "--lat", repr(SITE[1]),
           "--lon", repr(SITE[2]), "--zone", str(ZONE), "--jobs", "1"]
    t0 = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - t0


def api_seconds(body, event, days):
    out = subprocess.run([os.path.join(BUILD, "api_events"), body, event, repr(SITE[1]), repr(SITE[2]), str(ZONE),
                          "%d-01-01" % FIRST_YEAR, str(days), "1"], capture_output=True, text=True, check=True)
    events, seconds = out.stdout.split()
    return float(seconds), int(events)


def python_seconds(body, event, days, cache=None):
    t0 = time.perf_counter()
    rows = pe.events(lat=SITE[1], lon=SITE[2], zone=ZONE, bodies=body, events=event, start="%d-01-01" % FIRST_YEAR,
                     days=days, method="accurate", cache=cache)
    seconds = time.perf_counter() - t0
    return seconds, sum(1 for r in rows if r.state == "event")


def pyephem_seconds(body, event, years):
    saved = acc.EVENTS[body]
    acc.EVENTS[body] = [event]
    try:
        found = 0
        t0 = time.perf_counter()
        for y in range(FIRST_YEAR, FIRST_YEAR + years):
            found += len(acc.run_pyephem(SITE, body, y)[event])
        return time.perf_counter() - t0, found
    finally:
        acc.EVENTS[body] = saved


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--years", type=int, default=10)
    ap.add_argument("--bodies", default=",".join(acc.BODIES))
    a = ap.parse_args()
    days = acc.day_number(FIRST_YEAR + a.years, 1, 1) - acc.day_number(FIRST_YEAR, 1, 1)
    print("%d years from %d-01-01 at Bucharest, one thread, medians of %d interleaved rounds; µs per event\n"
          % (a.years, FIRST_YEAR, a.rounds))
    head = ("| body | event | events | PyEphem µs | Python µs | PyEphem / Python | cached µs | PyEphem / cached "
            "| C++ API µs | program µs | start-up ms | program / C++ API |")
    print(head)
    print("|---|---|" + "---:|" * (head.count("|") - 3))
    worst = worst_warm = None
    for body in a.bodies.split(","):
        for event in acc.EVENTS[body]:
            rounds = []
            for _ in range(a.rounds):
                ephem_s, ephem_n = pyephem_seconds(body, event, a.years)
                py_s, py_n = python_seconds(body, event, days)
                cache = pe.Cache()
                python_seconds(body, event, days, cache)
                warm_s, _ = python_seconds(body, event, days, cache)
                api_s, api_n = api_seconds(body, event, days)
                prog_s = program_seconds(body, event, days)
                start_s = program_seconds(body, event, 1)
                rounds.append((ephem_s / ephem_n, py_s / py_n, api_s / api_n, (prog_s - start_s) / api_n,
                               start_s, py_n, warm_s / py_n))
            med = lambda k: statistics.median(r[k] for r in rounds)
            ratio = lambda k, j: statistics.median(r[k] / r[j] for r in rounds)
            py_ratio = ratio(0, 1)
            worst = py_ratio if worst is None else min(worst, py_ratio)
            warm_ratio = ratio(0, 6)
            worst_warm = warm_ratio if worst_warm is None else min(worst_warm, warm_ratio)
            print("| %s | %s | %d | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f | %.2f |" % (
                body, event, rounds[0][5], med(0) * 1e6, med(1) * 1e6, py_ratio, med(6) * 1e6, warm_ratio,
                med(2) * 1e6, med(3) * 1e6, med(4) * 1e3, ratio(3, 2)), flush=True)
    print("\nthe least PyEphem / Python: %.1f; with the cache: %.1f" % (worst, worst_warm))


if __name__ == "__main__":
    main()
