#!/usr/bin/env python3
"""The web server's protocol over the loopback: HEAD, 404 and 405, the log,
the stop and the requests in flight at SIGTERM, concurrent clients, the time
limit, the page's own files; and serve's options. The queries and batch runs
are the service's tests' (api_test.py).
Usage: protocol_test.py PLANET_EVENTS_BINARY"""
import http.client
import json
import os
import re
import subprocess
import sys
import threading
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import api_test as api  # noqa: E402
from server_support import Server  # noqa: E402

BINARY = None


class Protocol(unittest.TestCase):
    def test_head_has_gets_headers_without_a_body(self):
        with Server(BINARY) as server:
            for path in ["/", api.query(api.RUNS[0] + [("format", "csv")]), api.query(api.RUNS[0])]:
                with self.subTest(path=path):
                    got = server.get(path)
                    head = server.get(path, method="HEAD")
                    self.assertEqual((head[0], head[2]), (200, b""))
                    self.assertEqual(head[1]["Content-Type"], got[1]["Content-Type"])
                    self.assertEqual(int(head[1]["Content-Length"]), len(got[2]))

    def test_unknown_paths_404_and_other_methods_405(self):
        with Server(BINARY) as server:
            for path in ["/nothing", "/api/event", "/api/events/x", "/index.html"]:
                with self.subTest(path=path):
                    status, headers, body = server.get(path)
                    self.assertEqual(status, 404)
                    self.assertEqual(json.loads(body)["error"], "no such page: " + path)
            for method in ["POST", "PUT", "DELETE", "PATCH", "OPTIONS"]:
                for path in ["/", "/api/events"]:
                    with self.subTest(method=method, path=path):
                        status, headers, body = server.get(path, method=method)
                        self.assertEqual(status, 405)
                        self.assertEqual(headers["Allow"], "GET, HEAD")
                        self.assertIn(method, json.loads(body)["error"])

    def test_the_page_loads_nothing_from_elsewhere(self):
        with Server(BINARY) as server:
            status, headers, body = server.get("/")
            self.assertEqual(status, 200)
            self.assertEqual(headers["Content-Type"], "text/html; charset=utf-8")
            self.assertIn("default-src 'none'", headers["Content-Security-Policy"])
            page = body.decode()
            for outside in ["http:", "https:", "//", "@import", "url("]:
                self.assertNotIn(f'src="{outside}', page)
                self.assertNotIn(f'href="{outside}', page)
            self.assertNotIn("url(", page)

    def test_the_pages_style_and_script_are_the_files_of_src_server_page(self):
        page_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "server", "page")
        with Server(BINARY) as server:
            page = server.get("/")[2].decode()
        for tag, name in [("style", "style.css"), ("script", "script.js")]:
            with self.subTest(name=name), open(os.path.join(page_dir, name), encoding="utf-8") as f:
                self.assertIn(f"<{tag}>{f.read()}</{tag}>", page)

    def test_the_page_shows_what_was_typed_as_text(self):
        typed = '"><script>alert(1)</script>'
        with Server(BINARY) as server:
            for name in ["tz", "lat", "place", "start"]:
                with self.subTest(name=name):
                    status, _, body = server.get("/?" + urllib.parse.urlencode(
                        [("planet", "mars"), ("event", "rise"), (name, typed)]))
                    self.assertEqual(status, 200)
                    page = body.decode()
                    self.assertNotIn("<script>alert", page)
                    self.assertIn('value="&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;"', page)
                    self.assertIn('role="alert"', page)

    def test_the_page_marks_the_field_of_a_refusal(self):
        with Server(BINARY) as server:
            for params, field in [([("elevation", "100"), ("method", "classic")], "elevation"),
                                  ([("horizon", "95")], "horizon"),
                                  ([("temperature", "100")], "temperature")]:
                with self.subTest(params=params):
                    status, _, body = server.get("/?" + urllib.parse.urlencode(
                        [("planet", "sun"), ("event", "rise"), ("event", "civil-dusk")] + params))
                    self.assertEqual(status, 200)
                    page = body.decode()
                    self.assertIn('role="alert"', page)
                    marked = re.search(r'<input[^>]*id="(\w+)"[^>]*aria-invalid="true"', page)
                    self.assertEqual(marked.group(1), field)
                    self.assertIn('value="civil-dusk" id="event-civil-dusk" checked', page)

    def test_one_log_line_per_request_and_a_clean_stop(self):
        with Server(BINARY) as server:
            server.get(api.query(api.RUNS[0]))
            server.get("/nothing")
            server.get("/", method="DELETE")
            self.assertEqual(server.stop(), 0)
        lines = server.log[:-1]  # the last says it stopped
        self.assertEqual(len(lines), 3, server.log)
        # A line is written once its reply is sent: the threads' lines may come in any order.
        pattern = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ (\S+) (\S+) (\d{3}) \d+\.\d ms$")
        fields = sorted(pattern.match(line).groups() for line in lines)
        self.assertEqual(fields, sorted([("GET", "/api/events", "200"), ("GET", "/nothing", "404"),
                                         ("DELETE", "/", "405")]))

    def test_requests_in_flight_finish_at_sigterm(self):
        # Six requests of a year on two workers: well within the stop's
        # grace of 5 s, a sanitizer's build too.
        big = api.query([("planet", "all"), ("event", "all"), ("start", "2000-01-01"), ("days", "365"),
                     ("format", "csv")])
        expected = api.batch(["--planet", "all", "--event", "all", "--start", "2000-01-01", "--days", "365",
                          "--format", "csv"]).stdout
        replies, sent = [], []
        with Server(BINARY, "--threads", "2") as server:
            host, port = server.base.removeprefix("http://").rsplit(":", 1)

            def client():
                connection = http.client.HTTPConnection(host, int(port), timeout=60)
                connection.request("GET", big)
                sent.append(1)
                reply = connection.getresponse()
                replies.append((reply.status, reply.read()))
                connection.close()
            clients = [threading.Thread(target=client) for _ in range(6)]
            for c in clients:
                c.start()
            while len(sent) < 6:  # every request on its way before the signal
                time.sleep(0.01)
            time.sleep(0.05)
            self.assertEqual(server.stop(), 0)
            for c in clients:
                c.join()
        self.assertEqual([(r[0], r[1] == expected) for r in replies], [(200, True)] * 6)

    def test_a_request_over_the_time_limit_is_503(self):
        with Server(BINARY, "--time-limit", "0.001") as server:
            status, _, body = server.get(api.query([("planet", "all"), ("event", "all"), ("days", "1740")]))
            self.assertEqual(status, 503)
            self.assertIn("limit of 0.001 s", json.loads(body)["error"])
            # A small one is still served on the same pool.
            self.assertEqual(server.get("/nothing")[0], 404)

    def test_concurrent_clients_get_their_own_replies(self):
        runs = [[("planet", p), ("event", "rise,set"), ("start", f"20{10 + i}-01-01"), ("days", "200"),
                 ("format", "csv")] for i, p in enumerate(["mercury", "venus", "mars", "jupiter", "saturn"])]
        expected = [api.batch(api.batch_args(r)).stdout for r in runs]
        wrong = []
        with Server(BINARY, "--threads", "4") as server:
            def client(k):
                for j in range(20):
                    i = (k + j) % len(runs)
                    status, _, body = server.get(api.query(runs[i]))
                    if status != 200 or body != expected[i]:
                        wrong.append((k, j, status))
            clients = [threading.Thread(target=client, args=(k,)) for k in range(16)]
            for c in clients:
                c.start()
            for c in clients:
                c.join()
        self.assertEqual(wrong, [])


class ServeOptions(unittest.TestCase):
    def test_bad_options_exit_2_and_a_taken_port_1(self):
        for args in [["--port", "70000"], ["--port"], ["--threads", "0"], ["--time-limit", "0"], ["--colour"]]:
            with self.subTest(args=args):
                run = subprocess.run([BINARY, "serve", *args], capture_output=True, timeout=30)
                self.assertEqual(run.returncode, 2)
                self.assertTrue(run.stderr.startswith(b"planet-events: "), run.stderr)
        with Server(BINARY) as server:
            port = server.base.rsplit(":", 1)[1]
            run = subprocess.run([BINARY, "serve", "--port", port], capture_output=True, timeout=30)
            self.assertEqual(run.returncode, 1)
            self.assertIn(b"cannot listen on 127.0.0.1 port " + port.encode(), run.stderr)
            # Why, in the system's words, and the likely cause.
            self.assertIn(b": Address already in use (another server on this port?)", run.stderr)


if __name__ == "__main__":
    BINARY = api.BINARY = sys.argv.pop(1)
    unittest.main(verbosity=2)
