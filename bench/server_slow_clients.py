#!/usr/bin/env python3
"""Slow clients against planet-events serve over the loopback: IDLE
connections that only connect, and TRICKLING ones that send a request's
head a byte every few seconds, for SECONDS; meanwhile a probe client asks
for a small table ten times a second, one connection a request, and its
latencies' p50/p99/max and failures are the figure. The attackers come
from addresses of their own on the loopback (127.0.1.x, 8 connections
each), so that a limit per client address does not refuse them, and the
probe from 127.0.0.1.

Usage: server_slow_clients.py PLANET_EVENTS [--idle N] [--trickling N]
                              [--seconds S] [--threads N]"""
import argparse
import re
import signal
import socket
import statistics
import subprocess
import sys
import threading
import time

PROBE = "/api/events?planet=mars&event=rise,set&start=2026-01-01&days=30&format=csv"


def attacker_socket(k, port):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind((f"127.0.1.{1 + k // 8}", 0))
    sock.settimeout(5)
    sock.connect(("127.0.0.1", port))
    return sock


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--idle", type=int, default=500)
    parser.add_argument("--trickling", type=int, default=64)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--threads", type=int, default=0)
    parser.add_argument("--byte-every", type=float, default=5)
    args = parser.parse_args()

    extra = ["--threads", str(args.threads)] if args.threads else []
    server = subprocess.Popen([args.binary, "serve", "--port", "0", *extra], stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    first = server.stderr.readline()
    port = int(re.search(r":(\d+)/", first).group(1))
    threading.Thread(target=lambda: [None for _ in server.stderr], daemon=True).start()

    held, refused = [], [0]
    for k in range(args.idle + args.trickling):
        try:
            held.append(attacker_socket(k, port))
        except OSError:
            refused[0] += 1
    idle, trickling = held[:args.idle], held[args.idle:]
    cut = [0]
    stop = threading.Event()

    def trickle():
        head = b"GET /api/events?planet=mars&event=rise HTTP/1.1\r\nHost: x\r\n"
        i = 0
        while not stop.wait(args.byte_every):
            for sock in list(trickling):
                try:
                    sock.sendall(head[i % len(head):i % len(head) + 1])
                except OSError:
                    trickling.remove(sock)
                    cut[0] += 1
            i += 1
    feeder = threading.Thread(target=trickle)
    feeder.start()

    latencies, failures = [], 0
    t_end = time.monotonic() + args.seconds
    while time.monotonic() < t_end:
        t0 = time.perf_counter()
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=30) as sock:
                sock.sendall(f"GET {PROBE} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
                data = b""
                while True:
                    chunk = sock.recv(65536)
                    if not chunk:
                        break
                    data += chunk
            ok = data.startswith(b"HTTP/1.1 200")
        except OSError:
            ok = False
        latencies.append(time.perf_counter() - t0)
        failures += not ok
        time.sleep(max(0.0, 0.1 - (time.perf_counter() - t0)))
    stop.set()
    feeder.join()
    for sock in held:
        sock.close()
    server.send_signal(signal.SIGTERM)
    t0 = time.monotonic()
    status = server.wait(timeout=120)
    stop_s = time.monotonic() - t0

    latencies.sort()
    p99 = latencies[min(len(latencies) - 1, int(0.99 * len(latencies)))]
    print(f"{args.idle} idle + {args.trickling} trickling (a byte every {args.byte_every:g} s) for "
          f"{args.seconds:g} s: connections refused at connect {refused[0]}, trickling ones cut by the server "
          f"{cut[0]}; probe: {len(latencies)} requests, {failures} failed, p50 {statistics.median(latencies) * 1e3:.1f} ms, "
          f"p99 {p99 * 1e3:.1f} ms, max {latencies[-1] * 1e3:.1f} ms; stop {stop_s:.2f} s, status {status}")
    return 0 if failures == 0 and p99 < 1.0 else 1


if __name__ == "__main__":
    sys.exit(main())
