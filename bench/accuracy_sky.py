#!/usr/bin/python3
"""How far the accurate method's twilights, lower transits, the Moon's phases
and the planets' magnitudes are from Astronomy Engine's and PyEphem's.

Whole years are sampled from 1900 to 2100 (every --every-th year) at four
sites. Ours come from build/accurate_events (the accurate method, CSV with
milliseconds), the peer's from bench/peers/astronomy_sky.js:

  civil-dawn/dusk, nautical-dawn/dusk   SearchAltitude of the Sun's centre
                                        at -6 and -12 degrees
  lower-transit (Sun, Moon, Jupiter)    SearchHourAngle 12
  phases                                SearchMoonQuarter (site-free)
  magnitudes                            Illumination, at 0h UT of 1 January
                                        and 1 July of each year sampled

PyEphem (bench/setup-peers.sh): pressure 0, horizon -6 and -12 with the
Sun's centre, next_antitransit, next_new_moon and the other quarters.

Each event of ours is matched with each peer's nearest within an hour.
Printed per site and phenomenon: events matched, mean and largest
|ours - peer| in seconds, events of one side without a match; then the
phases; then per planet the mean and largest |magnitude difference|.

    (cd bench && npm ci) && cmake --build build --target accurate_events
    bash bench/setup-peers.sh && /usr/bin/python3 bench/accuracy_sky.py [--every 10] [--jobs 6]
"""
import argparse
import bisect
import math
import os
import subprocess
import sys
from multiprocessing import Pool

try:
    import ephem
except ImportError:
    sys.exit("PyEphem is missing: run bench/setup-peers.sh")

HERE = os.path.dirname(os.path.abspath(__file__))
OURS = os.path.join(os.path.dirname(HERE), "build", "accurate_events")
PEER = os.path.join(HERE, "peers", "astronomy_sky.js")

SITES = [
    ("44.4° N 26.1° E", 44.4139, 26.0963, 120),
    ("60° N 10.75° E", 60.0, 10.75, 60),
    ("33.9° S 18.4° E", -33.9, 18.4, 120),
    ("0.2° S 78.5° W", -0.18, -78.47, -300),
]
TWILIGHTS = ["civil-dawn", "civil-dusk", "nautical-dawn", "nautical-dusk"]
LOWER = ["sun", "moon", "jupiter"]
QUARTERS = ["new-moon", "first-quarter", "full-moon", "last-quarter"]
MATCH = 1.0 / 24.0


def day_number(y, m, d):
    a = (14 - m) // 12
    yy, mm = y + 4800 - a, m + 12 * a - 3
    return d + (153 * mm + 2) // 5 + 365 * yy + yy // 4 - yy // 100 + yy // 400 - 32045


def parse_ut(text):
    date, clock = text.rstrip("Z").split("T")
    y, m, d = (int(x) for x in date.split("-"))
    hh, mm, ss = clock.split(":")
    return day_number(y, m, d) - 0.5 + (int(hh) * 3600 + int(mm) * 60 + float(ss)) / 86400.0


def ours(site, bodies, events, year):
    _, lat, lon, offset = site
    days = day_number(year + 1, 1, 1) - day_number(year, 1, 1)
    sign = "+" if offset >= 0 else "-"
    out = subprocess.run([OURS, "--bodies", bodies, "--events", events, "--start", "%04d-01-01" % year,
                          "--days", str(days), "--latitude", repr(lat), "--longitude", repr(lon),
                          "--offset", "%s%02d:%02d" % (sign, abs(offset) // 60, abs(offset) % 60), "--precise"],
                         capture_output=True, text=True, check=True).stdout
    found = {}
    for line in out.splitlines()[1:]:
        f = line.split(",")
        if f[6] == "event":
            found.setdefault(f[1] + " " + f[2], []).append(parse_ut(f[5]))
    return found


def span(site, year):
    off = site[3] / 1440.0
    return day_number(year, 1, 1) - 0.5 - off, day_number(year + 1, 1, 1) - 0.5 - off


def peer(args):
    out = subprocess.run(["node", PEER] + [str(a) for a in args], capture_output=True, text=True,
                         check=True).stdout
    found = {}
    for line in out.splitlines():
        k, v = line.split()
        found.setdefault(k, []).append(float(v))
    return found


def pyephem_events(site, year):
    """PyEphem's: pressure 0, the Sun's centre at -6 and -12 degrees;
    next_antitransit for the lower transit."""
    first, last = span(site, year)
    obs = ephem.Observer()
    obs.lat, obs.lon = math.radians(site[1]), math.radians(site[2])
    obs.elevation, obs.pressure = 0.0, 0.0
    out = {}
    dublin = 2415020.0
    for event in TWILIGHTS + [b + " lower-transit" for b in LOWER]:
        body = getattr(ephem, event.split()[0].capitalize())() if "lower" in event else ephem.Sun()
        if "lower" in event:
            step = lambda t: obs.next_antitransit(body, start=t)
        else:
            obs.horizon = "-6" if event.startswith("civil") else "-12"
            rising = event.endswith("dawn")
            step = (lambda t: obs.next_rising(body, start=t, use_center=True)) if rising else \
                (lambda t: obs.next_setting(body, start=t, use_center=True))
        found, t = [], first - dublin
        while t < last - dublin:
            try:
                e = float(step(t))
            except (ephem.AlwaysUpError, ephem.NeverUpError):
                t += 1.0
                continue
            if e >= last - dublin:
                break
            found.append(e + dublin)
            t = e + 1.0 / 1440.0
        out[event] = found
    return out


def pyephem_quarters(first, last):
    out = {}
    for q, f in zip(QUARTERS, (ephem.next_new_moon, ephem.next_first_quarter_moon, ephem.next_full_moon,
                               ephem.next_last_quarter_moon)):
        t, found = first - 2415020.0, []
        while True:
            e = float(f(t))
            if e >= last - 2415020.0:
                break
            found.append(e + 2415020.0)
            t = e + 1.0
        out[q] = found
    return out


def job(task):
    kind, site_index, year = task
    site = SITES[site_index]
    first, last = span(site, year)
    if kind == "events":
        o = ours(site, "sun,moon,jupiter", ",".join(TWILIGHTS + ["lower-transit"]), year)
        events = TWILIGHTS + [b + "-lower-transit" for b in LOWER]
        p = peer(["events", ",".join(events), "%.9f" % first, "%.9f" % last, site[1], site[2]])
        pe = pyephem_events(site, year)
        pairs = {}
        for e in TWILIGHTS:
            pairs[e] = (o.get("sun " + e, []), p.get(e, []), pe[e])
        for b in LOWER:
            k = b + " lower-transit"
            pairs[k] = (o.get(k, []), p.get(b + "-lower-transit", []), pe[k])
        return kind, site_index, year, pairs
    if kind == "phases":
        o = ours(SITES[0], "moon", ",".join(QUARTERS), year)
        p = peer(["quarters", "%.9f" % first, "%.9f" % last])
        pe = pyephem_quarters(first, last)
        return kind, site_index, year, {q: (o.get("moon " + q, []), p.get(q, []), pe[q]) for q in QUARTERS}
    mags = {}
    for month in (1, 7):
        jd = day_number(year, month, 1) - 0.5
        a = subprocess.run([OURS, "--magnitudes", "%.6f" % jd], capture_output=True, text=True, check=True).stdout
        b = peer(["magnitudes", "%.6f" % jd])
        for line in a.splitlines():
            name, v = line.split()
            mags.setdefault(name, []).append(abs(float(v) - b[name][0]))
    return kind, site_index, year, mags


def matched(ours_list, peer_list):
    peer_sorted = sorted(peer_list)
    diffs, lone = [], 0
    for t in ours_list:
        i = bisect.bisect_left(peer_sorted, t)
        near = [peer_sorted[j] for j in (i - 1, i) if 0 <= j < len(peer_sorted)]
        best = min(near, key=lambda x: abs(x - t)) if near else None
        if best is None or abs(best - t) > MATCH:
            lone += 1
        else:
            diffs.append(abs(best - t) * 86400.0)
    return diffs, lone


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--every", type=int, default=10)
    ap.add_argument("--jobs", type=int, default=6)
    a = ap.parse_args()
    years = list(range(1900, 2101, a.every))
    tasks = [("events", s, y) for s in range(len(SITES)) for y in years]
    tasks += [("phases", 0, y) for y in years] + [("magnitudes", 0, y) for y in years]
    with Pool(a.jobs) as pool:
        results = pool.map(job, tasks)
    table = {}
    for kind, s, y, data in results:
        for k, v in data.items():
            key = (kind, s, k)
            if kind == "magnitudes":
                table.setdefault(key, []).extend(v)
            else:
                t = table.setdefault(key, [[], 0, 0, [], 0, 0])
                d, lone = matched(v[0], v[1])
                t[0].extend(d)
                t[1] += lone
                t[2] += len(v[1]) - len(d)
                d, lone = matched(v[0], v[2])
                t[3].extend(d)
                t[4] += lone
                t[5] += len(v[2]) - len(d)
    print("years %d-%d every %d; seconds against Astronomy Engine (AE) and PyEphem (PE)" %
          (years[0], years[-1], a.every))
    print("%-18s %-22s %7s %8s %8s %9s | %8s %8s %9s" % ("site", "phenomenon", "events", "AE mean", "AE max",
                                                         "one side", "PE mean", "PE max", "one side"))
    mean = lambda d: sum(d) / len(d) if d else float("nan")
    for (kind, s, k), v in sorted(table.items()):
        if kind == "magnitudes":
            continue
        site = "(geocentric)" if kind == "phases" else SITES[s][0]
        print("%-18s %-22s %7d %8.2f %8.2f %4d/%-4d | %8.2f %8.2f %4d/%-4d" %
              (site, k, len(v[0]), mean(v[0]), max(v[0]) if v[0] else float("nan"), v[1], v[2],
               mean(v[3]), max(v[3]) if v[3] else float("nan"), v[4], v[5]))
    print("\nmagnitudes (2018 phase curves) against Illumination, |difference| in magnitudes")
    for (kind, s, k), v in sorted(table.items()):
        if kind == "magnitudes":
            print("%-10s mean %.3f max %.3f over %d instants" % (k, sum(v) / len(v), max(v), len(v)))


if __name__ == "__main__":
    main()
