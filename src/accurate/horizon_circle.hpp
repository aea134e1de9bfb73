// The horizon circles of the almanac offices: where a body counts as rising
// or setting, and where twilight begins and ends.
#pragma once

#include <erfam.h>

#include "common/event_names.hpp"
#include "common/events.hpp"

namespace pe {

// The depression of the horizon for refraction at the horizon: 34'.
inline constexpr double RefractionDepressionRadians = 34.0 / 60.0 * ERFA_DD2R;

// Astronomical twilight: the Sun's centre 18 degrees below the horizon;
// nautical 12 degrees, civil 6 (the circles' depths of the phenomena's rows).
inline constexpr double TwilightDepressionRadians = TwilightDegrees(Circle::Astronomical) * ERFA_DD2R;
inline constexpr double NauticalDepressionRadians = TwilightDegrees(Circle::Nautical) * ERFA_DD2R;
inline constexpr double CivilDepressionRadians = TwilightDegrees(Circle::Civil) * ERFA_DD2R;

// The semi-diameter of the Sun at 1 AU, 15' 59.63" (the almanacs' value).
inline constexpr double SunSemiDiameterAtUnitRadians = 959.63 * ERFA_DAS2R;

// The Moon's radius in units of the Earth's equatorial radius, k = 0.2725
// (the almanacs' ratio of semi-diameter to horizontal parallax), in AU.
inline constexpr double EarthEquatorialRadiusAu = 6378137.0 / 149597870700.0;
inline constexpr double MoonRadiusAu = 0.2725 * EarthEquatorialRadiusAu;

// The circle of one body's phenomenon.
struct HorizonCircle {
    double depression = 0;     // radians below the true horizon
    bool upperLimb = false;    // the body's upper limb on the circle (else its centre)
};

// HorizonCircleOf
//
// Given:
//   body, event        the twilights for the Sun only
//   riseSetDepression  radians: the almanacs' 34', or RiseSetDepression of
//                      the observer's options
// Returned:
//   planets: the centre at riseSetDepression; the Sun and the Moon: the
//   upper limb there; the twilights: the Sun's centre at 18°, 12° or 6°
//   (geometric: the conventions take no refraction and no dip). Other
//   phenomena return the planets' circle (only used to tell Up from Down).
HorizonCircle HorizonCircleOf(Body body, Phenomenon event,
                              double riseSetDepression = RefractionDepressionRadians);

// TargetAltitude
//
// The altitude of the body's centre when the phenomenon's circle is met.
//
// Given:
//   circle     from HorizonCircleOf
//   body       the body (its radius for the upper limb)
//   distance   topocentric distance, AU
// Returned:
//   altitude of the centre, radians (negative)
//
// Notes:
//  1. The semi-diameter is asin(R / distance): R = sin(959.63") AU for the
//     Sun, MoonRadiusAu for the Moon; the Moon's is the topocentric one, which
//     at the horizon equals the geocentric one within 0.01".
double TargetAltitude(const HorizonCircle& circle, Body body, double distance);

}  // namespace pe
