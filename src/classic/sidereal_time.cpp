// Apparent sidereal time at Greenwich and the Julian Day of a day's 0h.

#include <cmath>

#include "numeric/sincos.hpp"

#include "classic/timing.hpp"

namespace pe {

namespace {

constexpr long double HalfDay = 0.5L;  // the Julian Day starts at noon
constexpr long double DayHours = 24.0L;

constexpr long double J2000 = 2451545.0L;  // 2000 January 1, 12h
constexpr long double DaysPerCentury = 36525.0L;

// Greenwich mean sidereal time at 0h UT in seconds (IAU 1982): the constant
// and the coefficients of T, T^2 and T^3.
constexpr long double Gmst0 = 24110.54841L;
constexpr long double GmstT1 = 8640184.812866L;
constexpr long double GmstT2 = 0.093104L;
constexpr long double GmstT3 = 6.2e-6L;

// The nutation terms count days from 1950 January 1, 0h: JD - 2400000.5 is the
// modified Julian Day, and 33282 is that of 1950 January 1.
constexpr long double ModifiedJulianDayOffset = 2400000.5L;
constexpr long double ModifiedJulianDay1950 = 33282.0L;

// Fundamental arguments in degrees at 1950 January 1, 0h, and their daily rates.
constexpr long double MoonNodeAt1950 = 12.1128L;
constexpr long double MoonNodeDailyDecrease = 0.052954L;
constexpr long double SunLongitudeAt1950 = 280.0812L;
constexpr long double SunLongitudeDailyRate = 0.985647L;
constexpr long double MoonLongitudeAt1950 = 64.3824L;
constexpr long double MoonLongitudeDailyRate = 13.176398L;

// Nutation in right ascension, degrees: amplitudes of sin(node), sin(2 node),
// sin(2 Sun longitude) and sin(2 Moon longitude).
constexpr long double NodeAmplitude = -0.004392L;
constexpr long double DoubleNodeAmplitude = 0.000053L;
constexpr long double DoubleSunAmplitude = 0.000325L;
constexpr long double DoubleMoonAmplitude = 0.00005L;

constexpr long double DegreesPerHour = 15.0L;
constexpr long double SecondsPerHour = 3600.0L;

}  // namespace

JulianDay JulianDayAtMidnight(JulianDay jd)
{
    const long double day = jd;
    const Real48 fraction = day - truncl(day);
    // A fraction of a half or more is past midnight: 0h is half a day after the
    // whole part; below a half, 0h is half a day before it.
    const long double midnight = fraction >= HalfDay ? (day - fraction) + HalfDay
                                                     : (day - fraction) - HalfDay;
    return static_cast<JulianDay>(midnight);
}

Real48 SiderealTime(JulianDay jd, Real48 offsetHours)
{
    const long double day = jd;

    // Hours of UT since 0h.
    Real48 hours = (day - truncl(day)) - HalfDay;
    if (hours < 0) hours = hours + 1.0L;
    hours = hours * DayHours;

    // The mean sidereal time is taken at 0h of the day, so T comes from 0h, never from jd.
    const Real48 midnight = JulianDayAtMidnight(jd);
    const Real48 centuries = (midnight - J2000) / DaysPerCentury;
    const Real48 meanSeconds = ((centuries * GmstT1 + Gmst0) + centuries * GmstT2 * centuries) -
                               centuries * GmstT3 * centuries * centuries;

    const Real48 daysFromMjdZero = midnight - ModifiedJulianDayOffset;
    const Real48 days = daysFromMjdZero - ModifiedJulianDay1950;

    // The arguments are used as they come, many revolutions large.
    const long double node = MoonNodeAt1950 - days * MoonNodeDailyDecrease;
    const long double sun = days * SunLongitudeDailyRate + SunLongitudeAt1950;
    const long double moon = days * MoonLongitudeDailyRate + MoonLongitudeAt1950;
    const Real48 nutation = ((Sin(Radians(node)) * NodeAmplitude +
                              Sin(Radians(node * 2)) * DoubleNodeAmplitude) -
                             Sin(Radians(sun * 2)) * DoubleSunAmplitude) -
                            Sin(Radians(moon * 2)) * DoubleMoonAmplitude;
    const Real48 nutationHours = nutation / DegreesPerHour;

    // Apparent sidereal time at Greenwich at 0h, then at the instant.
    Real48 atMidnight = meanSeconds / SecondsPerHour;
    atMidnight = atMidnight + nutationHours;
    atMidnight = ReduceSiderealHours(atMidnight);

    Real48 sidereal = atMidnight + hours * SiderealRate;
    sidereal = sidereal + offsetHours;
    return ReduceSiderealHours(sidereal);
}

}  // namespace pe
