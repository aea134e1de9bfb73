// What the eclipses and transits share: a zero in an interval, a function's
// least value near an instant, the site's place on the true equator of date
// and a contact's altitude.
#pragma once

#include <optional>

#include "accurate/crossings.hpp"
#include "accurate/eclipses.hpp"

namespace pe {

// The Moon's radius, Earth equatorial radii: the IAU's k for the outer
// contacts, the smaller mean of its valleys for the central phase.
inline constexpr double MoonRadiusOuter = 0.2725076;
inline constexpr double MoonRadiusInner = 0.272281;

// ZeroBetween
//
// Given:
//   f      continuous on [a, b]
//   a, b   a < b
// Returned:
//   the zero of f in (a, b] when f(a) and f(b) differ in sign; nothing else
std::optional<double> ZeroBetween(const TimeFunction& f, double a, double b);

// LeastNear
//
// Given:
//   f          smooth, with one minimum within halfWidth of t
//   t          days
//   halfWidth  days
// Returned:
//   the instant of the least value of f in [t - halfWidth, t + halfWidth]:
//   a zero of its rate (central differences of 1e-3 day) on a grid of a
//   twentieth of the interval, the least of them; or an end
double LeastNear(const TimeFunction& f, double t, double halfWidth);

// SiteVectorOf
//
// Given:
//   site           the observer
//   siderealTime   Greenwich apparent sidereal time, radians
// Returned:
//   the site's geocentric position on the true equator of date, AU
Vector3 SiteVectorOf(const ObserverGeometry& site, double siderealTime);

// ContactOf
//
// Given:
//   cache, site   the run's cache and the observer
//   body          the Sun or the Moon (the body whose altitude counts)
//   utDays        the contact's instant
//   semiDiameter  the body's, radians
// Returned:
//   the contact: it occurs, its altitude, visible when the upper limb is
//   above the horizon circle 34' down
Contact ContactOf(PlaceCache& cache, const ObserverGeometry& site, Body body, double utDays,
                  double semiDiameter);

// Difference and length of vectors.
inline Vector3 Minus(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double LengthOf(const Vector3& a);

}  // namespace pe
