#include <gtest/gtest.h>

#include <cmath>

#include <erfa.h>

#include "accurate/moon_series.hpp"

namespace pe {
namespace {

constexpr double DegreesPerRadian = 57.29577951308232;

// The Moon's geometric geocentric longitude and latitude on the J2000
// ecliptic (IAU 2006) against a reference computed from the JPL ephemeris
// DE431, from 1000 to 3000: within the series' truncation (0.15") near 2000
// and half an arcsecond at the ends of the range. A wrong frame (the
// ecliptic of date taken for J2000's) is tens of arcseconds a century.
TEST(MoonSeries, AgainstDe431)
{
    struct Case {
        double jd, longitude, latitude, limitArcsec;  // degrees
    };
    const Case cases[] = {
        {2451545.0, 223.3189268, 5.1708693, 0.15}, {2460000.5, 38.3166165, 0.2456026, 0.15},
        {2415020.5, 273.8085412, 1.0953889, 0.2},  {2086307.5, 204.9135774, 1.2955285, 0.6},
        {2816787.5, 299.7845637, 5.1862614, 0.6},
    };
    double toEcliptic[3][3];
    eraEcm06(2451545.0, 0.0, toEcliptic);
    for (const Case& c : cases) {
        StateVector m = MoonGeocentric(c.jd, 0.0);
        double e[3];
        eraRxp(toEcliptic, m.p.data(), e);
        double lon = std::atan2(e[1], e[0]) * DegreesPerRadian;
        if (lon < 0) lon += 360.0;
        const double lat = std::atan2(e[2], std::hypot(e[0], e[1])) * DegreesPerRadian;
        const double cosLat = std::cos(c.latitude / DegreesPerRadian);
        EXPECT_NEAR((lon - c.longitude) * cosLat * 3600.0, 0.0, c.limitArcsec) << c.jd;
        EXPECT_NEAR((lat - c.latitude) * 3600.0, 0.0, c.limitArcsec) << c.jd;
    }
}

// The velocity is the derivative of the position (the five-point difference
// over an hundredth of a day each side), and the blocks give the single
// calls' values.
TEST(MoonSeries, RatesAndBlocks)
{
    for (double t : {-300000.0, -1000.0, 0.3, 8000.0, 350000.0}) {
        const double h = 0.01;
        const StateVector s = MoonGeocentric(2451545.0, t);
        StateVector f[4];
        const double at[4] = {-2 * h, -h, h, 2 * h};
        for (int i = 0; i < 4; ++i) f[i] = MoonGeocentric(2451545.0, t + at[i]);
        for (int k = 0; k < 3; ++k) {
            const double slope = (8 * (f[2].p[k] - f[1].p[k]) - (f[3].p[k] - f[0].p[k])) / (12 * h);
            EXPECT_NEAR(s.v[k], slope, 1e-10) << t << " " << k;
        }
        StateVector block[MoonBlockMax];
        MoonGeocentricBlock(2451545.0, t, 0.5, MoonBlockMax, block);
        for (int i = 0; i < MoonBlockMax; i += 21) {
            const StateVector one = MoonGeocentric(2451545.0, t + 0.5 * i);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(block[i].p[k], one.p[k], 1e-12) << t << " " << i;
        }
    }
}

}  // namespace
}  // namespace pe
