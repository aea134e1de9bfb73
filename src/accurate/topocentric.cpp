// The topocentric reduction.
#include "accurate/topocentric.hpp"

#include <cmath>

#include <erfa.h>
#include <erfam.h>

namespace pe {

ObserverGeometry ObserverGeometryOf(double latitudeDegrees, double longitudeDegrees,
                                    double heightMetres)
{
    const double phi = latitudeDegrees * ERFA_DD2R;
    const double lambda = longitudeDegrees * ERFA_DD2R;
    double xyz[3] = {0, 0, 0};
    eraGd2gc(ERFA_WGS84, lambda, phi, heightMetres, xyz);
    ObserverGeometry g;
    g.sinLatitude = std::sin(phi);
    g.cosLatitude = std::cos(phi);
    g.longitude = lambda;
    g.distanceFromAxis = std::hypot(xyz[0], xyz[1]) / ERFA_DAU;
    g.heightAboveEquator = xyz[2] / ERFA_DAU;
    // The Earth's rotation rate in radians per day of UT1: 2 pi times the
    // rate of the Earth rotation angle (1.00273781191135448 turns a day).
    const double omega = 2.0 * ERFA_DPI * 1.00273781191135448;
    g.rotationSpeed = omega * g.distanceFromAxis / ERFA_DC;
    return g;
}

TopocentricPlace TopocentricPlaceOf(const Vector3& p, double siderealTime,
                                    const ObserverGeometry& site, bool withHourAngle)
{
    const double last = siderealTime + site.longitude;
    const double c = std::cos(last), s = std::sin(last);
    // Components along the local meridian's equatorial direction (x), the
    // west point (y) and the pole (z), the site taken away.
    double x = p[0] * c + p[1] * s - site.distanceFromAxis;
    double y = p[0] * s - p[1] * c;
    double z = p[2] - site.heightAboveEquator;
    TopocentricPlace t;
    t.distance = std::sqrt(x * x + y * y + z * z);
    // Aberration by the velocity beta (towards the east point, -y), to first
    // order: u' = u + beta - u (u . beta), the length kept.
    const double beta = site.rotationSpeed;
    const double ub = -y / t.distance * beta;
    x -= x * ub;
    y += -beta * t.distance - y * ub;
    z -= z * ub;
    if (withHourAngle) t.hourAngle = std::atan2(y, x);
    const double up = site.cosLatitude * x + site.sinLatitude * z;
    const double north = site.cosLatitude * z - site.sinLatitude * x;
    t.altitude = std::atan2(up, std::hypot(north, y));
    return t;
}

}  // namespace pe
