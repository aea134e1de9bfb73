// Planetary ephemeris: mean orbital elements, the Sun's geocentric position,
// Kepler's equation and the planet's geocentric place.
//
// All angles enter and leave in degrees (right ascension in hours); every
// named intermediate is stored as a Real48 before it is used again; angles
// are never reduced to a range.
#pragma once

#include "common/types.hpp"

namespace pe {

// PlanetElements
//
// Mean heliocentric orbital elements of one planet, mean equinox and ecliptic of date.
//
// Given:
//   jd               instant (Julian centuries T from JD 2451545.0 stored as Real48)
//   planet           PlanetIndex, 1 to 7
// Returned (slot [planet] of each array, Real48):
//   NodeLongitude       longitude of the ascending node, degrees
//   Inclination         inclination, degrees
//   Eccentricity        eccentricity
//   SemiMajorAxis       semi-major axis, AU
//   PerihelionArgument  argument of perihelion, degrees (may be negative)
//   MeanAnomaly         mean anomaly, degrees (any size, never reduced)
//
// Notes:
//  1. Each element is c0 + c1 T + c2 T^2 + c3 T^3 with T^2 = T*T and
//     T^3 = (T*T)*T, the terms added left to right in extended precision.
//  2. The mean longitude L and the longitude of perihelion are stored as
//     Real48 intermediates; omega = perihelion - node (the node as stored),
//     M = L - perihelion.
//  3. A planet outside 1 to 7 writes nothing; the other slots are never touched.
void PlanetElements(const JulianDay& jd, ElementArray& NodeLongitude, ElementArray& Inclination,
                    ElementArray& Eccentricity, ElementArray& SemiMajorAxis,
                    ElementArray& PerihelionArgument, ElementArray& MeanAnomaly,
                    const PlanetIndex& planet);

// SunPosition
//
// Apparent geocentric equatorial rectangular coordinates of the Sun,
// equator and equinox of date.
//
// Given:
//   jd        instant (Julian centuries from JD 2415020.0)
// Returned:
//   X, Y, Z   AU; x toward the equinox, y toward 6h, z toward the north pole
//
// Notes:
//  1. Newcomb's mean elements, the equation of the centre, aberration and
//     nutation in longitude, periodic terms of Venus, Jupiter, the Moon and a
//     long-period term, and the apparent obliquity.
//  2. The sums of the longitude and radius-vector terms are each formed in
//     extended precision and stored once.
void SunPosition(const JulianDay& jd, Real48& X, Real48& Y, Real48& Z);

// The stored quantities of one evaluation of SunPosition, in the units the
// method uses them.
struct SunQuantities {
    Real48 centuries;       // T, Julian centuries from JD 2415020.0
    Real48 meanLongitude;   // L, degrees
    Real48 meanAnomaly;     // M, degrees
    Real48 eccentricity;    // e
    Real48 radiusVector;    // R with its periodic terms, AU
    Real48 longitude;       // apparent longitude lambda with its periodic terms, degrees
    Real48 obliquity;       // apparent obliquity, degrees
    Real48 rightAscension;  // alpha, radians, 0 to 2 pi
    Real48 declination;     // delta, radians
    Real48 X, Y, Z;         // AU, as SunPosition returns them
};

// SunPositionQuantities
//
// SunPosition with the intermediates it is built on.
//
// Given:
//   jd   instant
// Returned:
//   the stored quantities; X, Y, Z are those of SunPosition(jd)
SunQuantities SunPositionQuantities(const JulianDay& jd);

// SolveKepler
//
// Eccentric anomaly from Kepler's equation E - e sin E = M, by fixed-point iteration.
//
// Given:
//   M   mean anomaly, degrees, any size
//   e   eccentricity
// Returned:
//   E, radians
//
// Notes:
//  1. E1 = M in radians; E(n+1) = e sin E(n) + (M pi)/180, until the change
//     falls to 1e-7 radians or 99 approximations have been formed.
Real48 SolveKepler(const Real48& M, const Real48& e);

// The outcome of the iteration of SolveKepler.
struct KeplerIteration {
    Real48 anomaly;   // the last approximation formed, radians (SolveKepler's value)
    Int16 lastIndex;  // its number n: 2 after one step, 99 when the step limit stopped it
};

// SolveKeplerIteration
//
// SolveKepler, also telling how many approximations were formed.
KeplerIteration SolveKeplerIteration(const Real48& M, const Real48& e);

// PlanetPlace
//
// Geometric geocentric right ascension and declination of a planet.
//
// Given:
//   a, e, omega, node, inclination   elements (AU, -, degrees, degrees, degrees)
//   jd                               instant, for the obliquity
//   X, Y, Z                          the Sun's geocentric coordinates, AU
//   meanAnomaly                      degrees
// Returned:
//   rightAscension   hours, 0 to 24
//   declination      degrees, -90 to +90
//
// Notes:
//  1. The orbit is turned to the equator by 23.452294 - 0.013012 T - 0.000001 T^2
//     degrees (T from 1900 January 0.5), without nutation.
//  2. The quadrant comes from the signs of gy and of arctan(gy/gx);
//     gy = 0, gx < 0 is 12h. gx = 0 gives the limits of the formulas: 6h for
//     gy > 0, 18h for gy < 0, 0h and a declination of +-90 by the sign of gz
//     (0 when gz = 0) for gx = gy = 0.
void PlanetPlace(const Real48& a, const Real48& e, const Real48& omega, const Real48& node,
                 const Real48& inclination, const JulianDay& jd, const Real48& X, const Real48& Y,
                 const Real48& Z, Real48& rightAscension, Real48& declination,
                 const Real48& meanAnomaly);

// PlanetPlaceAt
//
// The whole chain at one instant: the Sun's position, the planet's elements
// and its place.
//
// Given:
//   jd         instant, UT
//   planet     1..7
// Given and returned:
//   elements   the element arrays; slot [planet] is overwritten
// Returned:
//   rightAscension   hours, 0 to 24
//   declination      degrees, -90 to +90
void PlanetPlaceAt(JulianDay jd, PlanetIndex planet, ElementArrays& elements, Real48& rightAscension,
                   Real48& declination);

// PlanetPlaceFromSun
//
// PlanetPlaceAt with the Sun's position given: the same place, bit for bit,
// when X, Y, Z are SunPosition(jd) (a run that needs several planets at one
// instant takes the Sun once).
//
// Given:
//   jd         instant, UT
//   planet     1..7
//   X, Y, Z    SunPosition(jd)
// Given and returned:
//   elements   the element arrays; slot [planet] is overwritten
// Returned:
//   rightAscension, declination   as PlanetPlaceAt returns them
void PlanetPlaceFromSun(JulianDay jd, PlanetIndex planet, const Real48& X, const Real48& Y, const Real48& Z,
                        ElementArrays& elements, Real48& rightAscension, Real48& declination);

}  // namespace pe
