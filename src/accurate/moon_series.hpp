// The Moon from the lunar theory ELP/MPP02.
#pragma once

#include "accurate/apparent_place.hpp"

namespace pe {

// The most instants MoonGeocentricBlock computes in one call.
inline constexpr int MoonBlockMax = 64;

// MoonGeocentricBlock
//
// Given:
//   tt1, tt2   the first instant, TT as a two-part Julian Date (TDB, the
//              theory's time, differs by under 2 ms)
//   stepDays   the spacing of the instants, days
//   count      how many instants, 1 to MoonBlockMax
// Returned:
//   out        the Moon's geometric geocentric position and velocity at each
//              instant, AU and AU/day, axes of the GCRS
//
// Notes:
//  1. ELP/MPP02 in its solution fitted to DE405, its terms down to 0.001"
//     (the file's figures of the truncation over 1000-3000: 0.15" in
//     longitude, 0.07" in latitude, 0.09 km): longitude, latitude and
//     distance on the mean ecliptic of date, the longitude from the
//     departure point (the J2000 equinox carried along by the shortest turn
//     of the ecliptic), turned to the J2000 ecliptic about the ecliptics'
//     nodes and on to the GCRS (the IAU 2006 ecliptics of eraEcm06; at the
//     first and the last instant of a block and linearly between).
//  2. Each term's sine and cosine are computed at the first instant and
//     carried on by rotation through the phase's rate at the block's middle
//     (the phase's curvature over 32 days is under 1e-10 of a radian).
// Reference:
//   J. Chapront and G. Francou, "The lunar theory ELP revisited. Introduction
//   of new planetary perturbations", Astron. Astrophys. 404, 735 (2003).
void MoonGeocentricBlock(double tt1, double tt2, double stepDays, int count, StateVector* out);

// MoonGeocentric
//
// The same at one instant.
StateVector MoonGeocentric(double tt1, double tt2);

}  // namespace pe
