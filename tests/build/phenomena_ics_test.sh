#!/usr/bin/env bash
# The year's phenomena as a calendar, read by an independent parser
# (Debian's python3-icalendar): one VEVENT per phenomenon of the CSV of the
# same run, at its instant; an eclipse from its first contact to its last;
# UIDs unique.
set -euo pipefail
program="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
args=(--phenomena eclipses,oppositions,seasons --year 2027 --lat 44.4268N --lon 26.1025E --tz Europe/Bucharest)
"$program" "${args[@]}" --format ics --output "$tmp/year.ics"
"$program" "${args[@]}" --format csv --output "$tmp/year.csv"
"$python" - "$tmp/year.ics" "$tmp/year.csv" <<'PY'
import csv, datetime, sys
import icalendar

cal = icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())
events = [c for c in cal.walk() if c.name == "VEVENT"]
rows = list(csv.DictReader(open(sys.argv[2])))
main = [r for r in rows if r["contact"] == ""]
problems = []
if len(events) != len(main):
    problems.append("%d events for %d phenomena" % (len(events), len(main)))
if len({str(e["UID"]) for e in events}) != len(events):
    problems.append("UIDs repeat")
utc = lambda s: datetime.datetime.strptime(s, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=datetime.timezone.utc)
for e, r in zip(events, main):
    contacts = [c for c in rows if c["contact"] and c["ut"] and c["phenomenon"] == r["phenomenon"]
                and abs((utc(c["ut"]) - utc(r["ut"])).total_seconds()) < 6 * 3600]
    start = e.decoded("DTSTART")
    if contacts:
        first, last = utc(contacts[0]["ut"]), utc(contacts[-1]["ut"])
        if start != first or e.decoded("DTEND") != last:
            problems.append("%s: %s to %s, not %s to %s" % (r["phenomenon"], start, e.decoded("DTEND"), first, last))
    elif start != utc(r["ut"]):
        problems.append("%s at %s, not %s" % (r["phenomenon"], start, r["ut"]))
summaries = sorted(str(e["SUMMARY"]) for e in events)
for expected in ("Solar eclipse (total)", "Lunar eclipse (penumbral)", "Mars at opposition", "March equinox"):
    if expected not in summaries:
        problems.append("no %r among %s" % (expected, summaries))
if problems:
    print("\n".join(problems))
    sys.exit(1)
print("%d events read back" % len(events))
PY
