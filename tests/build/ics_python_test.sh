#!/usr/bin/env bash
# The iCalendar file read by an independent parser, Debian's python3-icalendar:
# a run over three sites (one with a name long enough to fold its
# DESCRIPTION, with commas, semicolons and letters of two octets) across
# Bucharest's clock change. One VEVENT per CSV event row, at its UT instant;
# UIDs unique; every line at most 75 octets and ended by CR LF; the texts
# read back whole.
set -euo pipefail
program="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# The interpreter of the Debian package, before any other python3 on PATH.
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3

cat > "$tmp/sites.csv" <<'SITES'
name,lat,lon,tz
Bucharest,44.4268N,26.1025E,Europe/Bucharest
"Ştefăneşti; Ilfov, România — a name long enough to fold the description twice",44.52N,26.21E,Europe/Bucharest
Hobart,42.8821S,147.3272E,Australia/Hobart
SITES
args=(--sites "$tmp/sites.csv" --planet sun,moon,jupiter --event all --method accurate
      --start 2027-03-24 --days 8 --jobs 3)
"$program" "${args[@]}" --format ics --output "$tmp/run.ics"
"$program" "${args[@]}" --format csv --output "$tmp/run.csv"

"$python" - "$tmp/run.ics" "$tmp/run.csv" <<'PY'
import csv, sys
import icalendar

ics_path, csv_path = sys.argv[1], sys.argv[2]
raw = open(ics_path, "rb").read()
problems = []
lines = raw.split(b"\r\n")
if lines[-1] != b"":
    problems.append("the file does not end with CR LF")
for line in lines[:-1]:
    if b"\n" in line or b"\r" in line:
        problems.append("a line end other than CR LF: %r" % line[:40])
    if len(line) > 75:
        problems.append("a line of %d octets: %r" % (len(line), line[:40]))
folds = sum(1 for line in lines if line.startswith(b" "))

calendar = icalendar.Calendar.from_ical(raw)
events = list(calendar.walk("VEVENT"))
rows = [r for r in csv.DictReader(open(csv_path, encoding="utf-8")) if r["state"] == "event"]
if len(events) != len(rows):
    problems.append("%d VEVENTs for %d CSV event rows" % (len(events), len(rows)))
uids = [str(e["UID"]) for e in events]
if len(set(uids)) != len(uids):
    problems.append("repeated UIDs")
for e, r in zip(events, rows):
    start = e.decoded("DTSTART").strftime("%Y-%m-%dT%H:%M:%SZ")
    if start != r["ut"]:
        problems.append("DTSTART %s for the CSV's %s (%s)" % (start, r["ut"], r["site"]))
    if e.decoded("DTSTART").utcoffset().total_seconds() != 0:
        problems.append("a DTSTART not in UTC")
    if r["site"] not in str(e["DESCRIPTION"]):
        problems.append("the site %r not in the DESCRIPTION" % r["site"])
    if ("Local time %s %s, UTC%s" % (r["date"], r["local_time"], r["utc_offset"])) not in str(e["DESCRIPTION"]):
        problems.append("the local time of %s %s not in the DESCRIPTION" % (r["date"], r["local_time"]))
    if str(e["CATEGORIES"].to_ical().decode()) != r["body"].capitalize():
        problems.append("CATEGORIES %r for %s" % (e["CATEGORIES"].to_ical(), r["body"]))
summaries = {str(e["SUMMARY"]) for e in events}
for expected in ("Sun rises", "Moon sets", "Jupiter crosses the meridian", "Astronomical dawn", "Civil dusk",
                 "Nautical dawn"):
    if expected not in summaries:
        problems.append("no %r among %s" % (expected, sorted(summaries)))
if folds < 2:
    problems.append("no folded lines")
if not any(r["utc_offset"] == "+03:00" for r in rows) or not any(r["utc_offset"] == "+02:00" for r in rows):
    problems.append("the span does not cross Bucharest's clock change")
for p in problems[:20]:
    print("FAILED:", p)
print("%d VEVENTs, %d CSV event rows, %d unique UIDs, %d folded lines" % (len(events), len(rows), len(set(uids)), folds))
sys.exit(1 if problems else 0)
PY
