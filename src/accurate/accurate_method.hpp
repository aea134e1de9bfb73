// The accurate search method: apparent places from the IAU's routines (ERFA),
// the almanac offices' horizon circles, and a search by span that finds every
// crossing and every upper transit.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/event_names.hpp"
#include "common/sky_options.hpp"
#include "common/types.hpp"
#include "accurate/crossings.hpp"
#include "accurate/horizon_circle.hpp"
#include "accurate/phenomena_list.hpp"
#include "accurate/place_cache.hpp"
#include "search/search_method.hpp"
#include "accurate/topocentric.hpp"

namespace pe {

// The years the method accepts: those over which the planets' series are
// truncated for 0.05" and Delta T rests on the record of eclipses.
inline constexpr int AccurateFirstYear = 1000;
inline constexpr int AccurateLastYear = 3000;

// The day numbers of 1000 January 1 (Julian calendar) and 3000 December 31
// (Gregorian calendar).
inline constexpr DayNumber AccurateFirstDay = 2086308;
inline constexpr DayNumber AccurateLastDay = 2817152;

// AccurateRangeProblem
//
// Given:
//   firstDay, lastDay   the first and the last local date of a run (day numbers)
// Returned:
//   nothing when the run lies within the years 1000 to 3000; otherwise the
//   one-line message for the run's refusal (exit status 2)
std::optional<std::string> AccurateRangeProblem(DayNumber firstDay, DayNumber lastDay);

// A site for the accurate method.
struct GeodeticSite {
    double latitudeDegrees = 0;   // geodetic, north positive
    double longitudeDegrees = 0;  // east positive
    double heightMetres = 0;      // above the ellipsoid (0: the almanacs' sea-level horizon)
};

// GeodeticSiteOf
//
// A site in degrees, heightMetres above the ellipsoid (0: at sea level).
GeodeticSite GeodeticSiteOf(const GeoSite& site, double heightMetres = 0);

// AccurateMethod
//
// Notes:
//  1. Supports every phenomenon's row for each body the row names (its
//     owners): the search is the row's kind (SearchKind), one function
//     each, chosen by an exhaustive switch; a quantity without its function
//     throws std::invalid_argument, as does a body the row does not name.
//  2. Rising and setting: the planets' centre, the Sun's and the Moon's upper
//     limb, on the circle 34' below the horizon, or the one of the sky
//     options (RiseSetDepression); topocentric places, so the Moon's
//     parallax is in. Transit: the topocentric hour angle through 0; the
//     lower transit through 180°.
//  3. An angle's zero: the row's quantity through the row's angle (the
//     phases: the Moon's geocentric apparent ecliptic longitude 0°, 90°,
//     180° and 270° east of the Sun's, PhaseAngleFrom). An extremum: the
//     zero of the quantity's slope (central differences), downward for a
//     maximum, upward for a minimum. Every event of the
//     Moon carries its illuminated fraction (MoonIlluminationOf) in light.
//  4. Instants are UT (taken as UT1); TT = UT + Delta T (DeltaTSeconds:
//     observed values, the 2016/2020 spline before them, the long-term
//     parabola after), or the run's fixed value.
//  5. The object reads the ephemeris grid from a node store (see
//     PlaceCache), its own or one shared with the run's other objects on
//     other threads, and keeps the crossings of the last span of each body
//     and circle, so a rising and a setting asked for the same span cost one
//     search; only the direction asked for is refined. One object per run
//     and thread; the store may be shared by any number.
//  6. Search throws std::out_of_range for a span outside the years of
//     AccurateRangeProblem (with a few days' margin for the local dating).
class AccurateMethod : public SearchMethod {
public:
    explicit AccurateMethod(const GeodeticSite& site, const SkyOptions& sky = {},
                            std::shared_ptr<NodeStore> nodes = nullptr);

    std::string_view Name() const override { return "accurate"; }
    bool Supports(Body body, Phenomenon event) const override;
    SpanEvents Search(Body body, Phenomenon event, UtInstant from, UtInstant to) override;

    // The topocentric place of a body at a UT instant (days from JD 2451545.0),
    // as the search sees it.
    TopocentricPlace PlaceAt(Body body, double utDays) { return PlaceAt(body, utDays, true); }

    // The geocentric apparent place of a body on the true equator of date.
    PlaceOfDate GeocentricAt(Body body, double utDays) { return cache_.PlaceAt(body, utDays); }

    // Listed
    //
    // The year's phenomena of a Listed quantity for a body in [t0, t1) (UT
    // days from JD 2451545.0): FindListedFamily with the method's cache and
    // site.
    std::vector<ListedPhenomenon> Listed(Quantity quantity, Body body, double t0, double t1,
                                         const ListOptions& options = {});

    // TT - UT at a UT instant (days from JD 2451545.0), seconds, as the method takes it.
    double DeltaTSecondsAt(double utDays) const { return cache_.DeltaTDays(utDays) * 86400.0; }

    // The Moon's illumination at a UT instant.
    MoonLight MoonLightAt(double utDays);

    // The altitude of the body's centre at which it rises and sets, radians.
    double RiseSetAltitude(Body body, double distance) const;

private:
    struct LastSpan {
        bool valid = false;
        Body body = Body::Sun;
        double t0 = 0, t1 = 0;
        CrossingBrackets brackets;
        // The refined roots of each direction, once one is asked for.
        std::optional<std::vector<double>> upward, downward;
    };

    // The searches of the kinds (SearchKind), over [t0, t1) in UT days.
    SpanEvents HorizonCrossings(Body body, const PhenomenonRow& row, double t0, double t1);
    SpanEvents Transits(Body body, double shift, double t0, double t1);
    SpanEvents AngleZeros(Body body, const PhenomenonRow& row, double t0, double t1);
    SpanEvents Extrema(Body body, const PhenomenonRow& row, double t0, double t1);
    // The value of a row's quantity (radians for an angle) at a UT instant,
    // and the step of its search's grid (days: no two zeros of the angle, or
    // of the rate for an extremum, within one step).
    double QuantityAt(Quantity quantity, Body body, double utDays);
    static double StepOf(Quantity quantity);

    // The topocentric places at the last sampling instants of each body (a
    // date's first samples are the date before's last), by the sample's index.
    struct SampleMemo {
        double utDays = -1e300;
        bool hourAngle = false;  // whether place.hourAngle was computed
        TopocentricPlace place;
    };
    // The place; without the hour angle when withHourAngle is false (the
    // horizon's searches need only the altitude and the distance).
    TopocentricPlace PlaceAt(Body body, double utDays, bool withHourAngle);
    static constexpr std::size_t MemoSamples = 32;
    std::array<std::array<SampleMemo, MemoSamples>, 10> samples_{};

    ObserverGeometry site_;
    double riseSetDepression_;
    PlaceCache cache_;
    std::array<LastSpan, CircleCount> last_;  // the crossings of each circle
    static_assert(std::tuple_size<decltype(last_)>::value == CircleCount, "one memo per circle");
};

// UtDaysOf
//
// Given:
//   t   a UT instant
// Returned:
//   days from JD 2451545.0 (2000 January 1, 12h UT)
double UtDaysOf(UtInstant t);

// UtInstantOf
//
// The inverse of UtDaysOf, with hours in [0, 24).
UtInstant UtInstantOf(double utDays);

}  // namespace pe
