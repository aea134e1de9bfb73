#include <gtest/gtest.h>

#include <cmath>

#include "accurate/topocentric.hpp"

namespace pe {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double SecondsOfTimePerRadian = 86400.0 / (2 * Pi);

// The diurnal aberration at the transit: a distant body on the meridian of
// date appears east of it by the site's rotation speed over c, so its hour
// angle is -0.021 s cos(latitude)/cos(declination): the transit comes that
// much later than the geometric one. (The Earth's equatorial speed, 465.1 m/s,
// over c is 0.32"; in time, over the sidereal rate.)
TEST(Topocentric, DiurnalAberrationAtTheTransit)
{
    struct Case {
        double latitude, declination, seconds;
    };
    const double equator = 465.10 / 299792458.0 * SecondsOfTimePerRadian / 1.0027379;
    const Case cases[] = {
        {0.0, 0.0, -equator},
        {60.0, 0.0, -equator * std::cos(60.0 * Pi / 180.0)},
        {45.0, 50.0, -equator * std::cos(45.0 * Pi / 180.0) / std::cos(50.0 * Pi / 180.0)},
        {-33.9, -60.0, -equator * std::cos(33.9 * Pi / 180.0) / std::cos(60.0 * Pi / 180.0)},
    };
    for (const Case& c : cases) {
        const ObserverGeometry site = ObserverGeometryOf(c.latitude, 0.0, 0.0);
        const double d = 1e6;  // AU: no parallax
        const double dec = c.declination * Pi / 180.0;
        const Vector3 onMeridian{d * std::cos(dec), 0.0, d * std::sin(dec)};
        const TopocentricPlace t = TopocentricPlaceOf(onMeridian, 0.0, site);
        // On the ellipsoid the distance from the axis exceeds the equatorial
        // radius times cos(latitude) by up to 0.7 %.
        EXPECT_NEAR(t.hourAngle * SecondsOfTimePerRadian, c.seconds, 0.008 * std::abs(c.seconds) + 1e-5)
            << c.latitude << " " << c.declination;
    }
}

}  // namespace
}  // namespace pe
