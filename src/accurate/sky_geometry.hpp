// What the year's phenomena read of the sky: the bodies' apparent geocentric
// places on the true ecliptic of date, by the run's place cache or directly,
// and the angles between them.
#pragma once

#include "accurate/apparent_place.hpp"
#include "accurate/place_cache.hpp"
#include "common/events.hpp"

namespace pe {

// A direction on the true ecliptic and equinox of date, with its distance.
struct EclipticPlace {
    double longitude = 0;  // radians in (-pi, pi]
    double latitude = 0;   // radians
    double distance = 0;   // AU
};

// EclipticPlaceOf
//
// Given:
//   trueOfDate   a vector on the true equator and equinox of date
//   obliquity    the true obliquity of the ecliptic, radians
// Returned:
//   its longitude, latitude and length
EclipticPlace EclipticPlaceOf(const Vector3& trueOfDate, double obliquity);

// AngleBetween
//
// Given:
//   a, b   two vectors, not zero
// Returned:
//   the angle between them, radians in [0, pi] (atan2 of the cross and dot
//   products: exact near 0 and pi, where acos is not)
double AngleBetween(const Vector3& a, const Vector3& b);

// How the places are read: Interpolated from the place cache's grid (for the
// scan of a span) or Direct (for a zero's last refinement).
enum class PlaceReading : int { Interpolated, Direct };

// ApparentVectorAt
//
// Given:
//   cache     the run's place cache
//   body      any Body
//   utDays    UT, days from JD 2451545.0
//   reading   Interpolated or Direct
// Returned:
//   the apparent geocentric vector on the true equator of date, AU (the
//   direction of the arriving light, the geometric distance)
Vector3 ApparentVectorAt(PlaceCache& cache, Body body, double utDays, PlaceReading reading);

// EclipticAt
//
// The same on the true ecliptic of date (TrueObliquity at the instant's TT).
EclipticPlace EclipticAt(PlaceCache& cache, Body body, double utDays, PlaceReading reading);

}  // namespace pe
