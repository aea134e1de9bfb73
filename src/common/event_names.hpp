// The phenomena's table: one row per phenomenon holding all it means (its
// names, its search, its owners, its place in the day and what each writer
// makes of it), and the names of bodies and day states as table runs write
// and read them.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/events.hpp"
#include "common/types.hpp"

namespace pe {

// English lower case: "mercury" ... "neptune", "sun", "moon".
std::string_view BodyName(Body body);

// How the year's chart draws a phenomenon's curve.
struct ChartStyle {
    std::string_view word;  // the legend's word and the title's: "civil dawn"
    std::string_view dash;  // stroke-dasharray, empty for a solid line
};

// PhenomenonRow
//
// All that a phenomenon means. Every field is given in every row (a row
// that leaves one out does not build), and the search's fields agree with
// its kind (checked below as the program builds).
struct PhenomenonRow {
    Phenomenon event;
    // The names: the word of CSV, JSON and --event; the Romanian word --event
    // also takes; the table's column heading (five letters at most); a title
    // for people ("Civil dusk").
    std::string_view name;
    std::string_view romanian;
    std::string_view heading;
    std::string_view title;
    // The search (SearchKind): a horizon crossing's direction and circle, an
    // angle's quantity and the angle it passes through (degrees), an
    // extremum's quantity and which extreme.
    SearchKind search;
    Direction direction;
    Circle circle;
    Quantity quantity;
    double angleDegrees;
    Extreme extreme;
    // The bodies that have it, and what the refusals call its family ("the
    // twilights are the Sun's only"); empty when every body has it.
    BodySet owners;
    std::string_view family;
    // The place in the order of the day: the columns of --event all (those
    // with inAll), the page's boxes, the chart's title.
    int dayOrder;
    bool inAll;
    // The interactive program's number of the phenomenon and its result
    // file's kind (Rising, Setting, MeridianTransit), 0 for the others.
    EventKind classicLine;
    // The almanac's page and the word over its cells (four letters at most).
    AlmanacPage page;
    std::string_view almanacCell;
    // The chart's curve.
    ChartStyle chart;
    // The iCalendar SUMMARY, "{body}" standing for the body's name.
    std::string_view icsSummary;
};

// One row per phenomenon, in the order of the enumeration. Dawn and dusk
// keep their words: they are the astronomical twilight.
inline constexpr std::array<PhenomenonRow, PhenomenonCount> PhenomenonRows = {{
    {Phenomenon::Rise, "rise", "rasarit", "rise", "Rise",  //
     SearchKind::HorizonCrossing, Direction::Up, Circle::Horizon, Quantity::None, 0, Extreme::None,
     BodySet::Every(), "", 3, true, Rising, AlmanacPage::RiseSet, "rise", {"rising", ""}, "{body} rises"},
    {Phenomenon::Set, "set", "apus", "set", "Set",  //
     SearchKind::HorizonCrossing, Direction::Down, Circle::Horizon, Quantity::None, 0, Extreme::None,
     BodySet::Every(), "", 5, true, Setting, AlmanacPage::RiseSet, "set", {"setting", "7 4"}, "{body} sets"},
    {Phenomenon::Transit, "transit", "meridian", "trans", "Transit",  //
     SearchKind::UpperTransit, Direction::None, Circle::None, Quantity::None, 0, Extreme::None,
     BodySet::Every(), "", 4, true, MeridianTransit, AlmanacPage::Transits, "tran", {"transit", "1.2 3.2"},
     "{body} crosses the meridian"},
    {Phenomenon::Dawn, "dawn", "zori", "dawn", "Astronomical dawn",  //
     SearchKind::HorizonCrossing, Direction::Up, Circle::Astronomical, Quantity::None, 0, Extreme::None,
     BodySet::Of({Body::Sun}), "the twilights", 0, true, 0, AlmanacPage::Astronomical, "dawn",
     {"dawn", "12 3 2 3"}, "Astronomical dawn"},
    {Phenomenon::Dusk, "dusk", "amurg", "dusk", "Astronomical dusk",  //
     SearchKind::HorizonCrossing, Direction::Down, Circle::Astronomical, Quantity::None, 0, Extreme::None,
     BodySet::Of({Body::Sun}), "the twilights", 8, true, 0, AlmanacPage::Astronomical, "dusk", {"dusk", "4 2"},
     "Astronomical dusk"},
    {Phenomenon::CivilDawn, "civil-dawn", "zori-civili", "cdawn", "Civil dawn",  //
     SearchKind::HorizonCrossing, Direction::Up, Circle::Civil, Quantity::None, 0, Extreme::None,
     BodySet::Of({Body::Sun}), "the twilights", 2, true, 0, AlmanacPage::Civil, "dawn",
     {"civil dawn", "12 3 2 3 2 3"}, "Civil dawn"},
    {Phenomenon::CivilDusk, "civil-dusk", "amurg-civil", "cdusk", "Civil dusk",  //
     SearchKind::HorizonCrossing, Direction::Down, Circle::Civil, Quantity::None, 0, Extreme::None,
     BodySet::Of({Body::Sun}), "the twilights", 6, true, 0, AlmanacPage::Civil, "dusk", {"civil dusk", "4 2 1 2"},
     "Civil dusk"},
    {Phenomenon::NauticalDawn, "nautical-dawn", "zori-nautici", "ndawn", "Nautical dawn",  //
     SearchKind::HorizonCrossing, Direction::Up, Circle::Nautical, Quantity::None, 0, Extreme::None,
     BodySet::Of({Body::Sun}), "the twilights", 1, true, 0, AlmanacPage::Nautical, "dawn",
     {"nautical dawn", "9 3"}, "Nautical dawn"},
    {Phenomenon::NauticalDusk, "nautical-dusk", "amurg-nautic", "ndusk", "Nautical dusk",  //
     SearchKind::HorizonCrossing, Direction::Down, Circle::Nautical, Quantity::None, 0, Extreme::None,
     BodySet::Of({Body::Sun}), "the twilights", 7, true, 0, AlmanacPage::Nautical, "dusk",
     {"nautical dusk", "3 3"}, "Nautical dusk"},
    {Phenomenon::LowerTransit, "lower-transit", "meridian-inferior", "lower", "Lower transit",  //
     SearchKind::LowerTransit, Direction::None, Circle::None, Quantity::None, 0, Extreme::None,
     BodySet::Every(), "", 9, false, 0, AlmanacPage::Transits, "low", {"lower transit", "1.2 6"},
     "{body} crosses the lower meridian"},
    {Phenomenon::NewMoon, "new-moon", "luna-noua", "new", "New Moon",  //
     SearchKind::AngleZero, Direction::None, Circle::None, Quantity::MoonElongation, 0, Extreme::None,
     BodySet::Of({Body::Moon}), "the phases", 10, false, 0, AlmanacPage::Phases, "new", {"new moon", "1 2"},
     "New Moon"},
    {Phenomenon::FirstQuarter, "first-quarter", "primul-patrar", "1stq", "First quarter",  //
     SearchKind::AngleZero, Direction::None, Circle::None, Quantity::MoonElongation, 90, Extreme::None,
     BodySet::Of({Body::Moon}), "the phases", 11, false, 0, AlmanacPage::Phases, "1stq",
     {"first quarter", "1 2"}, "First quarter Moon"},
    {Phenomenon::FullMoon, "full-moon", "luna-plina", "full", "Full Moon",  //
     SearchKind::AngleZero, Direction::None, Circle::None, Quantity::MoonElongation, 180, Extreme::None,
     BodySet::Of({Body::Moon}), "the phases", 12, false, 0, AlmanacPage::Phases, "full", {"full moon", "1 2"},
     "Full Moon"},
    {Phenomenon::LastQuarter, "last-quarter", "ultimul-patrar", "3rdq", "Last quarter",  //
     SearchKind::AngleZero, Direction::None, Circle::None, Quantity::MoonElongation, 270, Extreme::None,
     BodySet::Of({Body::Moon}), "the phases", 13, false, 0, AlmanacPage::Phases, "3rdq",
     {"last quarter", "1 2"}, "Last quarter Moon"},    {Phenomenon::MarchEquinox, "march-equinox", "echinoctiu-martie", "mequi", "March equinox",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::SunLongitude, 0, Extreme::None,
     BodySet::Of({Body::Sun}), "the seasons", 14, false, 0, AlmanacPage::Phases, "equi",
     {"march equinox", "2 2"}, "March equinox"},
    {Phenomenon::JuneSolstice, "june-solstice", "solstitiu-iunie", "jsols", "June solstice",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::SunLongitude, 90, Extreme::None,
     BodySet::Of({Body::Sun}), "the seasons", 15, false, 0, AlmanacPage::Phases, "sols",
     {"june solstice", "2 2"}, "June solstice"},
    {Phenomenon::SeptemberEquinox, "september-equinox", "echinoctiu-septembrie", "sequi", "September equinox",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::SunLongitude, 180, Extreme::None,
     BodySet::Of({Body::Sun}), "the seasons", 16, false, 0, AlmanacPage::Phases, "equi",
     {"september equinox", "2 2"}, "September equinox"},
    {Phenomenon::DecemberSolstice, "december-solstice", "solstitiu-decembrie", "dsols", "December solstice",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::SunLongitude, 270, Extreme::None,
     BodySet::Of({Body::Sun}), "the seasons", 17, false, 0, AlmanacPage::Phases, "sols",
     {"december solstice", "2 2"}, "December solstice"},
    {Phenomenon::EarthPerihelion, "earth-perihelion", "periheliul-pamantului", "eperi", "Earth at perihelion",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::EarthSunDistance, 0, Extreme::Minimum,
     BodySet::Of({Body::Sun}), "the Earth's apsides", 18, false, 0, AlmanacPage::Phases, "peri",
     {"earth at perihelion", "2 2"}, "Earth at perihelion"},
    {Phenomenon::EarthAphelion, "earth-aphelion", "afeliul-pamantului", "eaphe", "Earth at aphelion",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::EarthSunDistance, 0, Extreme::Maximum,
     BodySet::Of({Body::Sun}), "the Earth's apsides", 19, false, 0, AlmanacPage::Phases, "aph",
     {"earth at aphelion", "2 2"}, "Earth at aphelion"},
    {Phenomenon::Perigee, "perigee", "perigeu", "perig", "Moon at perigee",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::MoonDistance, 0, Extreme::Minimum,
     BodySet::Of({Body::Moon}), "the Moon's apsides", 20, false, 0, AlmanacPage::Phases, "peri",
     {"moon at perigee", "2 2"}, "Moon at perigee"},
    {Phenomenon::Apogee, "apogee", "apogeu", "apoge", "Moon at apogee",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::MoonDistance, 0, Extreme::Maximum,
     BodySet::Of({Body::Moon}), "the Moon's apsides", 21, false, 0, AlmanacPage::Phases, "apo",
     {"moon at apogee", "2 2"}, "Moon at apogee"},
    {Phenomenon::Perihelion, "perihelion", "periheliu", "perih", "Perihelion",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::HeliocentricDistance, 0, Extreme::Minimum,
     BodySet::Range(Body::Mercury, Body::Neptune), "the planets' apsides", 22, false, 0, AlmanacPage::Phases, "peri",
     {"perihelion", "2 2"}, "{body} at perihelion"},
    {Phenomenon::Aphelion, "aphelion", "afeliu", "aphel", "Aphelion",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::HeliocentricDistance, 0, Extreme::Maximum,
     BodySet::Range(Body::Mercury, Body::Neptune), "the planets' apsides", 23, false, 0, AlmanacPage::Phases, "aph",
     {"aphelion", "2 2"}, "{body} at aphelion"},
    {Phenomenon::Conjunction, "conjunction", "conjunctie", "conj", "Conjunction with the Sun",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::LongitudeFromSun, 0, Extreme::None,
     BodySet::Range(Body::Mars, Body::Neptune), "the conjunctions of the outer planets", 24, false, 0, AlmanacPage::Phases, "conj",
     {"conjunction with the sun", "2 2"}, "{body} in conjunction with the Sun"},
    {Phenomenon::InferiorConjunction, "inferior-conjunction", "conjunctie-inferioara", "iconj", "Inferior conjunction",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::LongitudeFromSun, 0, Extreme::None,
     BodySet::Of({Body::Mercury, Body::Venus}), "the inferior and superior conjunctions", 25, false, 0, AlmanacPage::Phases, "inf",
     {"inferior conjunction", "2 2"}, "{body} at inferior conjunction"},
    {Phenomenon::SuperiorConjunction, "superior-conjunction", "conjunctie-superioara", "sconj", "Superior conjunction",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::LongitudeFromSun, 0, Extreme::None,
     BodySet::Of({Body::Mercury, Body::Venus}), "the inferior and superior conjunctions", 26, false, 0, AlmanacPage::Phases, "sup",
     {"superior conjunction", "2 2"}, "{body} at superior conjunction"},
    {Phenomenon::Opposition, "opposition", "opozitie", "oppos", "Opposition",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::LongitudeFromSun, 180, Extreme::None,
     BodySet::Range(Body::Mars, Body::Neptune), "the oppositions", 27, false, 0, AlmanacPage::Phases, "opp",
     {"opposition", "2 2"}, "{body} at opposition"},
    {Phenomenon::GreatestElongationEast, "greatest-elongation-east", "elongatie-maxima-estica", "eelon", "Greatest elongation east",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::ElongationFromSun, 0, Extreme::Maximum,
     BodySet::Of({Body::Mercury, Body::Venus}), "the greatest elongations", 28, false, 0, AlmanacPage::Phases, "elon",
     {"greatest elongation east", "2 2"}, "{body} at greatest elongation east"},
    {Phenomenon::GreatestElongationWest, "greatest-elongation-west", "elongatie-maxima-vestica", "welon", "Greatest elongation west",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::ElongationFromSun, 0, Extreme::Maximum,
     BodySet::Of({Body::Mercury, Body::Venus}), "the greatest elongations", 29, false, 0, AlmanacPage::Phases, "elon",
     {"greatest elongation west", "2 2"}, "{body} at greatest elongation west"},
    {Phenomenon::StationRetrograde, "station-retrograde", "stationar-retrograd", "sretr", "Stationary, turns retrograde",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::LongitudeRate, 0, Extreme::None,
     BodySet::Range(Body::Mercury, Body::Neptune), "the stations", 30, false, 0, AlmanacPage::Phases, "stat",
     {"stationary, turns retrograde", "2 2"}, "{body} stationary, turns retrograde"},
    {Phenomenon::StationDirect, "station-direct", "stationar-direct", "sdir", "Stationary, turns direct",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::LongitudeRate, 0, Extreme::None,
     BodySet::Range(Body::Mercury, Body::Neptune), "the stations", 31, false, 0, AlmanacPage::Phases, "stat",
     {"stationary, turns direct", "2 2"}, "{body} stationary, turns direct"},
    {Phenomenon::Appulse, "appulse", "apropiere", "appul", "Conjunction in longitude",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::LongitudeFromBody, 0, Extreme::None,
     BodySet::Of({Body::Mercury, Body::Venus, Body::Mars, Body::Jupiter, Body::Saturn, Body::Uranus, Body::Neptune, Body::Moon}), "the conjunctions of two bodies", 32, false, 0, AlmanacPage::Phases, "conj",
     {"conjunction in longitude", "2 2"}, "{body} in conjunction with {other}"},
    {Phenomenon::LunarEclipse, "lunar-eclipse", "eclipsa-de-luna", "lecl", "Lunar eclipse",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::EarthShadow, 0, Extreme::None,
     BodySet::Of({Body::Moon}), "the lunar eclipses", 33, false, 0, AlmanacPage::Phases, "ecl",
     {"lunar eclipse", "2 2"}, "Lunar eclipse"},
    {Phenomenon::SolarEclipse, "solar-eclipse", "eclipsa-de-soare", "secl", "Solar eclipse",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::MoonShadow, 0, Extreme::None,
     BodySet::Of({Body::Sun}), "the solar eclipses", 34, false, 0, AlmanacPage::Phases, "ecl",
     {"solar eclipse", "2 2"}, "Solar eclipse"},
    {Phenomenon::SunTransit, "sun-transit", "tranzit-pe-soare", "stran", "Transit across the Sun",  //
     SearchKind::Listed, Direction::None, Circle::None, Quantity::PlanetOnSun, 0, Extreme::None,
     BodySet::Of({Body::Mercury, Body::Venus}), "the transits across the Sun", 35, false, 0, AlmanacPage::Phases, "tran",
     {"transit across the sun", "2 2"}, "Transit of {body} across the Sun"},
}};

// The row of a phenomenon; a value without its row (added to the
// enumeration alone) throws std::out_of_range.
constexpr const PhenomenonRow& RowOf(Phenomenon event)
{
    const auto i = static_cast<std::size_t>(event);
    return i < PhenomenonRows.size() ? PhenomenonRows[i] : throw std::out_of_range("a phenomenon without its row");
}

namespace detail {

// Whether a row's search fields are those of its kind: a horizon crossing
// has a direction and a circle, an angle's zero and an extremum a quantity,
// an extremum its extreme; the fields a kind does not use are None.
constexpr bool SearchIsWhole(const PhenomenonRow& r)
{
    switch (r.search) {
    case SearchKind::HorizonCrossing:
        return r.direction != Direction::None && r.circle != Circle::None && r.quantity == Quantity::None &&
               r.extreme == Extreme::None;
    case SearchKind::UpperTransit:
    case SearchKind::LowerTransit:
        return r.direction == Direction::None && r.circle == Circle::None && r.quantity == Quantity::None &&
               r.extreme == Extreme::None;
    case SearchKind::AngleZero:
        return r.direction == Direction::None && r.circle == Circle::None && r.quantity != Quantity::None &&
               r.extreme == Extreme::None && r.angleDegrees >= 0 && r.angleDegrees < 360;
    case SearchKind::Extremum:
        return r.direction == Direction::None && r.circle == Circle::None && r.quantity != Quantity::None &&
               r.extreme != Extreme::None;
    case SearchKind::Listed:
        return r.direction == Direction::None && r.circle == Circle::None && r.quantity != Quantity::None &&
               r.angleDegrees >= 0 && r.angleDegrees < 360 && !r.inAll;
    }
    return false;
}

constexpr bool InEnumerationOrder()
{
    for (std::size_t i = 0; i < PhenomenonRows.size(); ++i)
        if (static_cast<std::size_t>(PhenomenonRows[i].event) != i) return false;
    return true;
}

constexpr bool NamesAreWhole()
{
    for (std::size_t i = 0; i < PhenomenonRows.size(); ++i) {
        const PhenomenonRow& r = PhenomenonRows[i];
        if (r.name.empty() || r.romanian.empty() || r.title.empty() || r.icsSummary.empty() || r.chart.word.empty())
            return false;
        if (r.heading.empty() || r.heading.size() > 5 || r.almanacCell.empty() || r.almanacCell.size() > 4)
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            const PhenomenonRow& o = PhenomenonRows[j];
            if (o.name == r.name || o.romanian == r.romanian || o.name == r.romanian || o.romanian == r.name)
                return false;
        }
    }
    return true;
}

constexpr bool SearchesAreWhole()
{
    for (const PhenomenonRow& r : PhenomenonRows)
        if (!SearchIsWhole(r)) return false;
    return true;
}

constexpr bool PlacesAreWhole()
{
    for (std::size_t i = 0; i < PhenomenonRows.size(); ++i) {
        const PhenomenonRow& r = PhenomenonRows[i];
        if (r.owners.Empty() || (r.owners != BodySet::Every() && r.family.empty())) return false;
        for (std::size_t j = 0; j < i; ++j) {
            const PhenomenonRow& o = PhenomenonRows[j];
            if (o.dayOrder == r.dayOrder || (r.classicLine != 0 && o.classicLine == r.classicLine)) return false;
        }
    }
    return true;
}

}  // namespace detail

static_assert(detail::InEnumerationOrder(), "one row per phenomenon, in the order of the enumeration");
static_assert(detail::NamesAreWhole(),
              "each row's names given (the heading five letters at most, the almanac's word four) and its "
              "English and Romanian words unique");
static_assert(detail::SearchesAreWhole(),
              "each row's search fields are those of its kind: a horizon crossing's direction and circle, an "
              "angle's zero's quantity and angle (0 to 360), an extremum's quantity and extreme; None elsewhere");
static_assert(detail::PlacesAreWhole(),
              "each row's owners (and, unless every body has it, its family), a place in the day of its own, a "
              "classic line of its own");

// The depth of a twilight's circle, degrees: the Sun's centre 6° (civil),
// 12° (nautical) or 18° (astronomical) below the horizon; 0 for the others.
constexpr int TwilightDegrees(Circle circle)
{
    switch (circle) {
    case Circle::Civil: return 6;
    case Circle::Nautical: return 12;
    case Circle::Astronomical: return 18;
    case Circle::Horizon:
    case Circle::None: return 0;
    }
    return 0;
}

// The twilights: dawn and dusk of each kind (the Sun's centre below the horizon).
constexpr bool IsTwilight(Phenomenon e)
{
    return TwilightDegrees(RowOf(e).circle) > 0;
}

// The Moon's phases.
constexpr bool IsMoonPhase(Phenomenon e)
{
    return RowOf(e).search == SearchKind::AngleZero && RowOf(e).quantity == Quantity::MoonElongation;
}

// Whether a body has a phenomenon at all (twilights are the Sun's, phases
// the Moon's).
constexpr bool BelongsTo(Phenomenon event, Body body) { return RowOf(event).owners.Has(body); }

// Every phenomenon in the order of the day: dawn before rising, the dusks
// after setting, the lower transit and the phases last.
std::array<Phenomenon, PhenomenonCount> InDayOrder();

// "rise", "set", "transit", "dawn", "dusk", "civil-dawn", ...
std::string_view PhenomenonName(Phenomenon event);

// The phenomenon of an English or Romanian word (lower case), if any.
std::optional<Phenomenon> PhenomenonOfWord(std::string_view word);

// The phenomenon of the interactive program's number (Rising, Setting,
// MeridianTransit), if any.
std::optional<Phenomenon> PhenomenonOfClassicLine(EventKind kind);

// The bodies of a set in words: "every body", "the Sun", "Mercury and
// Venus", "Mars to Neptune" (a run of three or more in the bodies' order).
std::string BodySetText(BodySet set);

// Whose a phenomenon is, as a sentence ends with it: "the Sun's" (one
// body), "for Mercury and Venus" (several).
std::string BodySetOwnership(BodySet set);

// The --planet words of a set: "sun", "mercury,venus".
std::string BodySetWords(BodySet set);

// "event", "up", "down", "none".
std::string_view DayStateName(DayState state);

}  // namespace pe
