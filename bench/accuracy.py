#!/usr/bin/python3
"""How far planet-events' times are from PyEphem's, date by date.

For every site, planet and phenomenon the program computes the span of dates
(default 2000-01-01 to 2030-12-31) in batch mode, and PyEphem walks the same
span continuously (bench/peers/ephem_events.py: pressure 0, horizon -0:34, the
planet's centre, next_transit for the transit), each event sorted into its
local date (local = UT + zone).

Each of our events on a date where both sides have one is compared with the
nearest PyEphem event in time (so an event just across local midnight is
still matched with its counterpart). Printed per site, planet and phenomenon:

  dates       dates compared
  both        dates on which both sides have at least one event
  mean |d|    mean |ours - PyEphem| in minutes (ours is rounded to the minute)
  max |d|     the largest |ours - PyEphem| in minutes, and its date
  off 0h UT   the largest |ours - PyEphem| of the events more than 15 minutes
              from 0h UT (the program searches day by day in UT; the largest
              differences sit just before 0h UT)
  mean d      mean signed ours - PyEphem in minutes (a systematic offset)
  first → last year  the same over the first and over the last 365 dates
  same line   share of dates whose time fields equal PyEphem's rounded alike
  one side    dates on which only one side has an event: ours only / PyEphem only
  1 vs 2      dates with one event on one side and two on the other

    bench/setup-peers.sh && make build
    /usr/bin/python3 bench/accuracy.py [--start 2000-01-01] [--end 2030-12-31] [--jobs N]

With --sun, the Sun instead: our table run (--planet sun --format csv, times
to the second) against PyEphem's Sun with pressure 0, the centre on a horizon
of -0:50 (rising, setting) and of -18 degrees (dawn, dusk), at the three sites
and, for the states up / down, at 78 N 15.6 E: per local date, PyEphem's
events from local midnight to the next, its AlwaysUpError / NeverUpError as
up / down; each of our events is compared with the nearest PyEphem event of
its date or of the dates beside it.

    /usr/bin/python3 bench/accuracy.py --sun [--start 2000-01-01] [--end 2030-12-31]
"""
import argparse
import bisect
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
from multiprocessing import Pool

try:
    import ephem  # noqa: F401  (Debian's python3-ephem lives under /usr/bin/python3)
except ImportError:
    if os.path.exists("/usr/bin/python3") and \
            os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("PyEphem is missing: run bench/setup-peers.sh")

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(HERE, "peers"))
import ephem_events  # noqa: E402

PLANET_NAMES = {1: "Mercury", 2: "Venus", 3: "Mars", 4: "Jupiter", 5: "Saturn", 6: "Uranus",
                7: "Neptune"}
EVENT_NAMES = {1: "rise", 2: "set", 3: "transit"}
RESULT_FILES = {1: "raspl.dat", 2: "appl.dat", 3: "tmpl.dat"}

# (label, latitude deg, longitude deg east, zone h)
SITES = [
    ("44.4° N 26.1° E (Bucharest), zone 2", 44.4139, 1.7397541 * 15.0, 2),
    ("60° N 10.75° E, zone 1", 60.0, 10.75, 1),
    ("33.9° S 18.4° E, zone 2", -33.9, 18.4, 2),
]

LINE = re.compile(r"^\s*\S+ (?:rasarit|apus|trecere la meridian) +(\d+)\. *(\d+)\. *(-?\d+) :"
                  r" +(-?\d+) +(-?\d+)(?: ; +(-?\d+) +(-?\d+))?\s*$")
NO_EVENT_HOURS = 1000
MATCH_LIMIT = 180.0  # minutes: farther than this, two events are not the same one
NEAR_UT_MIDNIGHT = 15.0  # minutes either side of 0h UT, where the daily search changes day


def parse_ours(path, first_day, days):
    """Our events from a result file: ({day number: [local minutes after
    midnight, ...]}, {day number: [(hours, minutes) as written, ...]}, steps).

    steps counts the lines whose date is not the day after the previous line's
    in PyEphem's calendar (Julian before 1582-10-15), and the lines naming a
    date that calendar lacks, which are left out."""
    with open(path, "rb") as f:
        raw = f.read().decode("ascii")
    lines = raw.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) != days:
        raise RuntimeError("%s holds %d lines, not %d" % (path, len(lines), days))
    out = {}
    fields = {}  # {day number: [(hours, minutes) as written, ...]}
    expected = first_day
    steps = 0
    for line in lines:
        m = LINE.match(line)
        if not m:
            raise RuntimeError("unreadable line in %s: %r" % (path, line))
        d, mo, y = int(m.group(1)), int(m.group(2)), int(m.group(3))
        n = ephem_events.day_number(y, mo, d)
        if ephem_events.date_of_day_number(n) != (y, mo, d) or n in out:
            steps += 1  # no such date in PyEphem's calendar (or named twice): left out
            continue
        if n != expected:
            steps += 1
        expected = n + 1
        h1, m1 = int(m.group(4)), int(m.group(5))
        times = []
        if h1 != NO_EVENT_HOURS:
            times.append(h1 * 60 + m1)  # minutes may be 60: 7 h 60 min is 8:00
            if m.group(6) is not None:
                times.append(int(m.group(6)) * 60 + int(m.group(7)))
        out[n] = times
        fields[n] = [(h1, m1)] if m.group(6) is None else \
            [(h1, m1), (int(m.group(6)), int(m.group(7)))]
    return out, fields, steps


def split_like_ours(minutes):
    h = math.trunc(minutes / 60.0)
    return h, int(round(minutes - 60.0 * h))


def compare(job):
    site_index, planet, event, first_day, days, binary = job
    label, lat, lon_deg, zone = SITES[site_index]
    work = tempfile.mkdtemp(prefix="pe-acc-")
    try:
        y, m, d = ephem_events.date_of_day_number(first_day)
        start = "%04d-%02d-%02d" % (y, m, d) if y >= 0 else "-%04d-%02d-%02d" % (-y, m, d)
        cmd = [binary, "--planet", str(planet), "--event", str(event), "--start=" + start,
               "--days", str(days), "--latitude", repr(lat), "--longitude", repr(lon_deg / 15.0),
               "--zone", str(zone), "--dir", work, "--quiet"]
        proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if proc.returncode != 0:
            raise RuntimeError("failed (%d): %s\n%s" % (proc.returncode, " ".join(cmd), proc.stderr))
        ours, fields, steps = parse_ours(os.path.join(work, RESULT_FILES[event]), first_day, days)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    span = max(ours) - first_day + 1
    peer_events = ephem_events.walk_events(planet, event, first_day, span, lat, lon_deg, zone)
    peer = {}
    for n, h in peer_events:
        peer.setdefault(n, []).append(h * 60.0)
    # Every PyEphem event on one time line (minutes from day 0), for nearest matches.
    line = [n * 1440.0 + h * 60.0 for n, h in peer_events]

    diffs = []      # (ours - PyEphem in minutes, day number)
    one_side = []   # (day number, our minutes, PyEphem minutes)
    away = []       # |ours - PyEphem| of events farther than NEAR_UT_MIDNIGHT from 0h UT
    both = ours_only = peer_only = one_vs_two = same = unmatched = 0
    for n in sorted(ours):
        o, p = ours.get(n, []), peer.get(n, [])
        if o and p:
            both += 1
            if len(o) != len(p):
                one_vs_two += 1
            elif [split_like_ours(x) for x in p] == fields[n]:
                same += 1
            for x in o:
                t = n * 1440.0 + x
                i = bisect.bisect_left(line, t)
                near = min((line[j] for j in (i - 1, i) if 0 <= j < len(line)),
                           key=lambda v: abs(v - t))
                if abs(t - near) <= MATCH_LIMIT:
                    diffs.append((t - near, n))
                    ut = (near - 60.0 * zone) % 1440.0  # PyEphem's event, minutes after 0h UT
                    if min(ut, 1440.0 - ut) > NEAR_UT_MIDNIGHT:
                        away.append(abs(t - near))
                else:
                    unmatched += 1
        elif o:
            ours_only += 1
            one_side.append((n, o, []))
        elif p:
            peer_only += 1
            one_side.append((n, [], p))
        else:
            same += 1  # both lines say 1000  0
    absd = [abs(x) for x, _ in diffs]
    worst = max(diffs, key=lambda x: abs(x[0]))[1] if diffs else None
    first_year = [x for x, n in diffs if n < first_day + 365]
    last_year = [x for x, n in diffs if n >= first_day + days - 365]
    return {
        "site": site_index, "planet": planet, "event": event, "dates": len(ours), "both": both,
        "mean_abs": sum(absd) / len(absd) if absd else float("nan"),
        "max_abs": max(absd) if absd else float("nan"),
        "max_away": max(away) if away else float("nan"),
        "mean": sum(x for x, _ in diffs) / len(diffs) if diffs else float("nan"),
        "worst_day": worst,
        "first_year": sum(first_year) / len(first_year) if first_year else float("nan"),
        "last_year": sum(last_year) / len(last_year) if last_year else float("nan"),
        "one_side": one_side, "steps": steps,
        "same": same / len(ours), "ours_only": ours_only, "peer_only": peer_only,
        "one_vs_two": one_vs_two, "unmatched": unmatched,
    }


# The Sun: (our --event word, PyEphem's horizon, rising?)
SUN_EVENTS = [("dawn", "-18", True), ("rise", "-0:50", True), ("set", "-0:50", False),
              ("dusk", "-18", False)]
POLAR_SITE = ("78° N 15.6° E, zone 1", 78.0, 15.6, 1)


def sun_ours(binary, lat, lon_deg, zone, start, days):
    """Our Sun rows: {(event, day number): (state, [local seconds after midnight])}."""
    cmd = [binary, "--planet", "sun", "--event", ",".join(e for e, _, _ in SUN_EVENTS), "--format", "csv",
           "--start=" + start, "--days", str(days), "--latitude", repr(lat), "--longitude",
           repr(lon_deg / 15.0), "--zone", str(zone)]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout.splitlines()[1:]
    rows = {}
    for line in out:
        date, _, event, local, _, _, state = line.split(",")
        neg = date.startswith("-")
        y, m, d = (int(x) for x in date.lstrip("-").split("-"))
        n = ephem_events.day_number(-y if neg else y, m, d)
        entry = rows.setdefault((event, n), [state, []])
        if state == "event":
            h, mi, sec = (int(x) for x in local.split(":"))
            entry[1].append(h * 3600 + mi * 60 + sec)
    return rows


def sun_peer(event, horizon, rising, lat, lon_deg, zone, first_day, days):
    """PyEphem's: {day number: (state, [local seconds after midnight])}."""
    obs = ephem_events.make_observer(lat, lon_deg)
    obs.horizon = horizon
    sun = ephem.Sun()
    step = obs.next_rising if rising else obs.next_setting
    out = {}
    for n in range(first_day, first_day + days):
        start = n - 0.5 - zone / 24.0  # local midnight, Dublin Julian date
        times = []
        state = "none"
        t = start
        while True:
            try:
                e = float(step(sun, start=t, use_center=True))
            except ephem.AlwaysUpError:
                state = "up" if not times else state
                break
            except ephem.NeverUpError:
                state = "down" if not times else state
                break
            if e >= start + 1.0:
                break
            times.append((e - start) * 86400.0)
            state = "event"
            t = e + 1.0 / 1440.0
        out[n] = (state, times)
    return out


def sun_compare(job):
    site, event, horizon, rising, first_day, days, start, binary = job
    label, lat, lon_deg, zone = site
    ours = sun_ours(binary, lat, lon_deg, zone, start, days)
    peer = sun_peer(event, horizon, rising, lat, lon_deg, zone, first_day, days)
    diffs, one_side, states, state_mismatch = [], 0, {}, 0
    for n in range(first_day, first_day + days):
        o_state, o_times = ours.get((event, n), ["missing", []])
        p_state, p_times = peer[n]
        if o_state != "event" or p_state != "event":
            if o_state != p_state:
                if "event" in (o_state, p_state):
                    one_side += 1
                else:
                    state_mismatch += 1
            else:
                states[o_state] = states.get(o_state, 0) + 1
            continue
        # The nearest PyEphem event, also on the dates beside (a grazing event
        # may fall just across local midnight on one side).
        near = [y + 86400.0 * k for k in (-1, 0, 1) for y in peer.get(n + k, ("", []))[1]]
        for x in o_times:
            diffs.append(min(abs(x - y) for y in near))
    return {"label": label, "event": event, "dates": days, "compared": len(diffs),
            "mean": sum(diffs) / len(diffs) / 60.0 if diffs else float("nan"),
            "max": max(diffs) / 60.0 if diffs else float("nan"),
            "one_side": one_side, "states": states, "state_mismatch": state_mismatch}


def sun_main(args):
    first, last = parse_date(args.start), parse_date(args.end)
    days = last - first + 1
    sites = [SITES[i] for i in range(len(SITES))] + [POLAR_SITE]
    jobs = [(site, e, h, r, first, days, args.start, args.binary) for site in sites for e, h, r in SUN_EVENTS]
    with Pool(max(1, min(args.jobs, len(jobs)))) as pool:
        results = pool.map(sun_compare, jobs, chunksize=1)
    print("The Sun against PyEphem %s, %s to %s (%d dates); |ours - PyEphem| in minutes, ours to the second."
          % (ephem.__version__, args.start, args.end, days))
    print()
    print("| site | event | events compared | mean \\|d\\| | max \\|d\\| | event on one side only "
          "| dates up / down / none (both) | states differing |")
    print("|---|---|---:|---:|---:|---:|---:|---:|")
    for r in results:
        st = r["states"]
        print("| %s | %s | %d | %.2f | %.2f | %d | %d / %d / %d | %d |" % (
            r["label"].split(",")[0], r["event"], r["compared"], r["mean"], r["max"], r["one_side"],
            st.get("up", 0), st.get("down", 0), st.get("none", 0), r["state_mismatch"]))


def parse_list(text, allowed):
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out.extend(range(int(a), int(b or a) + 1))
    if any(x not in allowed for x in out):
        sys.exit("out of range: %s" % text)
    return out


def parse_date(text):
    sign = -1 if text.startswith("-") else 1
    y, m, d = (int(x) for x in text.lstrip("-").split("-"))
    return ephem_events.day_number(sign * y, m, d)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(REPO, "build", "planet-events"))
    ap.add_argument("--start", default="2000-01-01")
    ap.add_argument("--end", default="2030-12-31", help="last date, included")
    ap.add_argument("--sites", default="1-3", help="1 = 44.4 N, 2 = 60 N, 3 = 33.9 S")
    ap.add_argument("--planets", default="1-7")
    ap.add_argument("--events", default="1-3")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--details", action="store_true",
                    help="also list the dates with an event on one side only")
    ap.add_argument("--sun", action="store_true", help="the Sun's rising, setting, dawn and dusk instead")
    args = ap.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("%s not found: run `make build` (or give --binary)" % args.binary)
    if args.sun:
        sun_main(args)
        return

    first, last = parse_date(args.start), parse_date(args.end)
    days = last - first + 1
    sites = [s - 1 for s in parse_list(args.sites, range(1, len(SITES) + 1))]
    planets = parse_list(args.planets, PLANET_NAMES)
    events = parse_list(args.events, EVENT_NAMES)
    jobs = [(s, p, e, first, days, args.binary) for s in sites for p in planets for e in events]
    with Pool(max(1, min(args.jobs, len(jobs)))) as pool:
        results = pool.map(compare, jobs, chunksize=1)

    print("Our times against PyEphem %s, %s to %s (%d dates); differences in minutes, ours - PyEphem."
          % (ephem.__version__, args.start, args.end, days))
    for s in sites:
        print()
        print("### %s" % SITES[s][0])
        print()
        print("| planet | event | dates | both | mean \\|d\\| | max \\|d\\| (on) | max \\|d\\| off 0h UT | mean d "
              "| mean d, first → last year | same line | one side (ours/PyEphem) | 1 vs 2 |")
        print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
        for r in (r for r in results if r["site"] == s):
            print("| %s | %s | %d | %d | %.2f | %.2f (%s) | %.2f | %+.2f | %+.2f → %+.2f | %.1f%% | %d (%d/%d) | %d |" % (
                PLANET_NAMES[r["planet"]], EVENT_NAMES[r["event"]], r["dates"], r["both"],
                r["mean_abs"], r["max_abs"], day_text(r["worst_day"]), r["max_away"], r["mean"],
                r["first_year"], r["last_year"], 100.0 * r["same"],
                r["ours_only"] + r["peer_only"], r["ours_only"], r["peer_only"], r["one_vs_two"]))
    steps = sum(r["steps"] for r in results)
    if steps:
        print()
        print("%d lines (all cases) did not follow the day before in PyEphem's calendar (Julian "
              "before 1582-10-15) or named a date it lacks; only dates both calendars have "
              "were compared." % steps)
    unmatched = sum(r["unmatched"] for r in results)
    if unmatched:
        print()
        print("%d of our events had no PyEphem event within %.0f minutes (left out of the means)."
              % (unmatched, MATCH_LIMIT))
    if args.details:
        print()
        print("Dates with an event on one side only (local hh:mm):")
        for r in results:
            for n, o, p in r["one_side"]:
                print("  %s, %s %s, %s: ours %s, PyEphem %s" % (
                    SITES[r["site"]][0].split(",")[0], PLANET_NAMES[r["planet"]],
                    EVENT_NAMES[r["event"]], day_text(n), clock_text(o), clock_text(p)))


def day_text(n):
    if n is None:
        return "-"
    y, m, d = ephem_events.date_of_day_number(n)
    return "%04d-%02d-%02d" % (y, m, d)


def clock_text(minutes):
    if not minutes:
        return "none"
    return " ; ".join("%02d:%05.2f" % (x // 60, x % 60) for x in minutes)

if __name__ == "__main__":
    main()
