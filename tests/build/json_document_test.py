#!/usr/bin/env python3
"""--format json is one document that json.load reads (the site with its
name, latitude and longitude in degrees, zone, method, span and rows), and
--format jsonl the same rows as JSON Lines: for one site by name, the wide
layout, a site in degrees and a list of sites.
Usage: json_document_test.py PLANET_EVENTS_BINARY"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

BINARY = None


def run(*args):
    done = subprocess.run([BINARY, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if done.returncode != 0:
        raise AssertionError(f"{args}: exit {done.returncode}: {done.stderr.decode()}")
    return done.stdout.decode()


SPAN = ["--planet", "sun,moon", "--event", "rise,set", "--start", "2027-03-25", "--days", "5"]


class JsonDocument(unittest.TestCase):
    def test_one_document_of_the_rows_of_the_json_lines(self):
        for site, name, lat, lon in [(["--place", "Iasi, RO"], "Iasi, Romania", 47.1667, 27.6),
                                     (["--lat", "19.8207N", "--lon", "155.4681W"], None, 19.8207, -155.4681)]:
            for layout in [[], ["--layout", "wide"]]:
                with self.subTest(site=site, layout=layout):
                    args = SPAN + site + layout
                    document = json.loads(run(*args, "--format", "json"))
                    lines = [json.loads(line) for line in run(*args, "--format", "jsonl").splitlines()]
                    self.assertEqual(sorted(document), ["days", "method", "rows", "site", "start", "zone"])
                    self.assertEqual(document["site"]["name"], name)
                    self.assertAlmostEqual(document["site"]["latitude"], lat, places=3)
                    self.assertAlmostEqual(document["site"]["longitude"], lon, places=3)
                    self.assertEqual((document["start"], document["days"], document["method"]),
                                     ("2027-03-25", 5, "accurate"))
                    self.assertEqual(document["rows"], lines)
                    self.assertEqual(len(lines), 5 if layout else 20)

    def test_a_list_of_sites_is_one_document_too(self):
        with tempfile.TemporaryDirectory() as tmp:
            sites = os.path.join(tmp, "sites.csv")
            with open(sites, "w", encoding="utf-8") as f:
                f.write("name,lat,lon,tz\nBucharest,44.4268N,26.1025E,Europe/Bucharest\n"
                        "Hobart,42.8821S,147.3272E,Australia/Hobart\n")
            document = json.loads(run(*SPAN, "--sites", sites, "--format", "json"))
            lines = [json.loads(line) for line in run(*SPAN, "--sites", sites, "--format", "jsonl").splitlines()]
        self.assertEqual([s["site"]["name"] for s in document["sites"]], ["Bucharest", "Hobart"])
        self.assertEqual([s["zone"] for s in document["sites"]], ["Europe/Bucharest", "Australia/Hobart"])
        self.assertAlmostEqual(document["sites"][1]["site"]["longitude"], 147.3272, places=3)
        self.assertEqual([row for s in document["sites"] for row in s["rows"]], lines)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main(verbosity=2)
