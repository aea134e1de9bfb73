#!/usr/bin/env python3
"""The JSON service over the loopback: every format's bytes are the batch
mode's for the same options, every bad parameter is refused in the command
line's words, the cap, the night, the year's phenomena, places (the
protocol and serve's options: protocol_test.py).
Usage: api_test.py PLANET_EVENTS_BINARY"""
import json
import os
import subprocess
import sys
import tempfile
import unittest
import unittest.mock
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from server_support import Server  # noqa: E402

BINARY = None

# Queries of the service, as (name, value) pairs: a fixed zone with the
# classic method, a tz zone with the clocks changing and the accurate method
# with the Moon, and a polar site with bodies up and down all day.
RUNS = [
    [("planet", "mars"), ("planet", "sun"), ("event", "rise,set,transit"), ("start", "2026-12-24"), ("days", "40")],
    [("planet", "moon,sun,venus"), ("event", "all"), ("tz", "Europe/Bucharest"), ("method", "accurate"),
     ("start", "2026-03-20"), ("days", "14")],
    [("planet", "sun,jupiter"), ("event", "rise,set,dawn"), ("latitude", "78.22"), ("longitude", "1.04"),
     ("zone", "1"), ("start", "2026-04-10"), ("days", "30")],
    # A place by name and a last date; degrees and the zone of the nearest place.
    [("planet", "sun"), ("planet", "saturn"), ("event", "rise,transit"), ("place", "Cluj-Napoca"),
     ("start", "2026-03-25"), ("end", "2026-04-02")],
    [("planet", "mars"), ("event", "set"), ("lat", "33.87S"), ("lon", "151.21E"), ("method", "classic"),
     ("start", "2026-04-01"), ("days", "7")],
    # The accurate method's twilights, lower transit and phases, from a
    # mountain in cold thin air; and a horizon of its own.
    [("planet", "sun,moon"), ("event", "civil-dawn,nautical-dusk,rise,lower-transit,full-moon,new-moon"),
     ("place", "Bucharest"), ("elevation", "1200"), ("pressure", "870"), ("temperature", "-8"),
     ("start", "2027-01-01"), ("days", "40")],
    [("planet", "venus,sun"), ("event", "rise,set"), ("horizon", "4.5"), ("lat", "46.77N"), ("lon", "23.6E"),
     ("tz", "Europe/Bucharest"), ("start", "2027-05-01"), ("days", "10")],
]

# The iCalendar's DTSTAMP is the run's moment, or this when it is set: the
# server and the batch runs of a test take the same.
FIXED_STAMP = {"SOURCE_DATE_EPOCH": "1798156800"}


def batch_args(params):
    """The command line of a query: each parameter an option, lists joined."""
    joined = {}
    for name, value in params:
        joined[name] = joined[name] + "," + value if name in joined and name in ("planet", "event") else value
    args = []
    for name, value in joined.items():
        args.append(f"--{name}={value}")
    return args


def batch(args):
    return subprocess.run([BINARY, *args], stdin=subprocess.DEVNULL, capture_output=True, timeout=120)


def query(params):
    return "/api/events?" + urllib.parse.urlencode(params)


class FormatsAreTheBatchModesBytes(unittest.TestCase):
    def test_each_format_is_the_batch_output_with_its_content_type(self):
        formats = [  # (format, content type, the batch options of that format)
            ("csv", "text/csv; charset=utf-8", ["--format", "csv"]),
            ("jsonl", "application/jsonl", ["--format", "jsonl"]),
            ("table", "text/plain; charset=utf-8", ["--format", "table"]),
            ("almanac", "text/plain; charset=utf-8", ["--format", "almanac"]),
            ("ics", "text/calendar; charset=utf-8", ["--format", "ics"]),
        ]
        with unittest.mock.patch.dict(os.environ, FIXED_STAMP), Server(BINARY) as server, \
                tempfile.TemporaryDirectory() as tmp:
            for params in RUNS:
                for fmt, content_type, options in formats:
                    with self.subTest(params=params, format=fmt):
                        status, headers, body = server.get(query(params + [("format", fmt)]))
                        expected = batch(batch_args(params) + options)
                        self.assertEqual(expected.returncode, 0, expected.stderr)
                        self.assertEqual(status, 200, body)
                        self.assertEqual(headers["Content-Type"], content_type)
                        self.assertIn("attachment; filename=\"planet-events-", headers["Content-Disposition"])
                        self.assertEqual(body, expected.stdout)
                with self.subTest(params=params, format="svg"):
                    chart = os.path.join(tmp, "chart.svg")
                    expected = batch(batch_args(params) + ["--chart", chart])
                    self.assertEqual(expected.returncode, 0, expected.stderr)
                    status, headers, body = server.get(query(params + [("format", "svg")]))
                    self.assertEqual(status, 200, body)
                    self.assertEqual(headers["Content-Type"], "image/svg+xml")
                    with open(chart, "rb") as f:
                        self.assertEqual(body, f.read())
                with self.subTest(params=params, format="json"):
                    status, headers, body = server.get(query(params))
                    self.assertEqual(status, 200, body)
                    self.assertEqual(headers["Content-Type"], "application/json")
                    reply = json.loads(body)
                    # The batch's document, and what the service assumed.
                    document = json.loads(batch(batch_args(params) + ["--format", "json"]).stdout)
                    self.assertEqual({k: v for k, v in reply.items() if k not in ("place", "notes")}, document)
                    lines = batch(batch_args(params) + ["--format", "jsonl"]).stdout.decode().splitlines()
                    self.assertEqual(reply["rows"], [json.loads(line) for line in lines])
                    table = batch(batch_args(params) + ["--format", "table"]).stdout.decode().splitlines()
                    heading = " ".join(table[:2])
                    self.assertIn(f"zone {reply['zone']}, method {reply['method']},", heading)
                    self.assertIn(reply["start"], heading)
                    self.assertIn(f"{abs(reply['site']['latitude']):.4f}", heading)
                    self.assertEqual(len({row["date"] for row in reply["rows"]}), reply["days"])

    def test_the_wide_layout_and_the_tables_width_as_the_batch_writes_them(self):
        base = [("planet", "sun,venus"), ("event", "rise,set"), ("place", "Cluj-Napoca"), ("start", "2027-01-01"),
                ("days", "20")]
        with Server(BINARY) as server:
            for extra, options in [([("layout", "wide"), ("format", "csv")], ["--format", "csv"]),
                                   ([("width", "40"), ("format", "table")], ["--format", "table"])]:
                with self.subTest(extra=extra):
                    status, _, body = server.get(query(base + extra))
                    self.assertEqual(status, 200, body)
                    self.assertEqual(body, batch(batch_args(base + extra[:1]) + options).stdout)
            status, _, body = server.get(query(base + [("layout", "wide")]))
            lines = batch(batch_args(base + [("layout", "wide")]) + ["--format", "jsonl"]).stdout.decode().splitlines()
            self.assertEqual(json.loads(body)["rows"], [json.loads(line) for line in lines])

    def test_a_chart_without_days_spans_the_rest_of_the_year_as_the_batch_chart(self):
        params = [("planet", "venus"), ("event", "rise"), ("start", "2026-11-01"), ("format", "svg")]
        with Server(BINARY) as server, tempfile.TemporaryDirectory() as tmp:
            chart = os.path.join(tmp, "c.svg")
            self.assertEqual(batch(["--planet", "venus", "--event", "rise", "--start", "2026-11-01",
                                    "--chart", chart]).returncode, 0)
            status, headers, body = server.get(query(params))
            self.assertEqual(status, 200)
            self.assertIn('filename="planet-events-2026-11-01-61d.svg"', headers["Content-Disposition"])
            with open(chart, "rb") as f:
                self.assertEqual(body, f.read())


# Bad queries the command line refuses too: the reply's error is its message.
REFUSED_BY_BOTH = [  # (params, the parameter named)
    ([("planet", "mars"), ("event", "rise"), ("latitude", "95")], "latitude"),
    ([("planet", "mars"), ("event", "rise"), ("longitude", "-12.5")], "longitude"),
    ([("planet", "pluto"), ("event", "rise")], "planet"),
    ([("planet", "mars"), ("event", "noon")], "event"),
    ([("planet", "mars"), ("event", "rise"), ("start", "2026-02-30")], "start"),
    ([("planet", "mars"), ("event", "rise"), ("start", "yesterday")], "start"),
    ([("planet", "mars"), ("event", "rise"), ("days", "0")], "days"),
    ([("planet", "mars"), ("event", "rise"), ("days", "ten")], "days"),
    ([("planet", "mars"), ("event", "rise"), ("zone", "15")], "zone"),
    ([("planet", "mars"), ("event", "rise"), ("tz", "Nowhere/City")], "tz"),
    ([("planet", "mars"), ("event", "rise"), ("method", "fast")], "method"),
    ([("planet", "mars"), ("event", "rise"), ("tz", "UTC"), ("zone", "3")], "tz"),
    ([("planet", "moon"), ("event", "rise"), ("method", "classic")], "planet"),
    ([("planet", "mars"), ("event", "rise"), ("place", "Xqzwv")], "place"),
    ([("planet", "mars"), ("event", "rise"), ("place", "Cluj-Napoca"), ("lat", "46N"), ("lon", "23E")], "place"),
    ([("planet", "mars"), ("event", "rise"), ("lat", "95N"), ("lon", "23E")], "lat"),
    ([("planet", "mars"), ("event", "rise"), ("lat", "46N"), ("lon", "23N")], "lon"),
    ([("planet", "mars"), ("event", "rise"), ("start", "2026-01-10"), ("end", "2026-01-01")], "end"),
    ([("planet", "mars"), ("event", "rise"), ("layout", "tall")], "layout"),
    ([("planet", "mars"), ("event", "rise"), ("width", "20")], "width"),
    ([("planet", "mars"), ("event", "dawn")], "event"),
    ([("planet", "mars"), ("event", "rise"), ("method", "accurate"), ("start", "0900-01-01"), ("days", "3")],
     "method"),
    ([("event", "rise")], "planet"),
    ([("planet", "mars")], "event"),
    # The sky options: their ranges, the accurate method's only; the window is tonight's.
    ([("planet", "sun"), ("event", "rise"), ("elevation", "-5")], "elevation"),
    ([("planet", "sun"), ("event", "rise"), ("horizon", "85")], "horizon"),
    ([("planet", "sun"), ("event", "rise"), ("pressure", "1200")], "pressure"),
    ([("planet", "sun"), ("event", "rise"), ("temperature", "warm")], "temperature"),
    ([("planet", "sun"), ("event", "rise"), ("pressure", "900"), ("method", "classic")], "pressure"),
    ([("planet", "sun"), ("event", "civil-dawn"), ("method", "classic")], "event"),
    ([("planet", "mars"), ("event", "nautical-dusk")], "event"),
    ([("planet", "sun"), ("event", "full-moon")], "event"),
    ([("planet", "sun"), ("event", "rise"), ("sun-altitude", "-6")], "sun-altitude"),
    ([("planet", "sun"), ("event", "rise"), ("format", "ics"), ("start", "3000-12-25"), ("days", "10"),
      ("method", "classic")], "format"),
]

# Bad queries of the service alone: (params, the parameter, words of the error).
REFUSED_BY_THE_SERVICE = [
    ([("planet", "mars"), ("event", "rise"), ("output", "/tmp/x")], "output", "unknown parameter 'output'"),
    ([("planet", "mars"), ("event", "rise"), ("chart", "/tmp/x.svg")], "chart", "unknown parameter 'chart'"),
    ([("planet", "mars"), ("event", "rise"), ("dir", "/tmp")], "dir", "unknown parameter 'dir'"),
    ([("planet", "mars"), ("event", "rise"), ("jobs", "64")], "jobs", "unknown parameter 'jobs'"),
    ([("planet", "mars"), ("event", "rise"), ("colour", "red")], "colour", "unknown parameter 'colour'"),
    ([("planet", "mars"), ("event", "rise"), ("format", "classic")], "format",
     "format: expected json, table, csv, jsonl, almanac, ics or svg"),
    # A sites file is a file named by the request.
    ([("planet", "mars"), ("event", "rise"), ("sites", "/etc/passwd")], "sites", "unknown parameter 'sites'"),
    ([("planet", "mars"), ("event", "rise"), ("tonight", "2027-01-01")], "tonight", "unknown parameter 'tonight'"),
    # A zone's name is looked up, never a path.
    ([("planet", "mars"), ("event", "rise"), ("tz", "../../../../etc/passwd")], "tz",
     "--tz: no zone '../../../../etc/passwd' in the tz database"),
    ([("planet", "mars"), ("event", "rise"), ("tz", "/etc/localtime")], "tz",
     "--tz: no zone '/etc/localtime' in the tz database"),
    # The cap: dates x columns.
    ([("planet", "mars"), ("event", "rise"), ("days", "36601")], "days",
     "days: at most 36600 dates x columns in one request (asked 36601 dates x 1 columns)"),
    ([("planet", "all"), ("event", "all"), ("days", "1743")], "days",
     "days: at most 36600 dates x columns in one request (asked 1743 dates x 21 columns)"),
]


class BadParametersAreRefused(unittest.TestCase):
    def check(self, server, params, parameter, message):
        status, headers, body = server.get(query(params))
        self.assertEqual(status, 400, body)
        self.assertEqual(headers["Content-Type"], "application/json")
        self.assertEqual(json.loads(body), {"error": message, "parameter": parameter})

    def test_in_the_command_lines_words(self):
        with Server(BINARY) as server:
            for params, parameter in REFUSED_BY_BOTH:
                with self.subTest(params=params):
                    given = "format" in dict(params)
                    cli = batch(batch_args(params) + ([] if given else ["--format", "csv"]))
                    self.assertEqual(cli.returncode, 2)
                    message = cli.stderr.decode().splitlines()[0].removeprefix("planet-events: ")
                    self.check(server, params, parameter, message)

    def test_the_services_own_refusals_and_the_cap(self):
        with Server(BINARY) as server:
            for params, parameter, message in REFUSED_BY_THE_SERVICE:
                with self.subTest(params=params):
                    self.check(server, params, parameter, message)

    def test_a_span_at_the_cap_is_served(self):
        # A time limit that a sanitizer's build keeps too.
        with Server(BINARY, "--time-limit", "300") as server:
            status, _, body = server.get(query([("planet", "mars"), ("event", "rise,set,transit"),
                                                ("start", "2000-01-01"), ("days", "12200"), ("format", "csv")]))
            self.assertEqual(status, 200)
            last = body.decode().splitlines()[-1]
            self.assertTrue(last.startswith("2033-05-26,mars,"), last)


# Nights: Bucharest with a height and a window of our own; a polar night
# with the nearest place's zone; a fixed zone on the southern summer.
NIGHTS = [
    [("start", "2027-03-15"), ("place", "Bucharest"), ("elevation", "300"), ("min-altitude", "20"),
     ("sun-altitude", "-15")],
    [("start", "2027-12-15"), ("lat", "78.2N"), ("lon", "15.6E")],
    [("start", "2027-01-10"), ("latitude", "-33.9"), ("longitude", "1.2233"), ("zone", "2"), ("horizon", "3"),
     ("pressure", "980"), ("temperature", "25")],
]

REFUSED_TONIGHT = [  # (params, the parameter named): the command line's words with --tonight
    ([("planet", "mars")], "planet"),
    ([("event", "rise")], "event"),
    ([("days", "3")], "days"),
    ([("end", "2027-01-05")], "end"),
    ([("method", "classic")], "method"),
    ([("start", "0900-01-01")], "start"),
    ([("start", "2027-13-01")], "start"),
    ([("start", "2011-12-30"), ("place", "Apia")], "start"),  # a date its clocks skipped
    ([("min-altitude", "90")], "min-altitude"),
    ([("sun-altitude", "3")], "sun-altitude"),
    ([("elevation", "9001")], "elevation"),
    ([("lat", "95N"), ("lon", "3E")], "lat"),
    ([("tz", "Nowhere/City")], "tz"),
]


class Tonight(unittest.TestCase):
    def test_the_night_is_the_batch_modes_in_each_format(self):
        with Server(BINARY) as server, tempfile.TemporaryDirectory() as tmp:
            for params in NIGHTS:
                args = ["--tonight"] + batch_args(params)
                for fmt, content_type in [("json", "application/json"), ("table", "text/plain; charset=utf-8")]:
                    with self.subTest(params=params, format=fmt):
                        expected = batch(args + ["--format", fmt])
                        self.assertEqual(expected.returncode, 0, expected.stderr)
                        status, headers, body = server.get("/api/tonight?" + urllib.parse.urlencode(
                            params + ([("format", fmt)] if fmt != "json" else [])))
                        self.assertEqual((status, headers["Content-Type"]), (200, content_type), body)
                        self.assertEqual(body, expected.stdout)
                with self.subTest(params=params, format="svg"):
                    chart = os.path.join(tmp, "night.svg")
                    self.assertEqual(batch(args + ["--chart", chart]).returncode, 0)
                    status, headers, body = server.get("/api/tonight?" + urllib.parse.urlencode(
                        params + [("format", "svg")]))
                    self.assertEqual((status, headers["Content-Type"]), (200, "image/svg+xml"))
                    self.assertEqual(headers["Content-Disposition"],
                                     f'attachment; filename="planet-events-tonight-{params[0][1]}.svg"')
                    with open(chart, "rb") as f:
                        self.assertEqual(body, f.read())

    def test_refused_in_the_command_lines_words(self):
        with Server(BINARY) as server:
            for params, parameter in REFUSED_TONIGHT:
                with self.subTest(params=params):
                    cli = batch(["--tonight"] + batch_args(params))
                    self.assertEqual(cli.returncode, 2)
                    message = cli.stderr.decode().splitlines()[0].removeprefix("planet-events: ")
                    status, _, body = server.get("/api/tonight?" + urllib.parse.urlencode(params))
                    self.assertEqual(status, 400, body)
                    self.assertEqual(json.loads(body), {"error": message, "parameter": parameter})
            for params, message in [([("format", "csv")], "format: expected json, table or svg"),
                                    ([("output", "/tmp/x")], "unknown parameter 'output'"),
                                    ([("sites", "/etc/passwd")], "unknown parameter 'sites'"),
                                    ([("width", "40")], "unknown parameter 'width'")]:
                with self.subTest(params=params):
                    status, _, body = server.get("/api/tonight?" + urllib.parse.urlencode(params))
                    self.assertEqual(status, 400)
                    self.assertEqual(json.loads(body), {"error": message, "parameter": params[0][0]})


class Phenomena(unittest.TestCase):
    def test_the_years_phenomena_are_the_batch_modes_in_each_format(self):
        params = [("place", "Bucharest"), ("year", "2027"), ("phenomena", "eclipses"), ("phenomena", "oppositions")]
        args = ["--phenomena=eclipses,oppositions", "--place=Bucharest", "--year=2027"]
        with unittest.mock.patch.dict(os.environ, FIXED_STAMP), Server(BINARY) as server:
            for fmt, content_type in [("json", "application/json"), ("table", "text/plain; charset=utf-8"),
                                      ("csv", "text/csv; charset=utf-8"), ("ics", "text/calendar; charset=utf-8")]:
                with self.subTest(format=fmt):
                    expected = subprocess.run([BINARY, *args, "--format", fmt], stdin=subprocess.DEVNULL,
                                              capture_output=True, timeout=120)
                    self.assertEqual(expected.returncode, 0, expected.stderr)
                    status, headers, body = server.get("/api/phenomena?" + urllib.parse.urlencode(
                        params + ([("format", fmt)] if fmt != "json" else [])))
                    self.assertEqual((status, headers["Content-Type"]), (200, content_type), body)
                    self.assertEqual(body, expected.stdout)

    def test_refused_in_the_command_lines_words(self):
        with Server(BINARY) as server:
            for params, parameter, message in [
                    ([("method", "classic")], "method",
                     "--phenomena: needs the accurate method (the classic method has none of the year's phenomena)"),
                    ([("format", "almanac")], "format", "--phenomena: --format table, csv, json or ics"),
                    ([("phenomena", "comets")], "phenomena", None),
                    ([("start", "2027-01-01"), ("days", "4000")], "days",
                     "days: at most 3660 dates of the year's phenomena in one request (asked 4000)"),
                    ([("output", "/tmp/x")], "output", "unknown parameter 'output'")]:
                with self.subTest(params=params):
                    status, _, body = server.get("/api/phenomena?" + urllib.parse.urlencode(params))
                    self.assertEqual(status, 400, body)
                    reply = json.loads(body)
                    self.assertEqual(reply["parameter"], parameter)
                    if message:
                        self.assertEqual(reply["error"], message)


class Places(unittest.TestCase):
    def test_the_gazetteers_matches_and_the_command_lines_words_for_none(self):
        with Server(BINARY) as server:
            status, headers, body = server.get("/api/places?q=york")
            self.assertEqual((status, headers["Content-Type"]), (200, "application/json"))
            found = json.loads(body)
            listed = batch(["--find-place", "york"]).stdout.decode().splitlines()[1:]
            self.assertEqual(found["count"], len(listed))
            self.assertEqual([p["name"] for p in found["places"]], [line.split("  ")[0] for line in listed][:20])
            # Many matches: the first 20 listed, all of them counted.
            many = json.loads(server.get("/api/places?q=san")[2])
            self.assertGreater(many["count"], 20)
            self.assertEqual(len(many["places"]), 20)
            new_york = next(p for p in found["places"] if p["name"] == "New York")
            self.assertEqual((new_york["country_code"], new_york["zone"]), ("US", "America/New_York"))
            self.assertAlmostEqual(new_york["latitude"], 40.7143, places=3)

            status, _, body = server.get("/api/places?q=Yrok")
            cli = batch(["--find-place", "Yrok"])
            self.assertEqual(status, 200)
            self.assertEqual(json.loads(body), {"query": "Yrok", "count": 0, "places": [],
                                                "message": cli.stderr.decode().strip().removeprefix(
                                                    "planet-events: ")})
            for path, parameter in [("/api/places", "q"), ("/api/places?q=,FR", "q"),
                                    ("/api/places?q=york&limit=5", "limit")]:
                with self.subTest(path=path):
                    status, _, body = server.get(path)
                    self.assertEqual(status, 400)
                    self.assertEqual(json.loads(body)["parameter"], parameter)

    def test_the_notes_of_what_was_assumed(self):
        with Server(BINARY) as server:
            status, _, body = server.get(query(RUNS[4]))
            self.assertEqual(status, 200)
            reply = json.loads(body)
            cli = batch(batch_args(RUNS[4]) + ["--format", "csv"])
            notes = [line.removeprefix("planet-events: ") for line in cli.stderr.decode().splitlines()]
            self.assertEqual(reply["notes"], notes)
            self.assertEqual(reply["zone"], "Australia/Sydney")
            reply = json.loads(server.get(query(RUNS[3]))[2])
            self.assertIn("Cluj-Napoca", reply["place"])
            self.assertEqual(reply["notes"], [])


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main(verbosity=2)
