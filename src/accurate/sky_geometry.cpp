// The bodies' apparent places on the ecliptic of date.
#include "accurate/sky_geometry.hpp"

#include <cmath>

#include "accurate/moon_phases.hpp"

namespace pe {

// The vector is turned about the x axis, which points to the equinox and belongs to both frames,
// so x passes through unchanged. The equator's pole (0, 0, 1) becomes y = sin(obliquity), z =
// cos(obliquity): longitude 90° and latitude 90° less the obliquity.
EclipticPlace EclipticPlaceOf(const Vector3& v, double obliquity)
{
    const double c = std::cos(obliquity), s = std::sin(obliquity);
    const double y = v[1] * c + v[2] * s;
    const double z = -v[1] * s + v[2] * c;
    EclipticPlace e;
    e.longitude = std::atan2(y, v[0]);
    e.latitude = std::atan2(z, std::hypot(v[0], y));
    e.distance = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return e;
}

double AngleBetween(const Vector3& a, const Vector3& b)
{
    const double cx = a[1] * b[2] - a[2] * b[1];
    const double cy = a[2] * b[0] - a[0] * b[2];
    const double cz = a[0] * b[1] - a[1] * b[0];
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    // Both arguments carry the factor |a||b|, which cancels in the quotient, so the vectors need
    // not be unit ones.
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot);
}

Vector3 ApparentVectorAt(PlaceCache& cache, Body body, double utDays, PlaceReading reading)
{
    switch (reading) {
    case PlaceReading::Interpolated: return cache.PlaceAt(body, utDays).trueOfDate;
    case PlaceReading::Direct: return cache.DirectPlaceAt(body, utDays).trueOfDate;
    }
    return {};
}

EclipticPlace EclipticAt(PlaceCache& cache, Body body, double utDays, PlaceReading reading)
{
    // The obliquity takes TT, hence Delta T is added here, while the cache is read with UT.
    const double obliquity = TrueObliquity(utDays + cache.DeltaTDays(utDays));
    return EclipticPlaceOf(ApparentVectorAt(cache, body, utDays, reading), obliquity);
}

}  // namespace pe
