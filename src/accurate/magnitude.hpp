// The visual magnitudes of the planets and the angles of their light.
#pragma once

#include "accurate/apparent_place.hpp"
#include "common/events.hpp"

namespace pe {

// The geometry of a planet's light from geocentric vectors of the planet and
// the Sun (one frame, AU).
struct PlanetLight {
    double sunDistance = 0;    // r, the planet's distance from the Sun, AU
    double earthDistance = 0;  // Delta, from the Earth, AU
    double phaseAngle = 0;     // degrees: Sun-planet-Earth
    double elongation = 0;     // degrees: planet-Earth-Sun
};

// PlanetLightOf
//
// Given:
//   planet, sun   geocentric vectors, AU
// Returned:
//   r, Delta, the phase angle and the elongation
PlanetLight PlanetLightOf(const Vector3& planet, const Vector3& sun);

// SaturnRingTilt
//
// Given:
//   saturn   Saturn's geocentric vector, equator of date (near J2000), AU
// Returned:
//   the Saturnicentric latitude of the Earth above the rings' plane,
//   degrees (its absolute value is what brightens Saturn)
//
// Notes:
//  1. The pole of Saturn's rings and equator: right ascension 40.589°,
//     declination 83.537° (IAU Working Group on Cartographic Coordinates
//     2015, J2000). The pole's precession since J2000 is left out: it moves
//     the tilt by under 0.5° within a century, 0.02 mag.
double SaturnRingTilt(const Vector3& saturn);

// VisualMagnitude
//
// Given:
//   planet         Mercury to Neptune
//   light          from PlanetLightOf
//   ringTilt       degrees, Saturn only (SaturnRingTilt)
// Returned:
//   the apparent visual magnitude V
//
// Notes:
//  1. V = 5 log10(r Delta) + V(1, alpha), the phase curves of A. Mallama
//     and J. L. Hilton, "Computing apparent planetary magnitudes for The
//     Astronomical Almanac", Astronomy and Computing 25 (2018) 10-24, eqs.
//     2 to 10: polynomials in the phase angle alpha (degrees); Saturn with
//     its rings for alpha <= 6.5° (the only angles seen from the Earth)
//     and a tilt of 27° or less; Uranus and Neptune without the terms of
//     their sub-observer latitude (under 0.08 mag) and their secular change.
//  2. Mars's corrections for its orbital and rotational longitude (under
//     0.1 mag) are left out.
double VisualMagnitude(Body planet, const PlanetLight& light, double ringTilt = 0);

}  // namespace pe
