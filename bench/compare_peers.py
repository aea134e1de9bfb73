#!/usr/bin/env python3
"""Speed of planet-events against two independent astronomy libraries.

For each planet and phenomenon the same span of dates, for the same site, is
computed by three whole processes:

  ours     planet-events in batch mode on one thread (--jobs 1, --quiet, --dir in a
           temporary folder)
  PyEphem  bench/peers/ephem_events.py (Debian's python3-ephem)
  libnova  bench/peers/libnova_events.c, built here with gcc -O2 ... -lnova -lm

Each process is timed from start to exit, several repetitions interleaved
(ours, PyEphem, libnova, then again), and the median wall time gives the days
per second. The ratios are ours / peer, from the same run. PyEphem's own
computing time (without interpreter start-up and import) is printed too.

    bench/setup-peers.sh            # once: installs python3-ephem and libnova-dev
    make build                      # the program
    python3 bench/compare_peers.py [--days 365] [--reps 5] [--start 2027-01-01]
    python3 bench/compare_peers.py --days 36525 --reps 3 --planets 4    # 100 years
"""
import argparse
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
PEERS = os.path.join(HERE, "peers")

PLANET_NAMES = {1: "Mercury", 2: "Venus", 3: "Mars", 4: "Jupiter", 5: "Saturn", 6: "Uranus",
                7: "Neptune"}
EVENT_NAMES = {1: "rise", 2: "set", 3: "transit"}
RESULT_FILES = {1: "raspl.dat", 2: "appl.dat", 3: "tmpl.dat"}


def ephem_python():
    """An interpreter that can import ephem: Debian's first, then this one."""
    for exe in ("/usr/bin/python3", sys.executable):
        if exe and os.path.exists(exe) and subprocess.run(
                [exe, "-c", "import ephem"], stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL).returncode == 0:
            return exe
    sys.exit("PyEphem is missing: run bench/setup-peers.sh")


def build_libnova_peer(workdir):
    exe = os.path.join(workdir, "libnova_events")
    cmd = ["gcc", "-O2", "-o", exe, os.path.join(PEERS, "libnova_events.c"), "-lnova", "-lm"]
    if subprocess.run(cmd).returncode != 0:
        sys.exit("could not build the libnova peer: run bench/setup-peers.sh")
    return exe


def parse_list(text, allowed):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        else:
            out.append(int(part))
    bad = [x for x in out if x not in allowed]
    if bad:
        sys.exit("out of range: %s" % bad)
    return out


def parse_date(text):
    sign = -1 if text.startswith("-") else 1
    y, m, d = text.lstrip("-").split("-")
    return sign * int(y), int(m), int(d)


def timed(cmd, check_file=None, expect_lines=None):
    """Wall seconds of one whole process, and its standard output."""
    t0 = time.perf_counter()
    proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    wall = time.perf_counter() - t0
    if proc.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (proc.returncode, " ".join(cmd), proc.stderr))
    if check_file is not None:
        with open(check_file, "rb") as f:
            n = f.read().count(b"\r\n")
        if n != expect_lines:
            sys.exit("%s holds %d lines, not %d: %s" % (check_file, n, expect_lines, " ".join(cmd)))
    return wall, proc.stdout


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(REPO, "build", "planet-events"))
    ap.add_argument("--start", default="2027-01-01", help="first date, YYYY-MM-DD")
    ap.add_argument("--days", type=int, default=365)
    ap.add_argument("--reps", type=int, default=5)
    ap.add_argument("--planets", default="1-7", help="e.g. 1-7 or 4,5")
    ap.add_argument("--events", default="1-3", help="1 rise, 2 set, 3 transit")
    ap.add_argument("--latitude", type=float, default=44.4139)
    ap.add_argument("--longitude", type=float, default=1.7397541, help="hours east")
    ap.add_argument("--zone", type=int, default=2)
    ap.add_argument("--libnova-of-date", action="store_true",
                    help="precess libnova's J2000 positions to the date (slightly slower, right)")
    ap.add_argument("--peers-only", action="store_true", help="time PyEphem and libnova only")
    args = ap.parse_args()

    planets = parse_list(args.planets, PLANET_NAMES)
    events = parse_list(args.events, EVENT_NAMES)
    year, month, day = parse_date(args.start)
    ours_ok = not args.peers_only
    if ours_ok and not os.access(args.binary, os.X_OK):
        sys.exit("%s not found: run `make build` (or give --binary, or --peers-only)" % args.binary)

    py = ephem_python()
    work = tempfile.mkdtemp(prefix="pe-peers-")
    try:
        nova = build_libnova_peer(work)
        site = [str(args.latitude), str(args.longitude), str(args.zone)]
        py_version, ephem_version = subprocess.run(
            [py, "-c", "import ephem, platform; print(platform.python_version(), ephem.__version__)"],
            stdout=subprocess.PIPE, text=True).stdout.split()
        nova_version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libnova-dev"],
                                      stdout=subprocess.PIPE, text=True).stdout.strip() or "?"
        print("# %d days from %s, latitude %s, longitude %s h, zone %s; median of %d runs; "
              "whole-process wall time" % (args.days, args.start, *site, args.reps))
        print("# %s, %d cores, Python %s, PyEphem %s, libnova %s%s" % (
            platform.machine(), os.cpu_count(), py_version, ephem_version,
            nova_version, " (positions precessed to the date)" if args.libnova_of_date else ""))
        print()
        print("| planet | event | ours days/s | PyEphem days/s | PyEphem in-process days/s "
              "| libnova days/s | ours/PyEphem | ours/libnova |")
        print("|---|---|---:|---:|---:|---:|---:|---:|")
        ratios_py, ratios_nova = [], []
        for p in planets:
            for e in events:
                ours_dir = os.path.join(work, "ours")
                os.makedirs(ours_dir, exist_ok=True)
                ours_cmd = [args.binary, "--planet", str(p), "--event", str(e),
                            "--start=" + args.start, "--days", str(args.days),
                            "--latitude", site[0], "--longitude", site[1], "--zone", site[2],
                            "--jobs", "1", "--dir", ours_dir, "--quiet"]
                py_out = os.path.join(work, "ephem.dat")
                py_cmd = [py, os.path.join(PEERS, "ephem_events.py"), str(p), str(e), args.start,
                          str(args.days), *site, py_out]
                nova_out = os.path.join(work, "nova.dat")
                nova_cmd = [nova, str(p), str(e), str(year), str(month), str(day), str(args.days),
                            *site, nova_out] + (["--of-date"] if args.libnova_of_date else [])
                walls = {"ours": [], "py": [], "nova": []}
                inproc = []
                for _ in range(args.reps):
                    if ours_ok:
                        w, _out = timed(ours_cmd, os.path.join(ours_dir, RESULT_FILES[e]), args.days)
                        walls["ours"].append(w)
                    w, out = timed(py_cmd, py_out, args.days)
                    walls["py"].append(w)
                    inproc.append(float(out.split()[-1]))
                    w, _out = timed(nova_cmd, nova_out, args.days)
                    walls["nova"].append(w)
                rate = {k: args.days / statistics.median(v) for k, v in walls.items() if v}
                rate_in = args.days / statistics.median(inproc)
                if ours_ok:
                    rp, rn = rate["ours"] / rate["py"], rate["ours"] / rate["nova"]
                    ratios_py.append(rp)
                    ratios_nova.append(rn)
                    ours_txt, rp_txt, rn_txt = "%.0f" % rate["ours"], "%.1f" % rp, "%.1f" % rn
                else:
                    ours_txt = rp_txt = rn_txt = "-"
                print("| %s | %s | %s | %.0f | %.0f | %.0f | %s | %s |" % (
                    PLANET_NAMES[p], EVENT_NAMES[e], ours_txt, rate["py"], rate_in, rate["nova"],
                    rp_txt, rn_txt), flush=True)
        if ratios_py:
            print()
            print("median ratio ours/PyEphem %.1f (range %.1f-%.1f), ours/libnova %.1f (range %.1f-%.1f)" % (
                statistics.median(ratios_py), min(ratios_py), max(ratios_py),
                statistics.median(ratios_nova), min(ratios_nova), max(ratios_nova)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
