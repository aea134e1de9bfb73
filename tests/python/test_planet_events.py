"""The Python module against the program: the same rows as its CSV across
the clock changes, its refusals in the same words, zone-aware datetimes,
and searches on two threads at once (the interpreter's lock released)."""
import csv
import datetime as dt
import io
import os
import subprocess
import sys
import threading
from zoneinfo import ZoneInfo

import pytest

import planet_events as pe

PROGRAM = os.environ["PE_BINARY"]


def program(*args):
    return subprocess.run([PROGRAM, *args], capture_output=True, text=True)


def csv_rows(*args):
    done = program(*args, "--format", "csv")
    assert done.returncode == 0, done.stderr
    return list(csv.DictReader(io.StringIO(done.stdout)))


# Both clock changes of 2027 in Bucharest, and the Moon's dates without a rising.
SPANS = [("2027-03-26", 5), ("2027-10-29", 5)]


@pytest.mark.parametrize("start,days", SPANS)
def test_rows_are_the_csv_rows_of_the_same_options(start, days):
    cli = csv_rows("--place", "Cluj-Napoca", "--planet", "sun,moon,mars", "--event", "rise,set,transit",
                   "--start", start, "--days", str(days))
    rows = pe.events(place="Cluj-Napoca", bodies=["sun", "moon", "mars"], events="rise,set,transit",
                     start=start, days=days)
    assert len(rows) == len(cli) > 0
    offsets = set()
    for row, line in zip(rows, cli):
        assert (row.date.isoformat(), row.body, row.event, row.state) == \
            (line["date"], line["body"], line["event"], line["state"])
        hours, minutes = line["utc_offset"][1:].split(":")
        sign = -1 if line["utc_offset"][0] == "-" else 1
        assert row.utc_offset == sign * dt.timedelta(hours=int(hours), minutes=int(minutes))
        offsets.add(row.utc_offset)
        if row.state != "event":
            assert row.local_time is None and row.ut is None and line["ut"] == ""
            continue
        ut = dt.datetime.fromisoformat(line["ut"].replace("Z", "+00:00"))
        assert abs(row.ut - ut) < dt.timedelta(seconds=1)
        # The clock of the zone at the event, the CSV's local time to the second.
        assert row.local_time.utcoffset() == row.utc_offset
        assert row.local_time.date() == row.date
        local = dt.datetime.combine(row.date, dt.time.fromisoformat(line["local_time"]))
        assert abs(row.local_time.replace(tzinfo=None) - local) < dt.timedelta(seconds=1)
        assert (row.illuminated is not None) == (row.body == "moon") == (line["illuminated"] != "")
    assert len(offsets) == 2  # the span holds the change


def test_datetimes_are_aware_of_the_sites_zone():
    rows = pe.events(lat=44.43, lon=26.10, bodies="sun", events="rise", start=dt.date(2027, 3, 27), days=2)
    assert rows.heading.tz == "Europe/Bucharest"  # the nearest place's zone
    assert rows.heading.notes  # ... and a note says so
    before, after = rows
    assert before.local_time.tzinfo == ZoneInfo("Europe/Bucharest")
    assert (before.local_time.utcoffset(), after.local_time.utcoffset()) == (dt.timedelta(hours=2), dt.timedelta(hours=3))
    assert before.ut.tzinfo == dt.timezone.utc and before.ut == before.local_time
    fixed = pe.events(lat=44.43, lon=26.10, zone=5, bodies="sun", events="rise", start="2027-03-27", days=1)
    assert fixed[0].local_time.utcoffset() == dt.timedelta(hours=5)
    assert fixed[0].local_time == before.local_time
    by_zone_info = pe.events(lat=44.43, lon=26.10, tz=ZoneInfo("Asia/Kolkata"), bodies="sun", events="rise",
                             start="2027-03-27", days=1)
    assert by_zone_info[0].local_time.tzinfo == ZoneInfo("Asia/Kolkata")


def test_dates_before_the_gregorian_calendar_are_the_same_days():
    # The program's 1500-03-01 is a Julian date: Python's (Gregorian) date of that day is 1500-03-11.
    [line] = csv_rows("--method", "classic", "--planet", "sun", "--event", "rise", "--start", "1500-03-01",
                      "--days", "1", "--lat", "44", "--lon", "26", "--zone", "2")
    [row] = pe.events(method="classic", bodies="sun", events="rise", start="1500-03-01", days=1, lat=44, lon=26,
                      zone=2)
    assert line["date"] == "1500-03-01" and row.date == dt.date(1500, 3, 11)
    assert row.local_time.date() == row.date
    [again] = pe.events(method="classic", bodies="sun", events="rise", start=dt.date(1500, 3, 11), days=1, lat=44,
                        lon=26, zone=2)
    assert again == row


REFUSALS = [
    (dict(place="Cluj-Napoca", events="rise"), ["--place", "Cluj-Napoca", "--event", "rise"]),
    (dict(lat=91, lon=26, bodies="sun", events="rise"), ["--lat", "91", "--lon", "26", "--planet", "sun", "--event", "rise"]),
    (dict(place="Clujj", bodies="sun", events="rise"), ["--place", "Clujj", "--planet", "sun", "--event", "rise"]),
    (dict(place="Cluj-Napoca", tz="Europe/Cluj", bodies="sun", events="rise"),
     ["--place", "Cluj-Napoca", "--tz", "Europe/Cluj", "--planet", "sun", "--event", "rise"]),
    (dict(place="Cluj-Napoca", bodies="moon", events="dawn"), ["--place", "Cluj-Napoca", "--planet", "moon", "--event", "dawn"]),
    (dict(place="Cluj-Napoca", bodies="sun", events="rise", start="2027-13-01"),
     ["--place", "Cluj-Napoca", "--planet", "sun", "--event", "rise", "--start", "2027-13-01"]),
    (dict(place="Cluj-Napoca", bodies="sun", events="rise", start="3100-01-01"),
     ["--place", "Cluj-Napoca", "--planet", "sun", "--event", "rise", "--start", "3100-01-01"]),
]


@pytest.mark.parametrize("query,args", REFUSALS)
def test_refusals_are_value_errors_in_the_command_lines_words(query, args):
    with pytest.raises(ValueError) as refused:
        pe.events(**query)
    assert isinstance(refused.value, pe.BadQuery)
    said = program(*args, "--format", "csv")
    assert said.returncode == 2
    assert said.stderr.splitlines()[0] == "planet-events: " + str(refused.value)


def test_refusals_of_the_python_side():
    with pytest.raises(ValueError, match="start: expected a date"):
        pe.events(place="Cluj-Napoca", bodies="sun", events="rise", start="tomorrow")
    with pytest.raises(ValueError, match="year: not with start"):
        pe.events(place="Cluj-Napoca", bodies="sun", events="rise", year=2027, days=3)
    with pytest.raises(TypeError):
        pe.events("Cluj-Napoca")  # keyword arguments only
    with pytest.raises(ValueError, match="--tonight: needs the accurate method"):
        pe.tonight(place="Cluj-Napoca", method="classic")


def test_two_threads_search_while_the_lock_is_released():
    # With an endless switch interval a thread holding the lock is never
    # made to give it up: the main thread runs during the other's search
    # only if the search released it.
    ten_years = dict(place="Cluj-Napoca", bodies="all,sun,moon", events="all", start="2027-01-01", days=3650)
    result = {}
    other = threading.Thread(target=lambda: result.setdefault("rows", pe.events(**ten_years)))
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000)
    try:
        other.start()
        threading.Event().wait(0.02)  # lets the other thread take the lock and begin its search
        searching_meanwhile = other.is_alive()
        mine = pe.events(place="Cluj-Napoca", bodies="sun", events="rise", start="2027-01-01", days=30)
        other.join()
    finally:
        sys.setswitchinterval(interval)
    assert searching_meanwhile, "the main thread ran only after the other thread's search"
    assert len(mine) == 30
    # Both read the module's shared cache; the rows are those of a search without.
    assert result["rows"] == pe.events(**ten_years, cache=None)


def test_tonight_and_the_places():
    night = pe.tonight(lat=44.43, lon=26.10, date="2027-03-15")
    assert night.sunset.time.tzinfo == ZoneInfo("Europe/Bucharest")
    assert night.sunset.time < night.astronomical_dusk.time < night.astronomical_dawn.time < night.sunrise.time
    assert (night.sunset.time + dt.timedelta(seconds=30)).strftime("%H:%M") == night.sunset.local
    assert {p.planet for p in night.planets} == {"mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune"}
    assert all(p.no_window or p.window_start.time < p.window_end.time for p in night.planets)
    places = pe.find_places("Cluj-Napoca")
    assert [(p.name, p.country_code, p.tz) for p in places] == [("Cluj-Napoca", "RO", "Europe/Bucharest")]
    assert pe.find_places("") == []
    assert "sun" in pe.BODIES and "civil-dawn" in pe.EVENTS
    assert "ValueError" in pe.events.__doc__ and pe.Row.__doc__ and pe.tonight.__doc__
