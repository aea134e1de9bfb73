#!/usr/bin/python3
"""How far the accurate method's times are from PyEphem's and Astronomy
Engine's, event by event.

For every site, body and phenomenon, whole years are sampled from 1900 to
2100 (every --every-th year; 1 gives every year). Our events come from the
CSV of the accurate method (OURS below: the accurate_events tool now; once the
batch program offers the method, `planet-events --method accurate --format
csv` with the same site, zone and dates), the peers' from continuous walks:

  PyEphem           bench/peers/ephem_events.py's setup: pressure 0, horizon
                    -0:34, a planet's centre, the Sun's and the Moon's upper
                    limb; dawn and dusk the Sun's centre at -18 degrees;
                    next_transit for the transit
  Astronomy Engine  bench/peers/astronomy_events.js (SearchRiseSet: the same
                    34' and limbs; SearchAltitude -18; SearchHourAngle 0)

Each event of one side is matched with the nearest event of the other within
an hour. Printed per site, body and phenomenon (seconds):

  events      our events matched with both peers
  PE mean/max mean and largest |ours - PyEphem|
  AE mean/max mean and largest |ours - Astronomy Engine|
  PE-AE       mean and largest |PyEphem - Astronomy Engine| over the same events
  one side    local dates with an event of one side that the other lacks
              (no event of the other within an hour): ours not PyEphem's,
              PyEphem's not ours, ours not AE's, AE's not ours

    (cd bench && npm ci) && cmake --build build --target accurate_events
    /usr/bin/python3 bench/accuracy_accurate.py [--every 10] [--jobs 6] [--details]
"""
import argparse
import bisect
import math
import os
import signal
import subprocess
import sys
from multiprocessing import Pool

try:
    import ephem
except ImportError:
    if os.path.exists("/usr/bin/python3") and \
            os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("PyEphem is missing: run bench/setup-peers.sh")

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
OURS = os.path.join(REPO, "build", "accurate_events")
AE_PEER = os.path.join(HERE, "peers", "astronomy_events.js")

# (label, latitude deg, longitude deg east, zone offset minutes)
SITES = [
    ("44.4° N 26.1° E", 44.4139, 26.0963, 120),
    ("60° N 10.75° E", 60.0, 10.75, 60),
    ("33.9° S 18.4° E", -33.9, 18.4, 120),
    ("70° N 19° E", 70.0, 19.0, 60),
]
BODIES = ["mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune", "sun", "moon"]
EVENTS = {b: ["rise", "set", "transit"] for b in BODIES}
EVENTS["sun"] = ["rise", "set", "transit", "dawn", "dusk"]
MATCH_DAYS = 1.0 / 24.0
SECOND = 1.0 / 86400.0
# PyEphem's own rise and set search can loop for ever (the Moon at 70° N on
# some dates of the lunar standstill years): a call taking longer than this
# is abandoned and the walk goes on an hour later; the date is counted.
PYEPHEM_CALL_LIMIT = 0.3


class PeerHung(Exception):
    pass


def _alarm(signum, frame):
    raise PeerHung()


def day_number(y, m, d):
    a = (14 - m) // 12
    yy, mm = y + 4800 - a, m + 12 * a - 3
    return d + (153 * mm + 2) // 5 + 365 * yy + yy // 4 - yy // 100 + yy // 400 - 32045


def ours_command(site, body, year):
    """The command whose CSV gives our events of one body for one local year."""
    _, lat, lon, offset = site
    days = day_number(year + 1, 1, 1) - day_number(year, 1, 1)
    sign = "+" if offset >= 0 else "-"
    return [OURS, "--bodies", body, "--events", ",".join(EVENTS[body]),
            "--start", "%04d-01-01" % year, "--days", str(days), "--latitude", repr(lat),
            "--longitude", repr(lon), "--offset", "%s%02d:%02d" % (sign, abs(offset) // 60,
                                                                  abs(offset) % 60), "--precise"]


def parse_ut(text):
    """JD of a CSV ut field; whole seconds (the batch format) get +0.5 s."""
    date, clock = text.rstrip("Z").split("T")
    y, m, d = (int(x) for x in date.split("-"))
    hh, mm, ss = clock.split(":")
    secs = float(ss) + (0.5 if "." not in ss else 0.0)
    return day_number(y, m, d) - 0.5 + (int(hh) * 3600 + int(mm) * 60 + secs) / 86400.0


def run_ours(site, body, year):
    proc = subprocess.run(ours_command(site, body, year), capture_output=True, text=True,
                          check=True)
    out = {e: [] for e in EVENTS[body]}
    for line in proc.stdout.splitlines()[1:]:
        f = line.split(",")
        if f[6] == "event":
            out[f[2]].append(parse_ut(f[5]))
    return out


def span_of(site, year):
    offset_days = site[3] / 1440.0
    first = day_number(year, 1, 1) - 0.5 - offset_days
    return first, day_number(year + 1, 1, 1) - 0.5 - offset_days


def run_pyephem(site, body, year):
    _, lat, lon, _ = site
    first, last = span_of(site, year)
    obs = ephem.Observer()
    obs.lat, obs.lon = math.radians(lat), math.radians(lon)
    obs.elevation = 0.0
    obs.pressure = 0.0
    out = {}
    for event in EVENTS[body]:
        b = getattr(ephem, body.capitalize())()
        obs.horizon = "-18" if event in ("dawn", "dusk") else "-0:34"
        centre = body not in ("sun", "moon") or event in ("dawn", "dusk")
        if event in ("rise", "dawn"):
            step = lambda s: obs.next_rising(b, start=s, use_center=centre)
        elif event in ("set", "dusk"):
            step = lambda s: obs.next_setting(b, start=s, use_center=centre)
        else:
            step = lambda s: obs.next_transit(b, start=s)
        found = []
        t = first - 2415020.0  # Dublin Julian Date
        end = last - 2415020.0
        signal.signal(signal.SIGALRM, _alarm)
        while t < end:
            try:
                signal.setitimer(signal.ITIMER_REAL, PYEPHEM_CALL_LIMIT)
                try:
                    e = float(step(t))
                finally:
                    signal.setitimer(signal.ITIMER_REAL, 0)
            except ephem.CircumpolarError:
                t = float(obs.next_antitransit(b, start=t)) + 1.0 / 1440.0
                continue
            except PeerHung:
                HUNG.append((body, event, t + 2415020.0))
                t += 1.0 / 24.0
                continue
            if e < t - 1.0 / 1440.0:
                t += 1.0 / 24.0
                continue
            if e >= end:
                break
            found.append(e + 2415020.0)
            t = e + 1.0 / 1440.0
        out[event] = found
    out["hung"] = list(HUNG)
    del HUNG[:]
    return out


HUNG = []  # (body, event, JD) of PyEphem calls abandoned in this worker's job


def run_astronomy_engine(site, body, year):
    _, lat, lon, _ = site
    first, last = span_of(site, year)
    proc = subprocess.run(["node", AE_PEER, body, ",".join(EVENTS[body]), "%.9f" % first,
                           "%.9f" % last, repr(lat), repr(lon)],
                          capture_output=True, text=True, check=True)
    out = {e: [] for e in EVENTS[body]}
    for line in proc.stdout.splitlines():
        e, jd = line.split()
        out[e].append(float(jd))
    return out


def set_ours(path):
    global OURS
    OURS = path


def job(args):
    site_index, body, year = args
    site = SITES[site_index]
    return site_index, body, year, run_ours(site, body, year), run_pyephem(site, body, year), \
        run_astronomy_engine(site, body, year)


def nearest(sorted_list, t):
    i = bisect.bisect_left(sorted_list, t)
    best = None
    for j in (i - 1, i):
        if 0 <= j < len(sorted_list) and (best is None or
                                          abs(sorted_list[j] - t) < abs(best - t)):
            best = sorted_list[j]
    return best if best is not None and abs(best - t) <= MATCH_DAYS else None


def local_date(jd, offset_minutes):
    return math.floor(jd + 0.5 + offset_minutes / 1440.0)


def unmatched_dates(side, other, offset):
    return {local_date(t, offset) for t in side if nearest(other, t) is None}


class Stats:
    def __init__(self):
        self.n = 0
        self.sum = [0.0, 0.0, 0.0]
        self.max = [(0.0, None), (0.0, None), (0.0, None)]
        self.only = [set(), set(), set(), set()]

    def add(self, ours, pe, ae, offset):
        ours, pe, ae = sorted(ours), sorted(pe), sorted(ae)
        for t in ours:
            p, a = nearest(pe, t), nearest(ae, t)
            if p is None or a is None:
                continue
            self.n += 1
            for k, d in enumerate((t - p, t - a, p - a)):
                d = abs(d) * 86400.0
                self.sum[k] += d
                if d > self.max[k][0]:
                    self.max[k] = (d, t)
        self.only[0] |= unmatched_dates(ours, pe, offset)
        self.only[1] |= unmatched_dates(pe, ours, offset)
        self.only[2] |= unmatched_dates(ours, ae, offset)
        self.only[3] |= unmatched_dates(ae, ours, offset)


def date_text(jd):
    y, m, d = ephem.Date(jd - 2415020.0).triple()
    return "%04d-%02d-%02d" % (y, m, int(d))


def main():
    """Runs the comparison and prints the tables."""
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--first", type=int, default=1900)
    parser.add_argument("--last", type=int, default=2100)
    parser.add_argument("--every", type=int, default=10, help="sample every N-th year")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    parser.add_argument("--sites", default="0,1,2,3")
    parser.add_argument("--bodies", default=",".join(BODIES))
    parser.add_argument("--ours", default=None,
                        help="the accurate_events binary (a copy, to keep building meanwhile)")
    parser.add_argument("--details", action="store_true",
                        help="list the dates of the largest differences and of one-sided events")
    args = parser.parse_args()
    if args.ours:
        set_ours(os.path.abspath(args.ours))
    if not os.path.exists(OURS):
        sys.exit("build accurate_events first: cmake --build build --target accurate_events")
    sites = [int(s) for s in args.sites.split(",")]
    bodies = args.bodies.split(",")
    years = list(range(args.first, args.last + 1, args.every))
    jobs = [(s, b, y) for s in sites for b in bodies for y in years]
    stats = {}
    hung = []
    with Pool(args.jobs, initializer=set_ours, initargs=(OURS,)) as pool:
        for s, b, y, ours, pe, ae in pool.imap_unordered(job, jobs):
            hung += [(s,) + h for h in pe.pop("hung")]
            for e in EVENTS[b]:
                st = stats.setdefault((s, b, e), Stats())
                st.add(ours[e], pe[e], ae[e], SITES[s][3])
    print("Years %d-%d, every %d-th (%d years); seconds; only: dates with an event of one side only"
          % (args.first, args.last, args.every, len(years)))
    for s, b, e, d in sorted({(s, b, e, date_text(jd)) for s, b, e, jd in hung}):
        print("PyEphem's search hung (abandoned after %.1f s, the walk resumed an hour later): "
              "%s, %s %s, %s" % (PYEPHEM_CALL_LIMIT, SITES[s][0], b, e, d))
    for s in sites:
        print("\n### %s (zone %+d min)\n" % (SITES[s][0], SITES[s][3]))
        print("| body | event | events | vs PyEphem mean / max | vs Astronomy Engine mean / max "
              "| PyEphem vs AE mean / max | one side: ours, not PE / PE, not ours / ours, not AE / AE, not ours |")
        print("|---|---|---:|---:|---:|---:|---:|")
        for b in bodies:
            for e in EVENTS[b]:
                st = stats[(s, b, e)]
                n = max(st.n, 1)
                cells = ["%.2f / %.2f" % (st.sum[k] / n, st.max[k][0]) for k in range(3)]
                print("| %s | %s | %d | %s | %s | %s | %d / %d / %d / %d |" % (
                    b, e, st.n, cells[0], cells[1], cells[2], len(st.only[0]), len(st.only[1]),
                    len(st.only[2]), len(st.only[3])))
                if args.details:
                    for k, name in enumerate(("ours-PE", "ours-AE", "PE-AE")):
                        if st.max[k][1] is not None:
                            print("    max %s %.2f s at %s UT" % (name, st.max[k][0],
                                                                  ephem.Date(st.max[k][1] - 2415020.0)))
                    for k, name in enumerate(("ours, not PyEphem", "PyEphem, not ours",
                                              "ours, not AE", "AE, not ours")):
                        if st.only[k]:
                            print("    %s: %s" % (name, " ".join(
                                date_text(n - 0.5) for n in sorted(st.only[k])[:12])))


if __name__ == "__main__":
    main()
