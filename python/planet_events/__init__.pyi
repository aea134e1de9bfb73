import datetime
from typing import Iterable, List, NamedTuple, Optional, Tuple, Union
from zoneinfo import ZoneInfo

__version__: str
BODIES: Tuple[str, ...]
EVENTS: Tuple[str, ...]

DateLike = Union[str, datetime.date]
Words = Union[str, Iterable[str]]

class BadQuery(ValueError): ...
class Cache:
    def __init__(self, megabytes: int = ...) -> None: ...
    @property
    def bytes(self) -> int: ...

shared_cache: Cache
class SearchError(RuntimeError): ...

class Heading(NamedTuple):
    latitude: float
    longitude: float
    place: str
    tz: str
    zone: str
    method: str
    start: datetime.date
    days: int
    notes: Tuple[str, ...]

class Row(NamedTuple):
    date: datetime.date
    body: str
    event: str
    state: str
    local_time: Optional[datetime.datetime]
    ut: Optional[datetime.datetime]
    utc_offset: datetime.timedelta
    illuminated: Optional[float]
    waxing: Optional[bool]

class EventList(List[Row]):
    heading: Heading

def events(
    *,
    place: Optional[str] = ...,
    lat: Optional[float] = ...,
    lon: Optional[float] = ...,
    elevation: Optional[float] = ...,
    tz: Union[str, ZoneInfo, None] = ...,
    zone: Optional[int] = ...,
    bodies: Optional[Words] = ...,
    events: Optional[Words] = ...,
    start: Optional[DateLike] = ...,
    days: Optional[int] = ...,
    end: Optional[DateLike] = ...,
    year: Optional[int] = ...,
    method: Optional[str] = ...,
    horizon: Optional[float] = ...,
    pressure: Optional[float] = ...,
    temperature: Optional[float] = ...,
    delta_t: Optional[float] = ...,
    cache: Optional[Cache] = ...,
) -> EventList: ...

class Instant(NamedTuple):
    time: datetime.datetime
    ut: datetime.datetime
    local: str

class PlanetNight(NamedTuple):
    planet: str
    rise: Optional[Instant]
    transit: Optional[Instant]
    set: Optional[Instant]
    window_start: Optional[Instant]
    window_end: Optional[Instant]
    best: Optional[Instant]
    best_altitude: float
    elongation: float
    magnitude: float
    no_window: str

class Night:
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
    moon_illuminated: float
    moon_waxing: bool
    moon_phase: str
    planets: Tuple[PlanetNight, ...]

def tonight(
    *,
    place: Optional[str] = ...,
    lat: Optional[float] = ...,
    lon: Optional[float] = ...,
    elevation: Optional[float] = ...,
    tz: Union[str, ZoneInfo, None] = ...,
    zone: Optional[int] = ...,
    date: Optional[DateLike] = ...,
    method: Optional[str] = ...,
    horizon: Optional[float] = ...,
    pressure: Optional[float] = ...,
    temperature: Optional[float] = ...,
    delta_t: Optional[float] = ...,
    min_altitude: Optional[float] = ...,
    sun_altitude: Optional[float] = ...,
) -> Night: ...

class Place(NamedTuple):
    name: str
    state: str
    country: str
    country_code: str
    tz: str
    latitude: float
    longitude: float
    population: int

def find_places(text: str) -> List[Place]: ...
