#!/usr/bin/env python3
"""Load test of planet-events serve over the loopback: REQUESTS requests of
one-year tables from CLIENTS concurrent clients, every reply checked against
the batch mode's bytes for the same options (no error, no lost or mixed
reply), the latencies' p50/p99, the requests per second and the server's
resident memory over the run.

Usage: server_load.py PLANET_EVENTS [--requests N] [--clients N]
                      [--processes N] [--threads N] [--method M]
Bounded: the requests are counted, and the run stops after --max-seconds."""
import argparse
import hashlib
import multiprocessing
import os
import re
import signal
import statistics
import subprocess
import sys
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

BODIES = ["mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune", "sun"]


def queries(method):
    """One-year tables of rising, transit and setting, a body and a year each."""
    out = []
    for i, body in enumerate(BODIES):
        params = [("planet", body), ("event", "rise,set,transit"), ("start", f"{2020 + i}-01-01"),
                  ("days", "365"), ("tz", "Europe/Bucharest"), ("method", method), ("format", "csv")]
        args = ["--planet", body, "--event", "rise,set,transit", "--start", f"{2020 + i}-01-01", "--days", "365",
                "--tz", "Europe/Bucharest", "--method", method, "--format", "csv"]
        out.append(("/api/events?" + urllib.parse.urlencode(params), args))
    return out


def varied_queries(binary, method, count, seed):
    """A week's rising, transit and setting of every body at count random
    places of the gazetteer (each with its tz zone), the same week for all:
    a class asking the same week for places of their own."""
    import csv
    import io
    import random
    listing = subprocess.run([os.path.join(os.path.dirname(binary), "gazetteer_sites"), "0"], capture_output=True,
                             text=True, check=True).stdout
    places = list(csv.DictReader(io.StringIO(listing)))
    rng = random.Random(seed)
    out = []
    for place in rng.sample(places, count):
        common = [("planet", "all"), ("event", "rise,set,transit"), ("start", "2027-03-15"), ("days", "7"),
                  ("lat", place["lat"]), ("lon", place["lon"]), ("tz", place["tz"]), ("method", method),
                  ("format", "csv")]
        args = [x for name, value in common for x in ("--" + name, value)]
        out.append(("/api/events?" + urllib.parse.urlencode(common), args))
    return out


def client_process(base, paths, digests, count, threads, deadline, results):
    """threads clients in one process, count requests between them."""
    lock = threading.Lock()
    latencies, failures = [], []
    left = [count]

    def client(k):
        i = k
        while True:
            with lock:
                if left[0] == 0 or time.time() > deadline:
                    return
                left[0] -= 1
            path = paths[i % len(paths)]
            t0 = time.perf_counter()
            try:
                with urllib.request.urlopen(base + path, timeout=60) as reply:
                    body = reply.read()
                    status = reply.status
            except (urllib.error.URLError, OSError) as error:
                status, body = str(error), b""
            t1 = time.perf_counter()
            ok = status == 200 and hashlib.sha256(body).hexdigest() == digests[i % len(paths)]
            with lock:
                latencies.append(t1 - t0)
                if not ok:
                    failures.append(status)
            i += threads

    pool = [threading.Thread(target=client, args=(k,)) for k in range(threads)]
    for t in pool:
        t.start()
    for t in pool:
        t.join()
    results.put((latencies, failures))


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))


def cpu_seconds(pid):
    """The process's user and system time so far, every thread's."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--requests", type=int, default=5000)
    parser.add_argument("--clients", type=int, default=64)
    parser.add_argument("--processes", type=int, default=8, help="client processes the clients are spread over")
    parser.add_argument("--threads", type=int, default=0, help="the server's pool (default its own)")
    parser.add_argument("--method", default="classic")
    parser.add_argument("--max-seconds", type=float, default=300)
    parser.add_argument("--varied-sites", type=int, default=0,
                        help="instead of the one-year tables, a week of every body at this many random places")
    parser.add_argument("--seed", type=int, default=28)
    a = parser.parse_args()

    qs = varied_queries(a.binary, a.method, a.varied_sites, a.seed) if a.varied_sites else queries(a.method)
    digests = []
    for _, args in qs:
        run = subprocess.run([a.binary, *args, "--jobs", "1"], capture_output=True, check=True)
        digests.append(hashlib.sha256(run.stdout).hexdigest())
    paths = [p for p, _ in qs]

    options = ["--threads", str(a.threads)] if a.threads else []
    server = subprocess.Popen([a.binary, "serve", "--port", "0", *options], stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True)
    first = server.stderr.readline()
    base = "http://" + re.search(r"http://([^/]+)/", first).group(1)
    log_lines = [0]

    def drain():
        for _ in server.stderr:
            log_lines[0] += 1
    threading.Thread(target=drain, daemon=True).start()

    memory = []
    done = threading.Event()

    def sample():
        while not done.is_set():
            memory.append(rss_kib(server.pid))
            time.sleep(0.1)

    try:
        sampler = threading.Thread(target=sample)
        sampler.start()
        results = multiprocessing.Queue()
        per_process = [a.requests // a.processes + (1 if k < a.requests % a.processes else 0)
                       for k in range(a.processes)]
        threads = [a.clients // a.processes + (1 if k < a.clients % a.processes else 0) for k in range(a.processes)]
        deadline = time.time() + a.max_seconds
        t0 = time.perf_counter()
        procs = [multiprocessing.Process(target=client_process,
                                         args=(base, paths, digests, per_process[k], threads[k], deadline, results))
                 for k in range(a.processes)]
        for p in procs:
            p.start()
        gathered = [results.get() for _ in procs]
        for p in procs:
            p.join()
        wall = time.perf_counter() - t0
        done.set()
        sampler.join()
        server_cpu = cpu_seconds(server.pid)
    finally:
        server.send_signal(signal.SIGTERM)
        status = server.wait(timeout=60)

    latencies = sorted(x for lat, _ in gathered for x in lat)
    failures = [f for _, fail in gathered for f in fail]
    n = len(latencies)
    q = statistics.quantiles(latencies, n=100)
    print(f"server: {first.strip()}")
    what = (f"a week of every body's rising, transit and setting at {a.varied_sites} random places"
            if a.varied_sites else "one-year tables (365 dates x 3 columns, CSV)")
    print(f"requests {n} of {a.requests}, clients {a.clients}, method {a.method}, {what}")
    print(f"errors or wrong replies: {len(failures)} {failures[:5]}")
    print(f"wall {wall:.2f} s, {n / wall:.0f} requests/s; server CPU {server_cpu:.2f} s, "
          f"{server_cpu / n * 1000:.2f} ms a request")
    print(f"latency p50 {q[49] * 1000:.1f} ms, p99 {q[98] * 1000:.1f} ms, max {latencies[-1] * 1000:.1f} ms")
    quarter = max(1, len(memory) // 4)
    print(f"server RSS: start {memory[0] / 1024:.1f} MiB, after the first quarter "
          f"{memory[quarter] / 1024:.1f} MiB, max {max(memory) / 1024:.1f} MiB, end {memory[-1] / 1024:.1f} MiB "
          f"({len(memory)} samples)")
    print(f"server exit status {status}; log lines {log_lines[0]}")
    return 0 if not failures and n == a.requests and status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
