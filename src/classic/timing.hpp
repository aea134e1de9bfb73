// Event timing: sidereal time, the local sidereal time of rising, setting or
// transit, and the time of day at which a sidereal time occurs.
#pragma once

#include "common/types.hpp"

namespace pe {

// ReduceSiderealHours
//
// Brings stored hours into one day by the sidereal-time rule: while x >= 24
// subtract 24, then while x < 0 add 24, every step stored as a Real48.
//
// Notes:
//  1. Computed in constant time. Every step of the stepwise rule but the one
//     that crosses into [0, 24) is exact for |x| < 2^43, so the result is
//     x - 24k exactly when x >= 0, and Real48(r + 24) for the exact remainder
//     r in (-24, 0) when x < 0: bit-identical to the stepwise rule wherever
//     it terminates in reasonable time. The last step may round up to 24.0,
//     which is kept, as the stepwise rule keeps it.
//  2. Larger magnitudes, where steps of 24 no longer change a Real48, are
//     reduced exactly in the same way instead of looping.
Real48 ReduceSiderealHours(Real48 x);

// ReduceElapsedHours
//
// The rule of the elapsed sidereal time: while x < 0 add 24 until x > 0,
// then while x >= 24 subtract 24; result in [0, 24). Constant time, as above.
Real48 ReduceElapsedHours(Real48 x);

// JulianDayAtMidnight
//
// Given:
//   jd   instant
// Returned:
//   JulianDay of 0h of the day that contains jd (its fraction stored as a Real48)
JulianDay JulianDayAtMidnight(JulianDay jd);

// SiderealTime
//
// Apparent sidereal time at Greenwich (IAU 1982 mean sidereal time plus
// nutation in right ascension), shifted by offsetHours.
//
// Given:
//   jd            instant, UT
//   offsetHours   hours added (an east longitude gives local sidereal time)
// Returned:
//   sidereal time, hours, 0 <= s < 24 (24.0 itself only by rounding)
Real48 SiderealTime(JulianDay jd, Real48 offsetHours);

// Hours of Universal Time by which a sidereal day is shorter than a day:
// an event within this margin after 0h happens again before the day ends.
inline constexpr long double SecondOccurrenceLimit = 0.06553040833333333L;

// EventLegalTime
//
// Time of day at which a local sidereal time occurs on the UT day of jd.
//
// Given:
//   jd              instant; only its UT day matters
//   longitude       hours, east positive
//   eventSidereal   local sidereal time of the event, hours (any finite value)
//   clockZone       whole hours added to both results
// Returned:
//   eventTime       hours after 0h, plus clockZone
//   secondTime      0 when secondFlag is 0 on return; when it is 1, the second
//                   occurrence found by this call plus clockZone, or clockZone
//                   alone if this call found none (the flag was 1 on entry)
// Given and returned:
//   secondFlag      set to 1 (never to 0) when the event falls less than
//                   SecondOccurrenceLimit hours after 0h
//
// Notes:
//  1. The elapsed sidereal time is reduced by ReduceElapsedHours and turned
//     into UT hours by SiderealRate.
//  2. The second occurrence is one sidereal day (23h 56m 4.09053s) later.
void EventLegalTime(const JulianDay& jd, const Real48& longitude, const Real48& eventSidereal,
                    Real48& eventTime, Real48& secondTime, const Int16& clockZone,
                    Int16& secondFlag);

// MidnightOfUtDay
//
// Given:
//   jd   instant
// Returned:
//   0h of the UT day that contains jd, exactly a whole number plus one half
//   (unlike JulianDayAtMidnight the day's fraction is not stored)
JulianDay MidnightOfUtDay(JulianDay jd);

// EventLegalTime with the sidereal time at 0h of the UT day of jd given:
// siderealAtMidnight must be SiderealTime(MidnightOfUtDay(jd), 0), which is
// the same for every instant of that day, so a caller may take it once.
void EventLegalTime(const JulianDay& jd, const Real48& longitude, const Real48& eventSidereal,
                    Real48& eventTime, Real48& secondTime, const Int16& clockZone,
                    Int16& secondFlag, const Real48& siderealAtMidnight);

// RiseSetFromTransit
//
// Local sidereal time of rising, setting or meridian transit.
//
// Given:
//   horizonKind      'S' 50', 'p' 34', 'c' 18 degrees below the true horizon
//   latitude         degrees, north positive
//   declination      degrees
//   rightAscension   hours
//   eventKind        1 rising, 2 setting, 3 meridian transit
// Returned:
//   eventSidereal    hours, not reduced to a day; NoEventHours when the planet
//                    does not cross the horizon circle. Left unchanged for an
//                    eventKind outside 1 to 3 or an unknown horizonKind.
//
// Notes:
//  1. The semi-arc is the arc cosine of c = (-sin h0 - sin d sin phi)/(cos d cos phi),
//     written with the arc tangent; every c with -1 <= c < -0.999 gives 12h.
void RiseSetFromTransit(HorizonKind horizonKind, const Real48& latitude, const Real48& declination,
                        const Real48& rightAscension, Real48& eventSidereal, EventKind eventKind);

// The factors of RiseSetFromTransit that depend only on the site and the
// horizon circle, taken once for a whole run.
struct HorizonFactors {
    bool known = false;             // false for an unknown horizonKind
    long double sinDepression = 0;  // sine of the stored depression
    long double sinLatitude = 0;
    long double cosLatitude = 0;
};

// PrepareHorizon
//
// Given:
//   horizonKind   'S', 'p' or 'c' as for RiseSetFromTransit
//   latitude      degrees, north positive
// Returned:
//   the sines and cosine RiseSetFromTransit takes of them, in extended
//   precision, bit for bit the values it computes itself
HorizonFactors PrepareHorizon(HorizonKind horizonKind, const Real48& latitude);

// RiseSetFromTransit with the factors of PrepareHorizon: the same result.
void RiseSetFromTransit(const HorizonFactors& horizon, const Real48& declination,
                        const Real48& rightAscension, Real48& eventSidereal, EventKind eventKind);

}  // namespace pe
