// The bending of light near the horizon and the dip of the sea horizon: the
// altitudes at which a body counts as rising and setting for the observer's
// air, height and chosen horizon.
#pragma once

#include "common/sky_options.hpp"

namespace pe {

// RefractionScale
//
// The factor of the refraction for the air.
//
// Given:
//   pressureHpa          the air's pressure, hPa
//   temperatureCelsius   its temperature, °C
// Returned:
//   (P / 1010) * (283.15 / (273.15 + T)): exactly 1 at 1010 hPa and 10 °C
//
// Notes:
//  1. The refraction is proportional to the air's density at the observer
//     (the ideal gas: pressure over absolute temperature); the standard air
//     of 1010 hPa and 10 °C is the one of the 34' convention.
//     Reference: J. Meeus, Astronomical Algorithms, 2nd ed., ch. 16.
double RefractionScale(double pressureHpa, double temperatureCelsius);

// RefractionAtApparent
//
// Given:
//   apparentDegrees   an apparent altitude, degrees
//   scale             from RefractionScale
// Returned:
//   the refraction there, degrees (apparent minus true altitude)
//
// Notes:
//  1. G. G. Bennett's formula, R = cot(h + 7.31/(h + 4.4)) arcminutes (h in
//     degrees), normalised so that R(0) is exactly the almanacs' 34': the
//     default circle and --horizon 0 agree. Bennett's formula is good to
//     0.07' above the horizon. Reference: Bennett, Journal of Navigation 35
//     (1982) 255; Meeus, Astronomical Algorithms, eq. 16.4.
//  2. Below the horizon (from a height) the ray's path is no longer near
//     the ground's, and the refraction of the horizon is taken.
double RefractionAtApparent(double apparentDegrees, double scale);

// DipOfSeaHorizon
//
// Given:
//   elevationMetres   the eye's height above the sea, metres, 0 or more
// Returned:
//   the dip of the sea horizon below the astronomical one, degrees
//
// Notes:
//  1. D = 1.76' * sqrt(h), h in metres: the formula of the Nautical
//     Almanac's dip table, the geometric dip arccos(R/(R+h)) reduced by the
//     terrestrial refraction. 0 at sea level.
double DipOfSeaHorizon(double elevationMetres);

// RiseSetDepression
//
// Given:
//   sky   the observer's options
// Returned:
//   the depression below the true horizon, radians, of the circle on which
//   the body's centre (the Sun's and the Moon's upper limb) rises and sets:
//   34' scaled for the air plus the dip of the site's height; with a chosen
//   horizon h, R(h) - h (the dip does not apply: the horizon is the
//   observer's own)
//
// Notes:
//  1. With the default options it is exactly the almanacs' 34' in radians.
double RiseSetDepression(const SkyOptions& sky);

}  // namespace pe
