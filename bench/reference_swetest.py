#!/usr/bin/python3
"""How far the accurate method's times are from a JPL-grade reference.

The reference: Debian's swetest (package swetest, with swe-data: compressed
files of the JPL development ephemeris DE431), called here as a separate
program and never linked. For each of our events it gives the topocentric
apparent altitude (no refraction) and azimuth at our time and 30 s either
side; the error of our time is the altitude's distance from the event's
horizon over its rate (rise, set: -34' for a planet's centre, -34' minus the
semi-diameter for the Sun's and the Moon's upper limb, the same circles as
ours) or the azimuth's distance from the meridian over its rate (transit).
Its models are set to the IAU's (AMOD below); its Delta T stays its own.

    apt-get install swetest swe-data
    cmake --build build --target accurate_events
    /usr/bin/python3 bench/reference_swetest.py --first 2000 --years 51 --every 7 [--jobs 6]
    /usr/bin/python3 bench/reference_swetest.py --ours OTHER/accurate_events ...

Printed per body: events, mean and largest |ours - reference| in seconds,
and the largest below 60 degrees of latitude; with --peers the same for
PyEphem (python3-ephem; pressure 0, horizon -0:34, use_center for the
planets, next_transit) and Astronomy Engine (bench/peers/astronomy_events.js;
npm ci in bench/) at their times of the same events (the peer's event within
an hour of ours; PyEphem's calls that hang are abandoned after 2 s). Before the run it checks that
swetest reads its DE431 files (its positions differ from its own fallback
theory's).
"""
import argparse
import bisect
import math
import os
import signal
import subprocess
import sys
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)

# (label, latitude, longitude east, zone offset)
SITES = [
    ("44.4N", 44.4139, 26.0963, "+02:00"),
    ("60N", 60.0, 10.75, "+01:00"),
    ("33.9S", -33.9, 18.4, "+02:00"),
]
BODIES = ["sun", "moon", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune"]
SWE_CODE = {"sun": 0, "moon": 1, "mercury": 2, "venus": 3, "mars": 4, "jupiter": 5,
            "saturn": 6, "uranus": 7, "neptune": 8}
HORIZON = -34.0 / 60.0
SUN_SEMI_DIAMETER_AT_1AU = 959.63 / 3600.0  # degrees
MOON_RADIUS_AU = 0.2725 * 6378137.0 / 149597870700.0
STEP = 30.0  # seconds
# swetest's models: Delta T its default; precession IAU 2006 (long- and
# short-term), nutation IAU 2000A, frame bias IAU 2006, sidereal time IERS
# 2010 (the Earth rotation angle, as ours): its default sidereal time departs
# from it outside 1850-2050, its default precession and nutation are others.
AMOD = "-amod0,8,8,3,0,0,0,3"


def swetest(body, jd, lat, lon, extra=()):
    args = ["swetest", "-bj%.9f" % (jd - STEP / 86400.0), "-ut", "-p%d" % SWE_CODE[body],
            "-fJhiR", "-topo%.6f,%.6f,0" % (lon, lat), "-geopos%.6f,%.6f,0" % (lon, lat),
            "-head", "-n3", "-s%ds" % STEP, AMOD] + list(extra)
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout.split("\n")
    rows = []
    for line in out:
        fields = line.split()
        if len(fields) != 4:
            continue
        try:
            rows.append([float(f) for f in fields])
        except ValueError:
            continue  # the lines naming the models
    if len(rows) != 3 or any(len(r) != 4 for r in rows):
        raise RuntimeError("swetest: unexpected output " + repr(out[:6]))
    return rows  # [jd, altitude, azimuth, distance] at t - 30 s, t, t + 30 s


def swetest_delta_t(jd):
    out = subprocess.run(["swetest", "-bj%.6f" % jd, "-ut", "-p0", "-n1", AMOD], capture_output=True,
                         text=True, check=True).stdout
    for line in out.splitlines():
        if "delta t:" in line:
            return float(line.split("delta t:")[1].split()[0])
    raise RuntimeError("swetest: no delta t")


def swetest_models():
    args = ["swetest", "-bj2460000.5", "-ut", "-p4", "-fJh", "-topo26.1,44.4,0", "-geopos26.1,44.4,0",
            "-n1", AMOD]
    return subprocess.run(args, capture_output=True, text=True, check=True).stdout


def error_of(task):
    body, event, jd, lat, lon = task
    rows = swetest(body, jd, lat, lon)
    if event == "transit":
        # Azimuth from the south: the meridian is 0 or 180.
        az = [r[2] for r in rows]
        target = 0.0 if abs(math.remainder(az[1], 360.0)) < 90.0 else 180.0
        f = [math.remainder(a - target, 360.0) for a in az]
    else:
        f = []
        for r in rows:
            h0 = HORIZON
            if body == "sun":
                h0 -= SUN_SEMI_DIAMETER_AT_1AU / r[3]
            elif body == "moon":
                h0 -= math.degrees(math.asin(MOON_RADIUS_AU / r[3]))
            f.append(r[1] - h0)
    rate = (f[2] - f[0]) / (2 * STEP)
    if rate == 0:
        return None
    return f[1] / rate


class Hung(Exception):
    pass


def _alarm(signum, frame):
    raise Hung()


def pyephem_time(task):
    """PyEphem's time of the same event: its next one from an hour before ours."""
    import ephem
    body, event, jd, lat, lon = task
    obs = ephem.Observer()
    obs.lat, obs.lon = math.radians(lat), math.radians(lon)
    obs.elevation = 0.0
    obs.pressure = 0.0
    obs.horizon = "-0:34"
    b = getattr(ephem, body.capitalize())()
    centre = body not in ("sun", "moon")
    start = jd - 2415020.0 - 1.0 / 24.0
    signal.signal(signal.SIGALRM, _alarm)
    signal.setitimer(signal.ITIMER_REAL, 2.0)
    try:
        if event == "rise":
            e = obs.next_rising(b, start=start, use_center=centre)
        elif event == "set":
            e = obs.next_setting(b, start=start, use_center=centre)
        else:
            e = obs.next_transit(b, start=start)
    except (ephem.CircumpolarError, Hung):
        return None
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
    e = float(e) + 2415020.0
    return e if abs(e - jd) < 1.0 / 24.0 else None


def error_at_peer(task_and_time):
    task, t = task_and_time
    if t is None:
        return None
    return error_of((task[0], task[1], t, task[3], task[4]))


def pyephem_error(task):
    return error_at_peer((task, pyephem_time(task)))


def astronomy_engine_times(lat, lon, body, first_jd, last_jd):
    out = subprocess.run(["node", os.path.join(HERE, "peers", "astronomy_events.js"), body,
                          "rise,set,transit", "%.6f" % first_jd, "%.6f" % last_jd, str(lat), str(lon)],
                         capture_output=True, text=True, check=True).stdout
    times = {"rise": [], "set": [], "transit": []}
    for line in out.splitlines():
        event, jd = line.split()
        times[event].append(float(jd))
    return times


def nearest(sorted_times, jd):
    i = bisect.bisect_left(sorted_times, jd)
    best = None
    for j in (i - 1, i):
        if 0 <= j < len(sorted_times) and abs(sorted_times[j] - jd) < 1.0 / 24.0:
            if best is None or abs(sorted_times[j] - jd) < abs(best - jd):
                best = sorted_times[j]
    return best


def jd_of_iso(ut):
    # 2025-01-01T05:51:48.184Z (proleptic Gregorian from 1582 Oct 15; the
    # walk's Julian calendar before)
    date, time = ut.rstrip("Z").split("T")
    neg = date.startswith("-")
    y, m, d = (int(x) for x in date.lstrip("-").split("-"))
    if neg:
        y = -y
    hh, mm, ss = time.split(":")
    a = (14 - m) // 12
    yy, mo = y + 4800 - a, m + 12 * a - 3
    if (y, m, d) >= (1582, 10, 15):
        jdn = d + (153 * mo + 2) // 5 + 365 * yy + yy // 4 - yy // 100 + yy // 400 - 32045
    else:
        jdn = d + (153 * mo + 2) // 5 + 365 * yy + yy // 4 - 32083
    return jdn - 0.5 + (int(hh) * 3600 + int(mm) * 60 + float(ss)) / 86400.0


def date_of_jd(jd):
    """The calendar date (the walk's: Julian before 1582 October 15) of the
    day that begins at jd (a .5 Julian Date)."""
    z = int(jd + 0.5)
    if z >= 2299161:
        alpha = int((z - 1867216.25) / 36524.25)
        a = z + 1 + alpha - alpha // 4
    else:
        a = z
    b = a + 1524
    c = int((b - 122.1) / 365.25)
    d = int(365.25 * c)
    e = int((b - d) / 30.6001)
    day = b - d - int(30.6001 * e)
    month = e - 1 if e < 14 else e - 13
    year = c - 4716 if month > 2 else c - 4715
    return year, month, day


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ours", default=os.path.join(REPO, "build", "accurate_events"))
    ap.add_argument("--first", type=int, default=2000)
    ap.add_argument("--years", type=int, default=51)
    ap.add_argument("--every", type=int, default=7, help="every N-th date")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--peers", action="store_true", help="PyEphem and Astronomy Engine beside ours")
    ap.add_argument("--match-delta-t", action="store_true",
                    help="sparse samples: each date's run with the reference's Delta T (--delta-t)")
    args = ap.parse_args()
    if args.peers and args.every >= 30:
        sys.exit("--peers walks the whole span: give --every under 30")

    # The reference must be its JPL files, not its fallback theory, with the
    # IAU's sidereal time.
    models = swetest_models()
    for needed in ("JPL eph. 431", "compressed files sepl", "Sid. time: IERS Convention 2010",
                   "Precession: IAU 2006", "Nutation: IAU 2000A"):
        if needed not in models:
            sys.exit("swetest: not '%s' (install swe-data):\n%s" % (needed, models))
    jpl = swetest("mars", 2460000.5, 44.4, 26.1)
    fallback = swetest("mars", 2460000.5, 44.4, 26.1, ["-emos"])
    if abs(jpl[1][1] - fallback[1][1]) < 1e-9:
        sys.exit("swetest gives its fallback theory: install swe-data")

    first_jd = jd_of_iso("%d-01-01T00:00:00Z" % args.first)
    days = round(jd_of_iso("%d-01-01T00:00:00Z" % (args.first + args.years)) - first_jd)
    tasks = []
    for label, lat, lon, offset in SITES:
        # A whole span in one run, or (sparse samples) one run per sampled date.
        spans = [(0, days)] if args.every < 30 else [(d, 1) for d in range(0, days, args.every)]
        for start, count in spans:
            y, m, d = date_of_jd(first_jd + start)
            extra = []
            if args.match_delta_t and count == 1:
                extra = ["--delta-t", "%.3f" % swetest_delta_t(first_jd + start + 0.5)]
            out = subprocess.run([args.ours] + extra + [ "--bodies", ",".join(BODIES), "--events", "rise,set,transit",
                                  "--start", "%04d-%02d-%02d" % (y, m, d), "--days", str(count),
                                  "--latitude", str(lat), "--longitude", str(lon), "--offset", offset,
                                  "--precise"], capture_output=True, text=True, check=True).stdout
            dates = {}
            for line in out.splitlines()[1:]:
                date, body, event, _, _, ut, state = line.split(",")
                if state != "event":
                    continue
                index = dates.setdefault(date, len(dates))
                if count > 1 and index % args.every:
                    continue
                tasks.append((label, lat, (body, event, jd_of_iso(ut), lat, lon)))
    columns = [("ours", None)]
    with Pool(args.jobs) as pool:
        columns[0] = ("ours", pool.map(error_of, [t[2] for t in tasks], chunksize=16))
        if args.peers:
            columns.append(("PyEphem", pool.map(pyephem_error, [t[2] for t in tasks], chunksize=16)))
            ae = {}
            for label, lat, lon, _ in SITES:
                for body in BODIES:
                    ae[(lat, body)] = astronomy_engine_times(lat, lon, body, first_jd - 1.0, first_jd + days + 1.0)
            pairs = [(t[2], nearest(ae[(t[1], t[2][0])][t[2][1]], t[2][2])) for t in tasks]
            columns.append(("Astronomy Engine", pool.map(error_at_peer, pairs, chunksize=16)))
    print("%d-%d, every %d-th date, sites %s; seconds, mean / max (max below 60°)" %
          (args.first, args.first + args.years - 1, args.every, ", ".join(s[0] for s in SITES)))
    print("| body | events | " + " | ".join(name for name, _ in columns) + " |")
    print("|---|---:|" + "---|" * len(columns))
    for body in BODIES:
        cells = []
        count = 0
        for name, errors in columns:
            e = [(abs(err), abs(t[1])) for t, err in zip(tasks, errors) if t[2][0] == body and err is not None]
            if name == "ours":
                count = len(e)
            if not e:
                cells.append("-")
                continue
            below = [x for x, lat in e if lat < 59.9]
            cells.append("%.2f / %.2f (%.2f)" % (sum(x for x, _ in e) / len(e), max(x for x, _ in e),
                                                 max(below) if below else 0))
        print("| %s | %d | %s |" % (body, count, " | ".join(cells)))

if __name__ == "__main__":
    main()
