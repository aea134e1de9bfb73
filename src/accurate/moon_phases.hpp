// The Moon's phases and illuminated fraction from the geocentric apparent
// places of the Moon and the Sun.
#pragma once

#include "accurate/apparent_place.hpp"
#include "common/events.hpp"

namespace pe {

// TrueObliquity
//
// Given:
//   ttDays   TT, days from JD 2451545.0
// Returned:
//   the obliquity of the ecliptic of date, radians: the mean obliquity of
//   IAU 2006 (eraObl06) plus the main term of the nutation in obliquity,
//   9.20" cos(Omega) (Omega the Moon's mean node)
//
// Notes:
//  1. The smaller terms of the nutation (under 0.6") move the difference of
//     two longitudes by less than 0.1" (0.2 s of the Moon's elongation).
double TrueObliquity(double ttDays);

// EclipticLongitude
//
// Given:
//   trueOfDate   a vector on the true equator and equinox of date
//   obliquity    radians
// Returned:
//   its longitude on the ecliptic of date, radians in (-pi, pi]
double EclipticLongitude(const Vector3& trueOfDate, double obliquity);

// PhaseAngleFrom
//
// Given:
//   phase   the phase's elongation, radians: 0 (new Moon), pi/2 (first
//           quarter), pi (full Moon), 3 pi/2 (last quarter)
//   moon, sun   geocentric apparent vectors of the Moon and the Sun, true
//               equator of date, AU
//   obliquity   radians
// Returned:
//   the Moon's elongation in longitude from the Sun less the phase's,
//   radians in (-pi, pi]: it passes zero upward at the
//   phase's instant
//
// Notes:
//  1. The phases are the instants at which the Moon's apparent geocentric
//     ecliptic longitude exceeds the Sun's by 0°, 90°, 180° and 270°: the
//     almanacs' definition.
double PhaseAngleFrom(double phase, const Vector3& moon, const Vector3& sun, double obliquity);

// The illumination of the Moon's disc seen from the Earth's centre.
struct MoonIllumination {
    double fraction = 0;  // the illuminated fraction of the disc, 0 to 1
    bool waxing = false;  // the elongation east of the Sun growing (new to full)
};

// MoonIlluminationOf
//
// Given:
//   moon, sun   geocentric apparent vectors of the Moon and the Sun, true
//               equator of date, AU
//   obliquity   radians
// Returned:
//   k = (1 + cos i) / 2, i the phase angle Sun-Moon-Earth; waxing while the
//   elongation in longitude is between 0° and 180° (from new to full), so
//   that it turns exactly at the phases' instants
MoonIllumination MoonIlluminationOf(const Vector3& moon, const Vector3& sun, double obliquity);

}  // namespace pe
