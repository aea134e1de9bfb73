// The shared types and constants of the program.
#pragma once

#include <array>
#include <cstdint>

#include "common/real48.hpp"

namespace pe {

// The astronomical Julian Day of an instant in Universal Time (whole numbers
// at 12h, .5 at 0h). There is no separate dynamical time.
using JulianDay = double;

using Int16 = std::int16_t;

// 1 = rising, 2 = setting, 3 = meridian transit.
using EventKind = std::int16_t;
inline constexpr EventKind Rising = 1;
inline constexpr EventKind Setting = 2;
inline constexpr EventKind MeridianTransit = 3;

// 1 to 7: Mercur, Venus, Marte, Jupiter, Saturn, Uranus, Neptun.
using PlanetIndex = std::int16_t;
inline constexpr PlanetIndex FirstPlanet = 1;
inline constexpr PlanetIndex LastPlanet = 7;

// Depression of the horizon circle for rising and setting:
// 'S' 50' (refraction and semidiameter), 'p' 34' (refraction), 'c' 18 degrees.
using HorizonKind = char;
inline constexpr HorizonKind SunHorizon = 'S';
inline constexpr HorizonKind PlanetHorizon = 'p';
inline constexpr HorizonKind TwilightHorizon = 'c';

// Sidereal hours per hour of Universal Time.
inline constexpr long double SiderealRate = 1.0027379093L;

// The sidereal time returned when the planet does not cross the horizon circle.
inline constexpr long double NoEventHours = 100.0L;

// The held-event value meaning "nothing held", and the hours of the line that
// marks a local date without the event.
inline constexpr long double NoHeldEvent = 1000.0L;

// The classic method's site: its longitude in hours, as the dialog asks it.
struct ObserverSite {
    Real48 latitude;      // degrees, north positive
    Real48 longitude;     // hours, east positive
    Int16 timeZone = 0;   // whole hours east of Greenwich: legal time = UT + zone
};

// A site as every part but the classic method holds it: degrees both.
struct GeoSite {
    long double latitude = 0;   // degrees, north positive
    long double longitude = 0;  // degrees, east positive
    Int16 timeZone = 0;         // the classic fixed zone: whole hours east of Greenwich
};

// The degrees of a classic longitude in hours, from the hours as the classic
// method stores them (a Real48): times 15 is exact for those 40 bits, so
// that the classic method's door (ClassicSiteOf) gives back those very hours.
inline long double DegreesOfClassicHours(long double hours)
{
    return static_cast<long double>(Real48(hours)) * 15.0L;
}

// The dialog's answers, fixed for the run.
struct RunSettings {
    Int16 startYear = 0;
    Int16 startMonth = 0;
    Int16 startDay = 0;
    ObserverSite site;
    PlanetIndex planet = 0;
    EventKind eventKind = 0;
};

// A civil date as the walk and the calendar use it.
struct CivilDate {
    Int16 day = 0;
    Int16 month = 0;
    Int16 year = 0;
    friend bool operator==(const CivilDate& a, const CivilDate& b)
    {
        return a.day == b.day && a.month == b.month && a.year == b.year;
    }
    friend bool operator!=(const CivilDate& a, const CivilDate& b) { return !(a == b); }
};

// One element array: ten Real48 slots numbered 1 to 10 by PlanetIndex
// (slot k belongs to planet k; slots 8 to 10 are never written).
class ElementArray {
public:
    static constexpr int Slots = 10;
    Real48& operator[](PlanetIndex p) { return slot_.at(static_cast<std::size_t>(p - 1)); }
    const Real48& operator[](PlanetIndex p) const { return slot_.at(static_cast<std::size_t>(p - 1)); }

private:
    std::array<Real48, Slots> slot_{};
};

// The six element arrays owned by the main program.
struct ElementArrays {
    ElementArray NodeLongitude;       // degrees
    ElementArray Inclination;         // degrees
    ElementArray Eccentricity;        // no unit
    ElementArray SemiMajorAxis;       // astronomical units
    ElementArray PerihelionArgument;  // degrees
    ElementArray MeanAnomaly;         // degrees
};

}  // namespace pe
