#!/usr/bin/env python3
"""The HTTP layer over the loopback, as an attacker meets it: ranges,
slow and idle clients, the stop under load, pipelining, malformed requests
and their refusals, the query's parsing, the calendar's end and the log.
Usage: http_test.py PLANET_EVENTS_BINARY"""
import json
import os
import re
import socket
import sys
import threading
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from server_support import Server  # noqa: E402

BINARY = None

# 36,600 dates of one column: the biggest reply there is.
BIG = "/api/events?planet=mars&event=rise&start=2000-01-01&days=36600&format=csv"
SMALL = "/api/events?planet=mars&event=rise&start=2026-01-01&days=3&format=csv"
SECURITY_HEADERS = {"x-content-type-options": "nosniff", "cache-control": "no-store"}


def address(server):
    host, port = server.base.removeprefix("http://").rsplit(":", 1)
    return host, int(port)


class Reader:
    """The replies of one connection, in order (pipelined ones too)."""

    def __init__(self, sock):
        self.sock = sock
        self.data = b""

    def _more(self):
        chunk = self.sock.recv(65536)
        self.data += chunk
        return bool(chunk)

    def reply(self, deadline=30):
        """(status, {lower-case header: value}, body), or None when the
        connection closed before a whole reply."""
        self.sock.settimeout(deadline)
        try:
            while b"\r\n\r\n" not in self.data:
                if not self._more():
                    return None
            head, rest = self.data.split(b"\r\n\r\n", 1)
            lines = head.decode("latin-1").split("\r\n")
            status = int(lines[0].split()[1])
            headers = {}
            for line in lines[1:]:
                name, value = line.split(":", 1)
                headers[name.strip().lower()] = value.strip()
            length = int(headers.get("content-length", "0"))
            self.data = rest
            while len(self.data) < length:
                if not self._more():
                    return None
        except ConnectionResetError:
            return None
        body, self.data = self.data[:length], self.data[length:]
        return status, headers, body


def read_reply(sock, deadline=30):
    return Reader(sock).reply(deadline)


def exchange(server, raw, deadline=30):
    """Send raw bytes on a new connection and read one reply."""
    with socket.create_connection(address(server), timeout=deadline) as sock:
        sock.sendall(raw)
        return read_reply(sock, deadline)


def get(path, extra=""):
    return f"GET {path} HTTP/1.1\r\nHost: x\r\n{extra}\r\n".encode()


class Ranges(unittest.TestCase):
    """A reply is computed: a Range header is not honoured, the whole body is sent."""

    def test_many_ranges_and_one_range_give_the_whole_body(self):
        # A time limit that a sanitizer's build keeps too.
        with Server(BINARY, "--threads", "2", "--time-limit", "300") as server:
            whole = exchange(server, get(BIG))
            self.assertEqual(whole[0], 200)
            many = "bytes=" + ",".join(f"{i}-{i + 1}" for i in range(0, 2400, 3))
            for header in [many, "bytes=0-99", "bytes=5000000-", "bytes=-10"]:
                with self.subTest(header=header[:30]):
                    reply = exchange(server, get(BIG, f"Range: {header}\r\n"))
                    self.assertIsNotNone(reply, "the server closed the connection")
                    status, headers, body = reply
                    self.assertEqual((status, len(body), body == whole[2]), (200, len(whole[2]), True))
                    self.assertNotIn("content-range", headers)
            self.assertEqual(server.stop(), 0)


class SlowAndIdleClients(unittest.TestCase):
    def test_idle_and_trickling_connections_hold_no_worker(self):
        with Server(BINARY, "--threads", "2") as server:
            idle = [socket.create_connection(address(server)) for _ in range(40)]
            trickling = [socket.create_connection(address(server)) for _ in range(8)]
            for sock in trickling:
                sock.sendall(b"GET /api/events?planet=mars")
            stop = threading.Event()

            def trickle():
                while not stop.wait(0.5):
                    for sock in trickling:
                        try:
                            sock.sendall(b"x")
                        except OSError:
                            pass
            feeder = threading.Thread(target=trickle)
            feeder.start()
            try:
                time.sleep(0.5)
                waits = []
                for _ in range(5):
                    t0 = time.monotonic()
                    reply = exchange(server, get(SMALL), deadline=20)
                    waits.append(time.monotonic() - t0)
                    self.assertEqual(reply[0], 200)
                self.assertLess(max(waits), 2.0, waits)
            finally:
                stop.set()
                feeder.join()
                for sock in idle + trickling:
                    sock.close()

    def test_a_request_that_does_not_arrive_whole_in_time_is_cut_off(self):
        with Server(BINARY) as server:
            with socket.create_connection(address(server)) as sock:
                sock.sendall(b"GET / HTTP/1.1\r\n")
                t0 = time.monotonic()
                # A header field every second keeps no request alive past the head's timeout.
                got, closed = b"", None
                while time.monotonic() - t0 < 25 and closed is None:
                    try:
                        sock.sendall(b"X-A: b\r\n")
                    except OSError:
                        pass
                    try:
                        while True:
                            data = sock.recv(4096, socket.MSG_DONTWAIT)
                            if not data:
                                closed = time.monotonic() - t0
                                break
                            got += data
                    except BlockingIOError:
                        pass
                    except OSError:
                        closed = time.monotonic() - t0
                    time.sleep(1)
                self.assertIsNotNone(closed, "the connection was kept past 25 s")
                self.assertLess(closed, 13)
                self.assertTrue(got.startswith(b"HTTP/1.1 408 "), got)
                self.assertIn(b'{"error":"the request did not arrive whole within 10 s"}', got)

    def test_connections_of_one_address_are_bounded(self):
        with Server(BINARY) as server:
            held = []
            try:
                for _ in range(300):
                    held.append(socket.create_connection(address(server)))
                time.sleep(1)
                first = None
                for i, sock in enumerate(held):
                    sock.setblocking(False)
                    try:
                        first = i, sock.recv(4096)
                        break
                    except BlockingIOError:
                        pass
                self.assertIsNotNone(first, "300 connections of one address were all kept")
                self.assertGreaterEqual(first[0], 100)
                self.assertTrue(first[1].startswith(b"HTTP/1.1 503 "), first[1])
                self.assertIn(b'{"error":"too many connections from one address', first[1])
            finally:
                for sock in held:
                    sock.close()
            self.assertEqual(exchange(server, get(SMALL))[0], 200)


class TheStop(unittest.TestCase):
    def test_sigterm_stops_accepting_at_once_and_exits_within_the_grace(self):
        with Server(BINARY, "--threads", "2") as server:
            slow = socket.create_connection(address(server))
            slow.sendall(b"GET / HTTP/1.1\r\n")  # and nothing more
            busy = [socket.create_connection(address(server)) for _ in range(6)]
            for sock in busy:
                sock.sendall(get("/api/events?planet=all&event=all&start=2000-01-01&days=1740&format=csv"))
            time.sleep(0.2)
            t0 = time.monotonic()
            server.process.send_signal(15)
            time.sleep(0.3)
            try:
                late = socket.create_connection(address(server), timeout=2)
                late.sendall(get(SMALL))
                reply = read_reply(late, 5)
                late.close()
            except OSError:
                reply = None
            self.assertIsNone(reply, "a connection made after SIGTERM was served")
            status = server.process.wait(timeout=30)
            took = time.monotonic() - t0
            server.status = status
            self.assertEqual(status, 0)
            self.assertLess(took, 7)
            # Each request accepted before the stop has its reply or a closed connection.
            for sock in busy:
                reply = read_reply(sock, 5)
                if reply is not None:
                    self.assertEqual(reply[0], 200)
                sock.close()
            slow.close()


    def test_idle_and_slow_connections_do_not_hold_the_stop(self):
        with Server(BINARY) as server:
            idle = [socket.create_connection(address(server)) for _ in range(20)]
            for sock in idle[:10]:
                sock.sendall(b"GET / HTTP/1.1\r\nHost")  # a head begun, never ended
            time.sleep(0.3)
            t0 = time.monotonic()
            self.assertEqual(server.stop(), 0)
            # Nothing to answer: no grace is waited for.
            self.assertLess(time.monotonic() - t0, 2)
            for sock in idle:
                sock.close()


class Pipelining(unittest.TestCase):
    def test_two_requests_sent_together_are_answered_in_order(self):
        with Server(BINARY) as server:
            first = "/api/events?planet=mars&event=rise&start=2026-01-01&days=2&format=csv"
            second = "/api/events?planet=venus&event=set&start=2026-01-01&days=2&format=csv"
            with socket.create_connection(address(server), timeout=30) as sock:
                sock.sendall(get(first) + get(second))
                reader = Reader(sock)
                one = reader.reply()
                self.assertEqual(one[0], 200)
                self.assertIn(b"mars", one[2])
                if one[1].get("connection", "").lower() == "close":
                    self.assertIsNone(reader.reply())
                    return
                two = reader.reply()
                self.assertIsNotNone(two, "the second request had no reply")
                self.assertEqual(two[0], 200)
                self.assertIn(b"venus", two[2])


class Bodies(unittest.TestCase):
    def test_a_request_with_a_body_is_answered_and_its_connection_closed(self):
        # The body is never read as the next request (a request smuggled in it).
        with Server(BINARY) as server:
            with socket.create_connection(address(server), timeout=30) as sock:
                sock.sendall(b"GET /nothing HTTP/1.1\r\nHost: x\r\nContent-Length: 44\r\n\r\n"
                             b"GET /api/places?q=york HTTP/1.1\r\nHost: x\r\n\r\n")
                reader = Reader(sock)
                status, headers, _ = reader.reply()
                self.assertEqual((status, headers.get("connection")), (404, "close"))
                self.assertIsNone(reader.reply(), "the body was answered as a request")


# Malformed and refused requests: (raw request, status, words of the error).
REFUSALS = [
    (b"PROPFIND / HTTP/1.1\r\nHost: x\r\n\r\n", 405, "PROPFIND"),
    (b"get / HTTP/1.1\r\nHost: x\r\n\r\n", 405, "get"),
    (b"GET / HTTP/2.0\r\nHost: x\r\n\r\n", 505, "HTTP/2.0"),
    (b"GET /" + b"a" * 9000 + b" HTTP/1.1\r\nHost: x\r\n\r\n", 414, "8192"),
    (b"GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + b"b" * 9000 + b"\r\n\r\n", 431, "8192"),
    (b"GET / HTTP/1.1\r\nHost: x\r\nno colon here\r\n\r\n", 400, "malformed"),
    (b"GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n", 404, "no such page"),
    (b"DELETE /api/events HTTP/1.1\r\nHost: x\r\n\r\n", 405, "DELETE"),
]


class Refusals(unittest.TestCase):
    def test_every_refusal_is_json_with_the_security_headers(self):
        with Server(BINARY) as server:
            for raw, status, words in REFUSALS:
                with self.subTest(request=raw[:40]):
                    reply = exchange(server, raw)
                    self.assertIsNotNone(reply, "closed with no reply")
                    got, headers, body = reply
                    self.assertEqual(got, status, body)
                    self.assertEqual(headers.get("content-type"), "application/json")
                    for name, value in SECURITY_HEADERS.items():
                        self.assertEqual(headers.get(name), value)
                    self.assertIn(words, json.loads(body)["error"])
                    if status == 405:
                        self.assertEqual(headers.get("allow"), "GET, HEAD")

    def test_a_refused_request_is_logged_with_its_method_path_and_own_time(self):
        with Server(BINARY) as server:
            # Two requests of one kept connection, a while apart: the second's
            # time is its own, not the connection's.
            with socket.create_connection(address(server), timeout=30) as sock:
                reader = Reader(sock)
                sock.sendall(get("/nothing"))
                self.assertEqual(reader.reply()[0], 404)
                time.sleep(1.2)
                sock.sendall(b"PROPFIND /dav HTTP/1.1\r\nHost: x\r\n\r\n")
                self.assertEqual(reader.reply()[0], 405)
            exchange(server, b"GET /" + b"a" * 9000 + b" HTTP/1.1\r\n\r\n")
            exchange(server, b"GET /x HTTP/2.0\r\n\r\n")
            self.assertEqual(server.stop(), 0)
        pattern = re.compile(r"^\S+Z (\S+) (\S+) (\d{3}) (\d+\.\d) ms$")
        fields = [pattern.match(line) for line in server.log[:-1]]
        self.assertTrue(all(fields), server.log)
        got = sorted((m.group(1), m.group(2)[:10], m.group(3)) for m in fields)
        self.assertEqual(got, sorted([("GET", "/nothing", "404"), ("PROPFIND", "/dav", "405"),
                                      ("GET", "/" + "a" * 9, "414"), ("GET", "/x", "505")]))
        for m in fields:  # each its own time, not the server's or the connection's age
            self.assertLess(float(m.group(4)), 1000.0, m.group(0))


def events(server, query):
    reply = exchange(server, get("/api/events?" + query))
    return reply[0], json.loads(reply[2])


class TheQuery(unittest.TestCase):
    def test_parsed_by_the_standard_rules(self):
        base = "planet=mars&event=rise&start=2026-01-01&"
        with Server(BINARY) as server:
            # The last of a repeated parameter counts, as on the command line.
            status, reply = events(server, base + "days=5&days=7&days=5")
            self.assertEqual((status, reply["days"]), (200, 5))
            status, reply = events(server, base + "days=7&days=5&days=7")
            self.assertEqual((status, reply["days"]), (200, 7))
            # The first '=' splits: the place's name is "Paris=London".
            status, reply = events(server, base + "days=2&place=Paris=London")
            self.assertEqual((status, reply["parameter"]), (400, "place"))
            self.assertIn("Paris=London", reply["error"])
            # Escapes and '+' as a form sends them.
            status, reply = events(server, "planet=mars%2Cvenus&event=rise&start=2026-01-01&days=2&tz=America%2FNew_York")
            self.assertEqual((status, reply["zone"]), (200, "America/New_York"))
            self.assertEqual({row["body"] for row in reply["rows"]}, {"mars", "venus"})
            status, reply = events(server, base + "days=2&place=New+York")
            self.assertEqual(status, 200)
            self.assertIn("New York", reply["place"])

    def test_the_calendars_end_is_a_note_of_the_reply(self):
        with Server(BINARY) as server:
            status, reply = events(server, "planet=mars&event=rise&start=32767-12-30&days=7&method=classic")
            self.assertEqual(status, 200)
            self.assertEqual(len(reply["rows"]), 2)
            self.assertEqual(reply["days"], 2)
            self.assertIn("the calendar ends on 31 December 32767: 2 of 7 dates written", reply["notes"])


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main(verbosity=2)
