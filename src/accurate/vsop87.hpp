// The planets' heliocentric places from the planetary theory VSOP87.
#pragma once

#include "accurate/apparent_place.hpp"

namespace pe {

// The bodies of the theory, in the order of its coefficient tables.
enum class Vsop87Body : int { Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune };

// Vsop87BodyOf
//
// Given:
//   body   Mercury to Neptune
// Returned:
//   the planet in the theory's own order (the Earth between Venus and Mars)
Vsop87Body Vsop87BodyOf(Body body);

// Heliocentric ecliptic coordinates and their rates.
struct EclipticSpherical {
    double l = 0, b = 0, r = 0;     // radians, radians, AU
    double dl = 0, db = 0, dr = 0;  // per day
};

// Vsop87Spherical
//
// Given:
//   planet     the body
//   tt1, tt2   TT as a two-part Julian Date (TDB, the theory's time, differs
//              by under 2 ms)
// Returned:
//   heliocentric longitude, latitude and distance, the ecliptic and equinox
//   of J2000 of the theory (version B), with their rates
//
// Notes:
//  1. The sums of A cos(B + C t) t^n, t in Julian millennia from J2000, and
//     their derivatives term by term, over the terms kept by
//     tools/vsop87_convert.js: within 0.05" of the full series in the
//     geocentric direction over 1000-3000 (vsop87::Planets gives each
//     planet's measured figures).
//  2. The longitude is not reduced to one turn.
// Reference:
//   P. Bretagnon and G. Francou, "Planetary theories in rectangular and
//   spherical variables. VSOP87 solutions", Astron. Astrophys. 202, 309
//   (1988).
EclipticSpherical Vsop87Spherical(Vsop87Body planet, double tt1, double tt2);

// The most instants Vsop87SphericalBlock computes in one call.
inline constexpr int Vsop87BlockMax = 64;

// Vsop87SphericalBlock
//
// Given:
//   planet     the body
//   tt1, tt2   the first instant, TT as a two-part Julian Date
//   stepDays   the spacing of the instants, days
//   count      how many instants, 1 to Vsop87BlockMax
// Returned:
//   out        Vsop87Spherical at each instant
//
// Notes:
//  1. Each term's cosine and sine are computed at the first instant and
//     carried on by rotation through the step: a fifteenth of the cost of
//     the single calls on a grid, the same values within 1e-10 of a radian.
void Vsop87SphericalBlock(Vsop87Body planet, double tt1, double tt2, double stepDays, int count,
                          EclipticSpherical* out);

// Vsop87Equatorial
//
// Given:
//   s   heliocentric coordinates of the theory, with their rates
// Returned:
//   heliocentric position and velocity, AU and AU/day, the axes of the ICRS
//   (Vsop87Heliocentric's note 1)
StateVector Vsop87Equatorial(const EclipticSpherical& s);

// Vsop87Heliocentric
//
// Given:
//   planet     the body
//   tt1, tt2   TT as a two-part Julian Date
// Returned:
//   heliocentric position and velocity, AU and AU/day, the axes of the ICRS
//   (those of eraEpv00's Earth)
//
// Notes:
//  1. The theory's J2000 ecliptic is turned to the FK5 equator by its
//     obliquity, 84381.4091", and the FK5 equinox lies 0.0990" from the
//     theory's along the equator (the rotation published with the theory);
//     eraFk5hip then turns FK5 to the Hipparcos frame, the ICRS within
//     0.5 mas.
StateVector Vsop87Heliocentric(Vsop87Body planet, double tt1, double tt2);

}  // namespace pe
