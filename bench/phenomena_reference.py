#!/usr/bin/python3
"""The year's phenomena against a JPL-grade reference, beside the peers.

The reference: Debian's swetest with swe-data (the DE431 files), called as
a program, never linked; its models set to the IAU's as in
bench/reference_swetest.py (AMOD). Every instant is compared in TT (ours:
UT plus our Delta T; the peers' their own), so that the two Delta T models
do not enter. For each phenomenon of ours (bench/accurate/phenomena_events),
of Astronomy Engine (bench/peers/astronomy_phenomena.js) and of PyEphem
(its seasons; it has no other of these searches) the reference's quantity
is sampled about the instant:

  seasons, conjunctions, oppositions, appulses   the longitude difference
      (apparent, true ecliptic of date) over its rate: the time error
  greatest elongations, apsides   the angle or distance at three instants,
      the parabola's vertex (twice, the second about the first): the time
      error and, for elongations, the angle's
  stations   the longitude's speed over its rate
  eclipses   swetest -lunecl / -solecl (global) and -solecl -local at the
      site (Bucharest): each contact against the reference's

    apt-get install swetest swe-data python3-ephem; (cd bench && npm ci)
    cmake --build build --target phenomena_events
    /usr/bin/python3 bench/phenomena_reference.py --first 1900 --years 201 --every 4 [--jobs 12]
    /usr/bin/python3 bench/phenomena_reference.py --count-eclipses 1900 2100

Printed: per kind and source, the events, the mean and the largest
|time error| in seconds (and the angle's in arcseconds where it has one).
"""
import argparse
import math
import os
import re
import subprocess
import sys
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
AMOD = "-amod0,8,8,3,0,0,0,3"
CODE = {"sun": "0", "moon": "1", "mercury": "2", "venus": "3", "mars": "4", "jupiter": "5",
        "saturn": "6", "uranus": "7", "neptune": "8"}
SITE = (44.4268, 26.1025)


def swe(jd_tt, bodies, step_s, n=3, helio=False, fmt="-fPlbRs"):
    """Longitude, latitude, distance and speed of each body at jd_tt + k step (k from -(n//2))."""
    start = jd_tt - (n // 2) * step_s / 86400.0
    args = ["swetest", "-bj%.9f" % start, "-p" + "".join(CODE[b] for b in bodies), fmt,
            "-n%d" % n, "-s%.6fs" % step_s if step_s < 86400 else "-s%.6f" % (step_s / 86400.0), "-head", AMOD]
    if helio:
        args.append("-hel")
    out = subprocess.run(args, capture_output=True, text=True).stdout
    rows = []
    for line in out.splitlines():
        f = line.split()
        if len(f) < 2 or f[0].lower() not in CODE:
            continue
        try:
            rows.append([float(x.rstrip('"')) for x in f[-4:]] if fmt == "-fPlbRs" else [float(f[-1].rstrip('"'))])
        except ValueError:
            continue
    k = len(bodies)
    if len(rows) != n * k:
        raise RuntimeError("swetest: %r" % out[:200])
    return [[rows[i * k + j] for j in range(k)] for i in range(n)]


def rem(a):
    return math.remainder(a, 360.0)


def angle(p, q):
    l1, b1, l2, b2 = map(math.radians, (p[0], p[1], q[0], q[1]))
    c = math.sin(b1) * math.sin(b2) + math.cos(b1) * math.cos(b2) * math.cos(l1 - l2)
    return math.degrees(math.acos(max(-1.0, min(1.0, c))))


def zero_error(f, step_s):
    """Seconds from the zero of f (values at -step, 0, +step) to the middle instant."""
    rate = (f[2] - f[0]) / (2 * step_s)
    return f[1] / rate if rate else float("nan")


def vertex(sample, jd, h_days, rounds=2):
    """The extremum of a smooth quantity near jd: (seconds from it to jd, its value)."""
    t = jd
    value = None
    for _ in range(rounds):
        f = sample(t, h_days)
        den = f[0] - 2 * f[1] + f[2]
        off = 0.5 * h_days * (f[0] - f[2]) / den if den else 0.0
        value = f[1] - (f[2] - f[0]) ** 2 / (8 * den) if den else f[1]
        t += off
        h_days /= 4
    return (jd - t) * 86400.0, value


def cubic_extremum(sample, jd, h_days, points=25):
    """The extremum near jd of a quantity sampled at points instants over jd +- h_days, by the least-squares
    cubic (its odd term would bias a parabola's vertex; the many points average swetest's last digit):
    (seconds from it to jd, its value)."""
    step = 2 * h_days / (points - 1)
    f = sample(jd - h_days, step, points)
    xs = [-1 + 2 * i / (points - 1) for i in range(points)]
    # Normal equations of c0 + c1 x + c2 x^2 + c3 x^3, solved by elimination.
    a = [[sum(x ** (i + j) for x in xs) for j in range(4)] + [sum(v * x ** i for x, v in zip(xs, f))] for i in range(4)]
    for i in range(4):
        for k in range(i + 1, 4):
            m = a[k][i] / a[i][i]
            for j in range(i, 5):
                a[k][j] -= m * a[i][j]
    c = [0.0] * 4
    for i in range(3, -1, -1):
        c[i] = (a[i][4] - sum(a[i][j] * c[j] for j in range(i + 1, 4))) / a[i][i]
    # The root of c1 + 2 c2 x + 3 c3 x^2 nearest 0.
    qa, qb, qc = 3 * c[3], 2 * c[2], c[1]
    if abs(qa) < 1e-300:
        x = -qc / qb
    else:
        d = math.sqrt(max(qb * qb - 4 * qa * qc, 0.0))
        x = min(((-qb + d) / (2 * qa), (-qb - d) / (2 * qa)), key=abs)
    value = c[0] + c[1] * x + c[2] * x * x + c[3] * x ** 3
    return -x * h_days * 86400.0, value


OFFSET = {"conjunction": 0, "inferior-conjunction": 0, "superior-conjunction": 0, "opposition": 180}
SEASON = {"march-equinox": 0, "june-solstice": 90, "september-equinox": 180, "december-solstice": 270}
# The apsides' half-intervals, days: wide enough that the quantity's change
# dwarfs swetest's last printed digit (the Moon by its parallax, 1e-5").
APSIS_H = {"moon": 0.5, "sun": 1.0, "mercury": 2.0, "venus": 8.0, "mars": 16.0}


def error_of(task):
    """(kind, source, time error s, value error) for one phenomenon."""
    source, kind, body, other, jd_tt, value = task
    try:
        if kind in SEASON:
            r = swe(jd_tt, ["sun"], 30)
            return kind, source, zero_error([rem(x[0][0] - SEASON[kind]) for x in r], 30), None
        if kind in OFFSET:
            r = swe(jd_tt, [body, "sun"], 30)
            return "conjunctions" if OFFSET[kind] == 0 else kind, source, zero_error(
                [rem(x[0][0] - x[1][0] - OFFSET[kind]) for x in r], 30), None
        if kind == "appulse":
            r = swe(jd_tt, [body, other], 30)
            return kind + ("-moon" if body == "moon" else "-planets"), source, zero_error(
                [rem(x[0][0] - x[1][0]) for x in r], 30), None
        if kind.startswith("greatest-elongation"):
            sample = lambda t0, step, n: [angle(x[0], x[1]) for x in swe(t0 + (n // 2) * step, [body, "sun"],
                                                                                step * 86400, n=n)]
            dt, ref = cubic_extremum(sample, jd_tt, 1.0)
            return "elongations", source, dt, (value - ref) * 3600 if value else None
        if kind.startswith("station"):
            r = swe(jd_tt, [body], 3600)
            return "stations", source, zero_error([x[0][3] for x in r], 3600), None
        if kind in ("earth-perihelion", "earth-aphelion", "perigee", "apogee", "perihelion", "aphelion"):
            helio = kind in ("perihelion", "aphelion")
            b = "sun" if kind.startswith("earth") else body
            fmt = "-fPr" if b == "moon" else "-fPR"
            sign = -1 if b == "moon" else 1  # the Moon's parallax: its maximum is the least distance
            sample = lambda t0, step, n: [sign * x[0][0] for x in swe(t0 + (n // 2) * step, [b], step * 86400, n=n,
                                                                      helio=helio, fmt=fmt)]
            dt, _ = cubic_extremum(sample, jd_tt, APSIS_H.get(b, 30.0), points=49)
            label = {"sun": "earth apsides", "moon": "moon apsides"}.get(b, "planet apsides")
            return label, source, dt, None
    except (RuntimeError, ValueError, ZeroDivisionError):
        return None
    return None


def parse(lines, source):
    for line in lines:
        f = line.strip().split(",")
        if len(f) < 6:
            continue
        dt = float(f[5].split("=")[1])
        extra = dict(x.split("=", 1) for x in f[6:] if "=" in x)
        yield source, f[0], f[1], f[2], float(f[3]) + dt / 86400.0, float(f[4]), dt, extra


def ours(year):
    exe = os.path.join(REPO, "build", "phenomena_events")
    return subprocess.run([exe, str(year), "1"], capture_output=True, text=True, check=True).stdout.splitlines()


def astronomy(year):
    script = os.path.join(HERE, "peers", "astronomy_phenomena.js")
    r = subprocess.run(["node", script, str(year), "1", str(SITE[0]), str(SITE[1])], capture_output=True, text=True)
    return r.stdout.splitlines() if r.returncode == 0 else []


def pyephem(year):
    import ephem
    out = []
    d = ephem.Date("%d/1/1" % year)
    for name, fn in (("march-equinox", ephem.next_vernal_equinox), ("june-solstice", ephem.next_summer_solstice),
                     ("september-equinox", ephem.next_autumnal_equinox),
                     ("december-solstice", ephem.next_winter_solstice)):
        t = fn(d)
        jd = float(t) + 2415020.0  # ephem's dates count from 1899 December 31 12h
        out.append("%s,sun,,%.8f,0,dt=%.3f" % (name, jd, ephem.delta_t(t)))
    return out


def summarise(results):
    table = {}
    for r in results:
        if r is None or r[2] != r[2]:
            continue
        kind, source, dt, dv = r
        e = table.setdefault((kind, source), [0, 0.0, 0.0, 0.0, 0.0])
        e[0] += 1
        e[1] += abs(dt)
        e[2] = max(e[2], abs(dt))
        if dv is not None:
            e[3] += abs(dv)
            e[4] = max(e[4], abs(dv))
    print("%-22s %-10s %6s %10s %10s %12s" % ("kind", "source", "events", "mean s", "max s", "angle max \""))
    for (kind, source), e in sorted(table.items()):
        angle_text = "%.2f" % e[4] if e[4] else ""
        print("%-22s %-10s %6d %10.2f %10.2f %12s" % (kind, source, e[0], e[1] / e[0], e[2], angle_text))


# --- eclipses --------------------------------------------------------------

def swe_eclipses(flag, first, last, local=False):
    """swetest's eclipses from 1 January of first to the end of last: (kind, greatest jd_tt, contacts jd_tt)."""
    args = ["swetest", flag, "-b1.1.%d" % first, "-n%d" % int((last - first + 1) * 2.6 + 5), "-head", AMOD]
    if local:
        args.insert(2, "-local")
        args.insert(3, "-geopos%.4f,%.4f,0" % (SITE[1], SITE[0]))
    out = subprocess.run(args, capture_output=True, text=True).stdout.splitlines()
    found, i = [], 0
    stop = 2451545.0 + (last + 1 - 2000) * 365.2425
    while i < len(out):
        m = re.match(r"\s*(.*?(?:lunar|solar|partial|annular|total|penumbral|hybrid).*?)\s+(\d+)\.\s*(\d+)\.\s*(-?\d+)\s+"
                     r"(\d+):\s*(\d+):\s*([\d.]+)", out[i])
        if not m:
            i += 1
            continue
        jd = float(out[i].split()[-1])
        kind = m.group(1).split()[0]
        times = re.findall(r"(\d+):\s*(\d+):\s*([\d.]+)", out[i + 1]) if i + 1 < len(out) else []
        dtm = re.search(r"dt=([\d.\-]+)", out[i + 1] if i + 1 < len(out) else "")
        dt = float(dtm.group(1)) if dtm else 0.0
        day0 = math.floor(jd - 0.5) + 0.5
        contacts = []
        for hh, mm, ss in times:
            t = day0 + (int(hh) + int(mm) / 60 + float(ss) / 3600) / 24
            if t - jd > 0.5:
                t -= 1
            if jd - t > 0.5:
                t += 1
            contacts.append(t + dt / 86400)
        if jd > stop:
            break
        found.append((kind, jd + dt / 86400, contacts))
        i += 2
    return found


def eclipse_errors(ours_list, ref, names_ref, tag):
    """Time errors of matching contacts, seconds; (missing, extra)."""
    errors = []
    used = set()
    extra = 0
    for kind, jd, contacts in ours_list:
        match = min(range(len(ref)), key=lambda k: abs(ref[k][1] - jd), default=None)
        if match is None or abs(ref[match][1] - jd) > 0.5:
            extra += 1
            continue
        used.add(match)
        errors.append(("greatest", (jd - ref[match][1]) * 86400))
        for name, t in contacts.items():
            if name in names_ref and names_ref[name] < len(ref[match][2]):
                errors.append((name, (t - ref[match][2][names_ref[name]]) * 86400))
    missing = len(ref) - len(used)
    return errors, missing, extra


def count_eclipses(first, last, exe_args=()):
    exe = os.path.join(REPO, "build", "phenomena_events")
    lines = subprocess.run([exe, str(first), str(last - first + 1), "--only", "lunar-eclipse,solar-eclipse"],
                           capture_output=True, text=True, check=True).stdout.splitlines()
    ours_l = {"lunar-eclipse": [], "solar-eclipse": []}
    kinds = {}
    for source, kind, body, other, jd_tt, value, dt, extra in parse(lines, "ours"):
        # A lunar eclipse's contacts are the Earth's (the site's horizon aside); of a solar
        # eclipse only those the site sees are compared (swetest's local ones are the seen).
        contacts = {(k.rstrip("*") if kind == "lunar-eclipse" else k): float(v) + dt / 86400
                    for k, v in extra.items() if k != "kind"}
        ours_l[kind].append((extra.get("kind"), jd_tt, contacts))
        kinds[(kind, extra.get("kind"))] = kinds.get((kind, extra.get("kind")), 0) + 1
    lunar = swe_eclipses("-lunecl", first, last)
    solar = swe_eclipses("-solecl", first, last)
    ref_kinds = {}
    for k, _, _ in lunar:
        ref_kinds[("lunar-eclipse", k)] = ref_kinds.get(("lunar-eclipse", k), 0) + 1
    for k, _, _ in solar:
        ref_kinds[("solar-eclipse", k)] = ref_kinds.get(("solar-eclipse", k), 0) + 1
    print("Eclipses %d-%d: ours %d lunar, %d solar; the reference %d lunar, %d solar" %
          (first, last, len(ours_l["lunar-eclipse"]), len(ours_l["solar-eclipse"]), len(lunar), len(solar)))
    for key in sorted(set(kinds) | set(ref_kinds), key=str):
        print("  %-14s %-10s ours %4d  reference %4d" % (key[0], key[1], kinds.get(key, 0), ref_kinds.get(key, 0)))
    # swetest's lunar contacts: P1 U1 U2 U3 U4 P4 (its greatest apart); solar global: C1 C2 C3 C4 of the Earth.
    lunar_names = {"P1": 0, "U1": 1, "U2": 2, "U3": 3, "U4": 4, "P4": 5}
    for label, o, ref, names in (("lunar", ours_l["lunar-eclipse"], lunar, lunar_names),
                                 ("solar", ours_l["solar-eclipse"], solar, {})):
        errors, missing, extra = eclipse_errors(o, ref, names, label)
        by = {}
        for name, e in errors:
            by.setdefault(name, []).append(abs(e))
        print("  %s: missed %d, extra %d" % (label, missing, extra))
        for name, es in sorted(by.items()):
            print("    %-9s %5d  mean %.2f s  max %.2f s" % (name, len(es), sum(es) / len(es), max(es)))
    # The local circumstances at the site, contact by contact (swetest's local line: max, then C1 C2 C3 C4).
    local = swe_eclipses("-solecl", first, last, local=True)
    errs = {}
    for kind, jd, contacts in ours_l["solar-eclipse"]:
        if "max" not in contacts:
            continue
        match = min(local, key=lambda r: abs(r[1] - contacts["max"]), default=None)
        if match is None or abs(match[1] - contacts["max"]) > 0.3:
            continue
        errs.setdefault("max", []).append(abs(contacts["max"] - match[1]) * 86400)
        ref_c = [t for t in match[2]]
        for name, k in (("C1", 0), ("C4", len(ref_c) - 1)):
            if name in contacts and ref_c:
                errs.setdefault(name, []).append(abs(contacts[name] - ref_c[k]) * 86400)
    print("  local at %.4f N %.4f E:" % SITE)
    for name, es in sorted(errs.items()):
        print("    %-9s %5d  mean %.2f s  max %.2f s" % (name, len(es), sum(es) / len(es), max(es)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--first", type=int, default=1900)
    ap.add_argument("--years", type=int, default=201)
    ap.add_argument("--every", type=int, default=4)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--no-peers", action="store_true")
    ap.add_argument("--count-eclipses", nargs=2, type=int, metavar=("FIRST", "LAST"))
    a = ap.parse_args()
    if a.count_eclipses:
        count_eclipses(*a.count_eclipses)
        return
    years = list(range(a.first, a.first + a.years, a.every))
    tasks = []
    for y in years:
        sources = [("ours", ours(y))]
        if not a.no_peers:
            sources += [("astronomy", astronomy(y)), ("pyephem", pyephem(y))]
        for name, lines in sources:
            for source, kind, body, other, jd_tt, value, dt, extra in parse(lines, name):
                if "eclipse" in kind or kind == "sun-transit":
                    continue
                tasks.append((source, kind, body, other, jd_tt, value))
    with Pool(a.jobs) as pool:
        results = pool.map(error_of, tasks, chunksize=16)
    print("%d-%d, every %d years (%d years), TT against swetest with DE431" %
          (a.first, a.first + a.years - 1, a.every, len(years)))
    summarise(results)


if __name__ == "__main__":
    main()
