"""When the Sun, the Moon and the planets rise, culminate and set; the
twilights, the Moon's phases and the night's sky, for a site.

The searches are those of the planet-events program (its accurate method:
ERFA, VSOP87 and the ELP/MPP02 Moon, to the second), run in this process.
A query says what the command line's options of the same names say, and is
checked by the same rules: a bad one raises ValueError (BadQuery) with the
command line's message.

    >>> import planet_events as pe
    >>> for r in pe.events(place="Cluj-Napoca", bodies=["sun"], events=["rise"],
    ...                    start="2027-06-01", days=2):
    ...     print(r.date, r.body, r.event, r.local_time.strftime("%H:%M:%S %Z"), r.state)
    2027-06-01 sun rise 05:35:42 EEST event
    2027-06-02 sun rise 05:35:06 EEST event

Times are datetime objects aware of the site's zone (zoneinfo.ZoneInfo for a
zone of the tz database), local dates are datetime.date. The searches release
the interpreter's lock: threads search side by side.
"""
from __future__ import annotations

import datetime as _dt
import re as _re
from dataclasses import dataclass
from typing import Iterable, List, NamedTuple, Optional, Tuple, Union
from zoneinfo import ZoneInfo

from . import _core
from ._core import BadQuery, Cache, SearchError

__all__ = [
    "BODIES", "EVENTS", "BadQuery", "Cache", "SearchError", "shared_cache", "Row", "Heading", "EventList", "Instant",
    "PlanetNight", "Night", "Place", "events", "tonight", "find_places", "__version__",
]

__version__: str = _core.version()

#: The bodies' words, as ``bodies`` takes them and rows carry them (besides
#: "all", Mercury to Neptune, and the Romanian names).
BODIES: Tuple[str, ...] = tuple(_core.body_names())
#: The phenomena's words, as ``events`` takes them (besides "all").
EVENTS: Tuple[str, ...] = tuple(_core.event_names())

#: The cache the searches share unless given another (or None): the Earth's
#: and the bodies' places computed once for every search of the process,
#: from any thread, with the same results as without; at most 16 MiB in
#: each generation of its tables.
shared_cache: Cache = Cache(16)

DateLike = Union[str, _dt.date]
Words = Union[str, Iterable[str]]

# The program's calendar is the Julian before 1582-10-15, Python's the
# Gregorian throughout: dates cross over by their day count.
_GREGORIAN_START = (1582, 10, 15)
_ORDINAL_OF_JULIAN_DAY = 1721425  # date(1, 1, 1).toordinal() is Julian Day Number 1721426


def _julian_day_of_julian_date(year: int, month: int, day: int) -> int:
    a = (14 - month) // 12
    y = year + 4800 - a
    m = month + 12 * a - 3
    return day + (153 * m + 2) // 5 + 365 * y + y // 4 - 32083


def _date_of(triple: Tuple[int, int, int]) -> _dt.date:
    if triple >= _GREGORIAN_START:
        return _dt.date(*triple)
    return _dt.date.fromordinal(_julian_day_of_julian_date(*triple) - _ORDINAL_OF_JULIAN_DAY)


def _triple_of(date: _dt.date) -> Tuple[int, int, int]:
    if (date.year, date.month, date.day) >= _GREGORIAN_START:
        return (date.year, date.month, date.day)
    # The Julian calendar's date of the same day.
    c = date.toordinal() + _ORDINAL_OF_JULIAN_DAY + 32082
    d = (4 * c + 3) // 1461
    e = c - 1461 * d // 4
    m = (5 * e + 2) // 153
    return (d - 4800 + (m + 2) // 12, m + 3 - 12 * ((m + 2) // 12), e - (153 * m + 2) // 5 + 1)


_DATE_TEXT = _re.compile(r"(-?\d{4,5})-(\d\d)-(\d\d)")


def _date_arg(name: str, value: Optional[DateLike]) -> Optional[Tuple[int, int, int]]:
    if value is None:
        return None
    if isinstance(value, _dt.datetime):
        value = value.date()
    if isinstance(value, _dt.date):
        return _triple_of(value)
    if isinstance(value, str):
        match = _DATE_TEXT.fullmatch(value.strip())
        if match:
            return tuple(int(g) for g in match.groups())  # type: ignore[return-value]
    raise ValueError(f"{name}: expected a date, YYYY-MM-DD or a datetime.date (got {value!r})")


def _words(value: Optional[Words]) -> List[str]:
    if value is None:
        return []
    if isinstance(value, str):
        return [w for w in value.split(",") if w]
    return [str(w) for w in value]


def _tz_arg(tz) -> Optional[str]:
    if tz is None or isinstance(tz, str):
        return tz
    key = getattr(tz, "key", None)  # a zoneinfo.ZoneInfo
    if isinstance(key, str):
        return key
    raise ValueError(f"tz: expected a zone's name of the tz database or a zoneinfo.ZoneInfo (got {tz!r})")


class Heading(NamedTuple):
    """What a search was about: the site, its zone and the method."""

    latitude: float         #: degrees, north positive
    longitude: float        #: degrees, east positive
    place: str              #: "Cluj-Napoca, Romania", or "" for coordinates alone
    tz: str                 #: the zone of the tz database, or "" for a fixed zone
    zone: str               #: "Europe/Bucharest", or "UT+02:00"
    method: str             #: "accurate" or "classic"
    start: _dt.date         #: the first local date
    days: int               #: the number of local dates
    notes: Tuple[str, ...]  #: what was assumed, one line each


class Row(NamedTuple):
    """One body's phenomenon on one local date: a line of the command line's CSV."""

    date: _dt.date                        #: the local date
    body: str                             #: "sun", "moon", "mars", ...
    event: str                            #: "rise", "civil-dawn", "full-moon", ...
    state: str                            #: "event"; or "up", "down", "none" for a date without one
    local_time: Optional[_dt.datetime]    #: the instant on the zone's clock (aware), or None
    ut: Optional[_dt.datetime]            #: the instant in UTC (aware), or None
    utc_offset: _dt.timedelta             #: the zone's offset at the event (or at the date's 00:00)
    illuminated: Optional[float]          #: the Moon's lit fraction at the event, 0 to 1
    waxing: Optional[bool]                #: and whether it is waxing


class EventList(List[Row]):
    """The rows of a search, in order, with its heading."""

    heading: Heading


def _heading_of(h) -> Heading:
    latitude, longitude, place, tz, zone, method, start, days, notes = h
    return Heading(latitude, longitude, place, tz, zone, method, _date_of(tuple(start)), days, tuple(notes))


class _Clock:
    """The tzinfo of a zone: its ZoneInfo, or a fixed offset per offset seen."""

    def __init__(self, heading: Heading):
        self._zone = ZoneInfo(heading.tz) if heading.tz else None
        self._fixed: dict = {}

    def tzinfo(self, offset_seconds: int) -> _dt.tzinfo:
        if self._zone is not None:
            return self._zone
        tz = self._fixed.get(offset_seconds)
        if tz is None:
            tz = self._fixed[offset_seconds] = _dt.timezone(_dt.timedelta(seconds=offset_seconds))
        return tz


_UTC = _dt.timezone.utc
_EPOCH = _dt.datetime(1970, 1, 1, tzinfo=_UTC)


def _aware(seconds: float) -> _dt.datetime:
    # Not fromtimestamp: it is bounded by the platform's time_t and rounds
    # to the microsecond the same way on every date.
    return _EPOCH + _dt.timedelta(seconds=seconds)


def events(
    *,
    place: Optional[str] = None,
    lat: Optional[float] = None,
    lon: Optional[float] = None,
    elevation: Optional[float] = None,
    tz=None,
    zone: Optional[int] = None,
    bodies: Optional[Words] = None,
    events: Optional[Words] = None,
    start: Optional[DateLike] = None,
    days: Optional[int] = None,
    end: Optional[DateLike] = None,
    year: Optional[int] = None,
    method: Optional[str] = None,
    horizon: Optional[float] = None,
    pressure: Optional[float] = None,
    temperature: Optional[float] = None,
    delta_t: Optional[float] = None,
    cache: Optional[Cache] = shared_cache,
) -> EventList:
    """The rows of the bodies' phenomena for each local date of a span.

    The site: ``place`` (a city of the gazetteer, "Cluj-Napoca", "Paris, FR",
    with its zone) or ``lat`` and ``lon`` in degrees (north and east positive),
    and ``elevation`` in metres. The zone: ``tz`` (a tz-database name or a
    ZoneInfo) or ``zone`` (fixed whole hours east); neither: the place's zone,
    or the nearest place's. ``bodies``: words of BODIES or "all"; ``events``:
    words of EVENTS or "all" (a list, or a comma-separated string). The span:
    ``start`` (a date or "YYYY-MM-DD"; default today in the zone) and ``days``
    (default 365) or ``end`` (inclusive), or a whole ``year``. ``method``:
    "accurate" (the default) or "classic". The sky: ``horizon`` (degrees),
    ``pressure`` (hPa), ``temperature`` (degrees C), ``delta_t`` (seconds).
    ``cache``: the work kept between searches (shared_cache), or None.

    Returns the rows as the command line's ``--format csv`` gives them: each
    date, in it each body and event in the order asked; a date without the
    event has one row of its state ("up", "down", "none"). Raises ValueError
    (BadQuery) for a query the command line refuses, in its words.
    """
    heading, raw = _core.events(
        place=place, lat=lat, lon=lon, elevation=elevation, tz=_tz_arg(tz), zone=zone,
        bodies=_words(bodies), events=_words(events), start=_date_arg("start", start), days=days,
        end=_date_arg("end", end), year=year, method=method, horizon=horizon, pressure=pressure,
        temperature=temperature, delta_t=delta_t, cache=cache)
    out = EventList()
    out.heading = _heading_of(heading)
    clock = _Clock(out.heading)
    dates: dict = {}
    offsets: dict = {}
    append = out.append
    for date, body, event, state, ut, offset, _hours, illuminated, waxing in raw:
        day = dates.get(date)
        if day is None:
            day = dates[date] = _date_of(tuple(date))
        delta = offsets.get(offset)
        if delta is None:
            delta = offsets[offset] = _dt.timedelta(seconds=offset)
        if ut is None:
            append(Row(day, body, event, state, None, None, delta, illuminated, waxing))
        else:
            utc = _aware(ut)
            append(Row(day, body, event, state, utc.astimezone(clock.tzinfo(offset)), utc, delta, illuminated, waxing))
    return out


class Instant(NamedTuple):
    """One instant of the night."""

    time: _dt.datetime   #: on the zone's clock (aware)
    ut: _dt.datetime     #: in UTC (aware)
    local: str           #: the clock to the minute, "HH:MM", as the command line shows it


class PlanetNight(NamedTuple):
    """A planet's night: its window of visibility, or why it has none."""

    planet: str
    rise: Optional[Instant]
    transit: Optional[Instant]
    set: Optional[Instant]
    window_start: Optional[Instant]
    window_end: Optional[Instant]
    best: Optional[Instant]        #: the window's highest moment
    best_altitude: float           #: degrees, apparent, at best
    elongation: float              #: degrees from the Sun
    magnitude: float               #: visual
    no_window: str                 #: why there is no window ("too close to the Sun"), or ""


@dataclass(frozen=True)
class Night:
    """One night's sky, from the Sun's setting on the date to its rising."""

    heading: Heading
    start: Optional[Instant]
    end: Optional[Instant]
    polar_night: bool
    polar_day: bool
    sunset: Optional[Instant]
    civil_dusk: Optional[Instant]
    nautical_dusk: Optional[Instant]
    astronomical_dusk: Optional[Instant]
    astronomical_dawn: Optional[Instant]
    nautical_dawn: Optional[Instant]
    civil_dawn: Optional[Instant]
    sunrise: Optional[Instant]
    moon_rise: Optional[Instant]
    moon_set: Optional[Instant]
    moon_illuminated: float   #: at the night's middle, 0 to 1
    moon_waxing: bool
    moon_phase: str           #: "waxing crescent", "full moon", ...
    planets: Tuple[PlanetNight, ...]  #: those with a window by its start, then the others


def tonight(
    *,
    place: Optional[str] = None,
    lat: Optional[float] = None,
    lon: Optional[float] = None,
    elevation: Optional[float] = None,
    tz=None,
    zone: Optional[int] = None,
    date: Optional[DateLike] = None,
    method: Optional[str] = None,
    horizon: Optional[float] = None,
    pressure: Optional[float] = None,
    temperature: Optional[float] = None,
    delta_t: Optional[float] = None,
    min_altitude: Optional[float] = None,
    sun_altitude: Optional[float] = None,
) -> Night:
    """One night's sky for an observer, as the command line's --tonight.

    The site, zone and sky as for events(); ``date`` the evening's (default
    today in the zone). A planet's window begins ``min_altitude`` degrees up
    (default 10) while the Sun's centre is below ``sun_altitude`` (default
    -12). Raises ValueError (BadQuery) in the command line's words.
    """
    heading, times, polar_night, polar_day, lit, waxing, phase, planets = _core.tonight(
        place=place, lat=lat, lon=lon, elevation=elevation, tz=_tz_arg(tz), zone=zone,
        date=_date_arg("date", date), method=method, horizon=horizon, pressure=pressure,
        temperature=temperature, delta_t=delta_t, min_altitude=min_altitude, sun_altitude=sun_altitude)
    head = _heading_of(heading)
    zone_info = ZoneInfo(head.tz) if head.tz else None

    def instant(raw) -> Optional[Instant]:
        if raw is None:
            return None
        seconds, _date, local = raw
        utc = _aware(seconds)
        return Instant(utc.astimezone(zone_info) if zone_info else utc.astimezone(_fixed_zone(head.zone)), utc, local)

    return Night(
        head,
        *(instant(times[k]) for k in ("start", "end")),
        polar_night, polar_day,
        *(instant(times[k]) for k in ("sunset", "civil_dusk", "nautical_dusk", "astronomical_dusk",
                                      "astronomical_dawn", "nautical_dawn", "civil_dawn", "sunrise",
                                      "moon_rise", "moon_set")),
        lit, waxing, phase,
        tuple(PlanetNight(p[0], *(instant(t) for t in p[1:7]), *p[7:]) for p in planets))


def _fixed_zone(name: str) -> _dt.timezone:
    # "UT+02:00", "UT-03:30": the fixed zone's name.
    match = _re.fullmatch(r"UT([+-])(\d\d):(\d\d)(?::(\d\d))?", name)
    if not match:
        return _UTC
    sign = -1 if match.group(1) == "-" else 1
    seconds = int(match.group(2)) * 3600 + int(match.group(3)) * 60 + int(match.group(4) or 0)
    return _dt.timezone(_dt.timedelta(seconds=sign * seconds))


class Place(NamedTuple):
    """A city of the gazetteer (GeoNames, some 15,000 people or more)."""

    name: str
    state: str
    country: str
    country_code: str
    tz: str
    latitude: float
    longitude: float
    population: int


def find_places(text: str) -> List[Place]:
    """The places whose names hold ``text`` as whole words ("york": York, New
    York, ...), optionally with a country or state after a comma; those named
    exactly first, each group the most populous first (as --find-place)."""
    return [Place(*p) for p in _core.find_places(text)]
