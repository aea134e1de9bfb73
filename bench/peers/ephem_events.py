#!/usr/bin/python3
"""Peer for the benchmarks and the accuracy check: the local times of a
planet's rising, setting or meridian transit, date after date, with PyEphem.

PyEphem is set up as close to planet-events' method as it allows: no
refraction model (pressure 0), the horizon lowered 34', the planet's centre,
the transit by next_transit. The days are walked continuously: from local
midnight of the first date, each search starts just after the previous event,
and every event is sorted into its local date (local = UT + zone).

As a program it writes the result lines in planet-events' layout:

    ephem_events.py PLANET EVENT YYYY-MM-DD DAYS LAT LON_HOURS ZONE OUTFILE

and prints the seconds spent computing (without start-up and import) on
standard output.

Debian's python3-ephem is installed for /usr/bin/python3; under another
interpreter the module re-runs itself with /usr/bin/python3.
"""
import math
import os
import sys
import time

try:
    import ephem
except ImportError:  # pragma: no cover - depends on the interpreter
    if __name__ == "__main__" and os.path.exists("/usr/bin/python3") \
            and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

PLANETS = {1: "Mercury", 2: "Venus", 3: "Mars", 4: "Jupiter", 5: "Saturn", 6: "Uranus",
           7: "Neptune"}
NAMES = {1: "Mercur", 2: "Venus", 3: "Marte", 4: "Jupiter", 5: "Saturn", 6: "Uranus",
         7: "Neptun"}
WORDS = {1: "rasarit", 2: "apus", 3: "trecere la meridian"}

MINUTE = 1.0 / 1440.0


def day_number(year, month, day):
    """Integer day number of a calendar date (0 = 1899-12-31).

    Years are astronomical, as planet-events writes them (year 0 is 1 BC);
    PyEphem's calendar has no year 0 (-1 is 1 BC). Julian before 1582-10-15.
    """
    if year <= 0:
        year -= 1
    return int(round(float(ephem.Date((year, month, day))) + 0.5))


def date_of_day_number(n):
    """(astronomical year, month, day) of a day number from day_number()."""
    y, m, d = ephem.Date(n - 0.5 + 1e-7).triple()
    if y < 0:
        y += 1
    return y, m, int(d)


def make_observer(lat_deg, lon_deg):
    obs = ephem.Observer()
    obs.lat = math.radians(lat_deg)
    obs.lon = math.radians(lon_deg)
    obs.elevation = 0.0
    obs.pressure = 0.0          # no refraction model: the 34' below are the refraction
    obs.horizon = "-0:34"
    return obs


def walk_events(planet, event, first_day, days, lat_deg, lon_deg, zone):
    """Events from local midnight of day number first_day for `days` dates.

    Returns a list of (day number, local hours) sorted by time, every event
    of the span, each in the local date it falls in.
    """
    body = getattr(ephem, PLANETS[planet])()
    obs = make_observer(lat_deg, lon_deg)
    offset = zone / 24.0
    # Dublin Julian dates: day n's local midnight is n - 0.5 - zone/24 in UT.
    t = first_day - 0.5 - offset
    end = t + days
    if event == 1:
        step = lambda s: obs.next_rising(body, start=s, use_center=True)
    elif event == 2:
        step = lambda s: obs.next_setting(body, start=s, use_center=True)
    else:
        step = lambda s: obs.next_transit(body, start=s)
    out = []
    while t < end:
        try:
            e = float(step(t))
        except ephem.CircumpolarError:
            # No crossing in this circuit of the sky: go on from the next one.
            t = float(obs.next_antitransit(body, start=t)) + MINUTE
            continue
        if e < t - MINUTE:  # never walk backwards
            t += 1.0 / 24.0
            continue
        if e >= end:
            break
        local = e + 0.5 + offset
        n = math.floor(local)
        out.append((n, (local - n) * 24.0))
        t = e + MINUTE
    return out


def split_hours(v):
    whole = math.trunc(v)
    return whole, int(round((v - whole) * 60.0))  # round() is half to even, like the program


def result_lines(planet, event, first_day, days, events):
    by_day = {}
    for n, h in events:
        by_day.setdefault(n, []).append(h)
    lines = []
    for n in range(first_day, first_day + days):
        y, m, d = date_of_day_number(n)
        hours = by_day.get(n, [])
        head = "%7s %s %2d.%2d.%4d :   " % (NAMES[planet], WORDS[event], d, m, y)
        if not hours:
            lines.append(head + "1000  0")
        elif len(hours) == 1:
            lines.append(head + "%2d %2d" % split_hours(hours[0]))
        else:
            lines.append(head + "%2d %2d ; %2d %2d" % (split_hours(hours[0]) + split_hours(hours[1])))
    return lines


def main(argv):
    if len(argv) != 9:
        sys.stderr.write(__doc__)
        return 2
    planet, event = int(argv[1]), int(argv[2])
    sign = -1 if argv[3].startswith("-") else 1
    y, m, d = (int(x) for x in argv[3].lstrip("-").split("-"))
    y *= sign
    days = int(argv[4])
    lat, lon_hours, zone = float(argv[5]), float(argv[6]), int(argv[7])
    first = day_number(y, m, d)
    t0 = time.perf_counter()
    events = walk_events(planet, event, first, days, lat, lon_hours * 15.0, zone)
    lines = result_lines(planet, event, first, days, events)
    with open(argv[8], "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))
    print("%.6f" % (time.perf_counter() - t0))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
