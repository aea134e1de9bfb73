// Apparent geocentric places from the IAU's fundamental-astronomy routines
// (ERFA): the Earth, the Sun, the Moon and the planets, and the rotation to
// the true equator of date.
#pragma once

#include <array>
#include <functional>

#include "common/events.hpp"

namespace pe {

using Vector3 = std::array<double, 3>;

// A position and its rate: AU and AU per day.
struct StateVector {
    Vector3 p{};
    Vector3 v{};
};

// The Earth at one instant: heliocentric position and velocity, and the
// barycentric velocity that the annual aberration needs.
struct EarthState {
    StateVector heliocentric;
    Vector3 barycentricVelocity{};  // AU per day
};

// EarthAt
//
// Given:
//   tt1, tt2   TT as a two-part Julian Date (tt1 + tt2)
// Returned:
//   the Earth's heliocentric and barycentric state, BCRS axes, AU and AU/day
//
// Notes:
//  1. eraEpv00 (the Earth's part of VSOP2000 fitted to DE405): heliocentric
//     position good to about 4.6 km, barycentric velocity to 1.3 mm/s within
//     1900-2100, degrading slowly outside.
EarthState EarthAt(double tt1, double tt2);

// The geometric state of a body (AU, AU/day, ICRS axes) at a TT instant given
// as a two-part Julian Date: a planet's heliocentric, the Moon's geocentric.
using EphemerisSource = std::function<StateVector(Body body, double tt1, double tt2)>;

// ApparentGeocentric
//
// The apparent geocentric place of a body: the direction from which its light
// arrives at the Earth's centre, with the body's geometric distance.
//
// Given:
//   body       Mercury to Neptune, the Sun or the Moon
//   tt1, tt2   TT as a two-part Julian Date
//   earth      EarthAt at the same instant
//   source     the planets' and the Moon's states (by default the series of
//              VSOP87, Vsop87Heliocentric, and of ELP/MPP02, MoonGeocentric;
//              the place cache passes its own grid of them)
// Returned:
//   p   apparent direction times the geometric distance at the emission, AU,
//       axes of the GCRS
//   v   its rate, AU/day: the geometric relative velocity, the planet's taken
//       at the emission and scaled by the light time's rate
//
// Notes:
//  1. Planets: the heliocentric state at the time of emission (two passes
//     of the light time), minus the Earth; then eraAb, annual aberration
//     (with the Sun's gravitational term) from the Earth's barycentric
//     velocity. VSOP87, fitted to DE200, is within about 0.1" of the JPL
//     ephemerides for Mercury to Mars and within a few tenths for Jupiter
//     to Neptune over 1900-2100 (its authors' comparison over 4000 years
//     gives 1" for the outer planets at the ends of 1000-3000).
//  2. The Sun: minus the Earth's heliocentric position (the Sun's barycentric
//     motion during the 8.3 min of light time is 6 km), then eraAb.
//  3. The Moon: ELP/MPP02 (fitted to DE405) taken back by its light time
//     (1.3 s) along its geocentric velocity. No annual aberration: for a body
//     that travels with the Earth round the Sun the aberration by the Earth's
//     barycentric velocity and the light-time displacement by the same
//     velocity cancel.
StateVector ApparentGeocentric(Body body, double tt1, double tt2, const EarthState& earth,
                               const EphemerisSource& source = {});

// The true equator and equinox of date at one instant.
struct EquatorOfDate {
    std::array<Vector3, 3> rnpb{};  // GCRS -> true equator and equinox of date
    double equationOfOrigins = 0;   // radians: apparent sidereal time = ERA - EO
};

// EquatorOfDateAt
//
// Given:
//   tt1, tt2   TT as a two-part Julian Date
// Returned:
//   the bias-precession-nutation matrix and the equation of the origins
//
// Notes:
//  1. eraPnm06a: IAU 2006 precession with IAU 2000A nutation (adjusted to
//     2006), the IAU's model: about 0.1 mas near 2000.
//  2. The equation of the origins by eraEors from the matrix and eraS06 (the
//     CIO locator s); with eraEra00 (the IAU 2000 Earth rotation angle) it
//     gives the apparent sidereal time as eraGst06a would.
EquatorOfDate EquatorOfDateAt(double tt1, double tt2);

// EquatorOfDateOfMatrix
//
// Given:
//   rnpb       a bias-precession-nutation matrix (of any model)
//   tt1, tt2   TT as a two-part Julian Date, the matrix's instant
// Returned:
//   the matrix and its equation of the origins (eraEors with eraS06 of the
//   matrix's CIP), as EquatorOfDateAt's note 2 says
EquatorOfDate EquatorOfDateOfMatrix(const double rnpb[3][3], double tt1, double tt2);

}  // namespace pe
