// planet_events._core: the library's API for Python. The searches run with
// the interpreter's lock released; the rows come back as plain tuples that
// planet_events/__init__.py makes into named tuples of dates and zone-aware
// datetimes.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <planet_events/planet_events.hpp>

namespace py = pybind11;
namespace api = planet_events;

namespace {

using OptDate = std::optional<std::tuple<int, int, int>>;

// A missing date stays empty, so that the library applies its own default. The numbers are not
// checked here: (2027, 2, 30) goes on to the search as it is.
std::optional<api::Date> DateOf(const OptDate& d)
{
    if (!d) return std::nullopt;
    return api::Date{std::get<0>(*d), std::get<1>(*d), std::get<2>(*d)};
}

py::tuple DateTuple(const api::Date& d) { return py::make_tuple(d.year, d.month, d.day); }

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// State gains one.
const char* StateWord(api::State s)
{
    switch (s) {
    case api::State::Event: return "event";
    case api::State::Up: return "up";
    case api::State::Down: return "down";
    case api::State::None: return "none";
    }
    // Reached only by a value outside the enumerators; it keeps every path returning a word.
    return "none";
}

// The receiver reads this tuple by position, so a field put in the middle shifts all those after
// it.
py::tuple HeadingTuple(const api::Heading& h)
{
    return py::make_tuple(h.latitude, h.longitude, h.place, h.tz, h.zone, h.method, DateTuple(h.start), h.days,
                          h.notes);
}

// Gives None for an instant that does not exist, else (ut, (year, month, day), local clock).
py::object InstantTuple(const std::optional<api::Instant>& i)
{
    if (!i) return py::none();
    return py::make_tuple(i->ut, DateTuple(i->date), i->local);
}

// Fills the parts that Events and Tonight have in common, so both read their arguments alike. A
// None place or tz becomes the empty string, which the API takes as not given. The numbers stay
// optional because 0.0 is a real value: latitude 0 is the equator, not a missing latitude. Many
// neighbouring parameters share one type, so two swapped in a call still compile.
void SetPlace(api::Site& site, api::Zone& zone, api::Sky& sky, const std::optional<std::string>& place,
              std::optional<double> lat, std::optional<double> lon, std::optional<double> elevation,
              const std::optional<std::string>& tz, std::optional<int> hours, std::optional<double> horizon,
              std::optional<double> pressure, std::optional<double> temperature, std::optional<double> deltaT)
{
    site.place = place.value_or("");
    site.latitude = lat;
    site.longitude = lon;
    site.elevation = elevation;
    zone.tz = tz.value_or("");
    zone.hours = hours;
    sky.horizon = horizon;
    sky.pressure = pressure;
    sky.temperature = temperature;
    sky.deltaT = deltaT;
}

// (heading, rows): each row (date, body, event, state, ut, offset, local
// hours, illuminated, waxing).
py::tuple Events(const std::optional<std::string>& place, std::optional<double> lat, std::optional<double> lon,
                 std::optional<double> elevation, const std::optional<std::string>& tz, std::optional<int> zone,
                 const std::vector<std::string>& bodies, const std::vector<std::string>& events, const OptDate& start,
                 std::optional<long> days, const OptDate& end, std::optional<int> year,
                 const std::optional<std::string>& method, std::optional<double> horizon,
                 std::optional<double> pressure, std::optional<double> temperature, std::optional<double> deltaT,
                 const api::Cache* cache)
{
    api::Query q;
    // A borrowed pointer, null when Python passes None. The caller's argument keeps the Cache
    // object alive until this function returns.
    q.cache = cache;
    SetPlace(q.site, q.zone, q.sky, place, lat, lon, elevation, tz, zone, horizon, pressure, temperature, deltaT);
    q.bodies = bodies;
    q.events = events;
    q.start = DateOf(start);
    q.days = days;
    q.end = DateOf(end);
    q.year = year;
    q.method = method.value_or("");
    // Declared outside the block so that the result outlives the release of the lock.
    api::Table table;
    {
        // By now every argument is a C++ value, and nothing inside this block may touch a Python
        // object. The destructor takes the lock back at the end of the block, also when Events
        // throws, so the exception is translated with the lock held.
        py::gil_scoped_release unlocked;
        table = api::Events(q);
    }
    // The list is created at its full length with empty slots, so the loop must fill each one: one
    // step of i for each row.
    py::list rows(table.rows.size());
    std::size_t i = 0;
    for (const api::Row& r : table.rows) {
        // Without an event, ut and localHours hold their default 0, which would read as 1970-01-01
        // and as midnight; Python gets None instead. The offset is passed in any case, since it
        // then belongs to the date's 00:00.
        const bool event = r.state == api::State::Event;
        // Both arms of a conditional must have one type, hence the py::object around float_, bool_
        // and none.
        rows[i++] = py::make_tuple(DateTuple(r.date), r.body, r.event, StateWord(r.state),
                                   event ? py::object(py::float_(r.ut)) : py::object(py::none()), r.offsetSeconds,
                                   event ? py::object(py::float_(r.localHours)) : py::object(py::none()),
                                   r.illuminated ? py::object(py::float_(*r.illuminated)) : py::object(py::none()),
                                   r.waxing ? py::object(py::bool_(*r.waxing)) : py::object(py::none()));
    }
    return py::make_tuple(HeadingTuple(table.heading), rows);
}

// Follows the same path as Events: arguments into a query, the search without the lock, then
// tuples built with it held again. It takes no cache.
py::tuple Tonight(const std::optional<std::string>& place, std::optional<double> lat, std::optional<double> lon,
                  std::optional<double> elevation, const std::optional<std::string>& tz, std::optional<int> zone,
                  const OptDate& date, const std::optional<std::string>& method, std::optional<double> horizon,
                  std::optional<double> pressure, std::optional<double> temperature, std::optional<double> deltaT,
                  std::optional<double> minAltitude, std::optional<double> sunAltitude)
{
    api::NightQuery q;
    SetPlace(q.site, q.zone, q.sky, place, lat, lon, elevation, tz, zone, horizon, pressure, temperature, deltaT);
    q.date = DateOf(date);
    q.method = method.value_or("");
    q.minAltitude = minAltitude;
    q.sunAltitude = sunAltitude;
    api::Night n;
    {
        py::gil_scoped_release unlocked;
        n = api::Tonight(q);
    }
    py::list planets;
    for (const api::PlanetNight& p : n.planets)
        planets.append(py::make_tuple(p.planet, InstantTuple(p.rise), InstantTuple(p.transit), InstantTuple(p.set),
                                      InstantTuple(p.windowStart), InstantTuple(p.windowEnd), InstantTuple(p.best),
                                      p.bestAltitude, p.elongation, p.magnitude, p.noWindow));
    py::dict times;
    // The table holds pointers into n, so no instant is copied, and n must stay alive and in place
    // until the loop below is done.
    const std::pair<const char*, const std::optional<api::Instant>*> named[] = {
        {"start", &n.start},
        {"end", &n.end},
        {"sunset", &n.sunset},
        {"civil_dusk", &n.civilDusk},
        {"nautical_dusk", &n.nauticalDusk},
        {"astronomical_dusk", &n.astronomicalDusk},
        {"astronomical_dawn", &n.astronomicalDawn},
        {"nautical_dawn", &n.nauticalDawn},
        {"civil_dawn", &n.civilDawn},
        {"sunrise", &n.sunrise},
        {"moon_rise", &n.moonRise},
        {"moon_set", &n.moonSet}};
    // Every name gets an entry, None where the instant is missing, so a reader can index any key
    // without testing for it first.
    for (const auto& [name, instant] : named) times[name] = InstantTuple(*instant);
    return py::make_tuple(HeadingTuple(n.heading), times, n.polarNight, n.polarDay, n.moonIlluminated, n.moonWaxing,
                          n.moonPhase, planets);
}

py::list FindPlaces(const std::string& text)
{
    std::vector<api::Place> found;
    {
        // The text is already a std::string converted by pybind11, not a Python object, so it may
        // be read without the lock.
        py::gil_scoped_release unlocked;
        found = api::FindPlaces(text);
    }
    py::list places;
    for (const api::Place& p : found)
        places.append(py::make_tuple(p.name, p.state, p.country, p.countryCode, p.tz, p.latitude, p.longitude,
                                     p.population));
    return places;
}

}  // namespace

PYBIND11_MODULE(_core, m)
{
    m.doc() = "The compiled core of planet_events (use the planet_events module).";
    // Deriving from ValueError lets callers catch a refused query without knowing this module; the
    // message is that of what().
    py::register_exception<api::BadQuery>(m, "BadQuery", PyExc_ValueError);
    // Only the text of what() crosses over to Python; code() is not passed on.
    py::register_exception<api::SearchError>(m, "SearchError", PyExc_RuntimeError);
    py::class_<api::Cache>(m, "Cache",
                           "The accurate method's geocentric work kept between searches and shared by those\n"
                           "given it (from any threads), with the same results as without: Cache(megabytes=16)\n"
                           "holds at most that in each generation of its tables; bytes is the current one's.")
        .def(py::init<std::size_t>(), py::arg("megabytes") = 16)
        .def_property_readonly("bytes", &api::Cache::Bytes);
    m.def("version", [] { return std::string(api::Version()); });
    m.def("body_names", &api::BodyNames);
    m.def("event_names", &api::EventNames);
    // All arguments are keyword-only and have no default, so the Python caller must name each one
    // and pass None for what was not given. The py::arg names pair with the C++ parameters by
    // position alone: a parameter added or moved in Events must be added or moved here too.
    // none(true) on the cache turns None into a null pointer.
    m.def("events", &Events, py::kw_only(), py::arg("place"), py::arg("lat"), py::arg("lon"), py::arg("elevation"),
          py::arg("tz"), py::arg("zone"), py::arg("bodies"), py::arg("events"), py::arg("start"), py::arg("days"),
          py::arg("end"), py::arg("year"), py::arg("method"), py::arg("horizon"), py::arg("pressure"),
          py::arg("temperature"), py::arg("delta_t"), py::arg("cache").none(true));
    m.def("tonight", &Tonight, py::kw_only(), py::arg("place"), py::arg("lat"), py::arg("lon"), py::arg("elevation"),
          py::arg("tz"), py::arg("zone"), py::arg("date"), py::arg("method"), py::arg("horizon"), py::arg("pressure"),
          py::arg("temperature"), py::arg("delta_t"), py::arg("min_altitude"), py::arg("sun_altitude"));
    m.def("find_places", &FindPlaces, py::arg("text"));
}
