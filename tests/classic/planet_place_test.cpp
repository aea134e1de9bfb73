#include "classic/ephemeris.hpp"

#include <gtest/gtest.h>

namespace pe {
namespace {

struct Place {
    long double rightAscension, declination;
};

struct Orbit {
    long double a, e, omega, node, inclination, meanAnomaly;
};

Place PlaceOf(const Orbit& o, JulianDay jd, long double X, long double Y, long double Z)
{
    Real48 ra, dec;
    PlanetPlace(o.a, o.e, o.omega, o.node, o.inclination, jd, X, Y, Z, ra, dec, o.meanAnomaly);
    return {ra, dec};
}

// With a = 0 the heliocentric vector vanishes and the geocentric one is (X, Y, Z).
Place PlaceOfDirection(long double gx, long double gy, long double gz)
{
    return PlaceOf({0.0L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L}, 2451545.0, gx, gy, gz);
}

TEST(PlanetPlace, QuadrantsAxesAndPoles)
{
    struct Case {
        long double gx, gy, gz;
        Place expected;
    };
    const Case cases[] = {
        {1, 1, 0, {3, 0}},
        {-1, 1, 0, {9, 0}},
        {-1, -1, 0, {15, 0}},
        {1, -1, 0, {21, 0}},
        {2, 0, 0, {0, 0}},     // positive x axis
        {-2, 0, 0, {12, 0}},   // negative x axis: the arc tangent alone would say 0h
        {0, 3, 0, {6, 0}},     // the limits where gy/gx has no value
        {0, -3, 0, {18, 0}},
        {1, 1, 2, {3, 54.735610317245346L}},     // gz decides the sign of the declination
        {-1, -1, -2, {15, -54.735610317245346L}},
        {0, 0, 0.5, {0, 90}},  // the poles, where neither quotient has a value
        {0, 0, -0.5, {0, -90}},
        {0, 0, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        const Place got = PlaceOfDirection(c.gx, c.gy, c.gz);
        EXPECT_NEAR(got.rightAscension, c.expected.rightAscension, 1e-10L)
            << c.gx << " " << c.gy << " " << c.gz;
        EXPECT_NEAR(got.declination, c.expected.declination, 1e-9L)
            << c.gx << " " << c.gy << " " << c.gz;
    }
}

TEST(PlanetPlace, CircularOrbitInTheEclipticSeenFromTheSun)
{
    // e = 0, i = 0: the planet is at longitude node + omega + M on the ecliptic,
    // tilted by the obliquity of J2000.0 (23.439281 degrees without nutation).
    struct Case {
        Orbit orbit;
        Place expected;  // from the rotation done to forty digits
    };
    const Case cases[] = {
        {{1.5L, 0, 20, 30, 0, 10}, {3.8545828538405L, 20.150360323107L}},
        {{1.5L, 0, -20, 100, 0, 45}, {8.4900192340857L, 19.016464066425L}},
        {{1.5L, 0, 15, 200, 0, -5}, {13.860703439957L, -11.471968893283L}},
        {{1.5L, 0, -400, 300, 0, 390}, {19.442566754463L, -21.949430180061L}},
    };
    for (const auto& c : cases) {
        const Place got = PlaceOf(c.orbit, 2451545.0, 0, 0, 0);
        EXPECT_NEAR(got.rightAscension, c.expected.rightAscension, 1e-10L) << c.orbit.node;
        EXPECT_NEAR(got.declination, c.expected.declination, 1e-9L) << c.orbit.node;
    }
}

TEST(PlanetPlace, MeanAnomalyIsNotReduced)
{
    const Real48 X = 0.17696L, Y = -0.88746L, Z = -0.38473L;
    const Place ten = PlaceOf({1.5236793L, 0.0934L, 286.5L, 49.56L, 1.85L, 10}, 2451545.0, X, Y, Z);
    const Place turnLater =
        PlaceOf({1.5236793L, 0.0934L, 286.5L, 49.56L, 1.85L, 370}, 2451545.0, X, Y, Z);
    EXPECT_NEAR(turnLater.rightAscension, ten.rightAscension, 1e-10L);
    EXPECT_NEAR(turnLater.declination, ten.declination, 1e-9L);
}

TEST(PlanetPlace, PlanetsFromTheirElementsAndTheSun)
{
    // The whole place, against the same method evaluated to forty digits.
    struct Case {
        JulianDay jd;
        PlanetIndex planet;
        Place expected;
    };
    const Case cases[] = {
        {2451545.0, 1, {18.1389387864L, -24.4202482238L}},
        {2451545.0, 2, {15.9931618329L, -18.4505953859L}},
        {2451545.0, 3, {22.0342444188L, -13.1837223820L}},
        {2451545.0, 4, {1.59697897652L, 8.63116011532L}},
        {2451545.0, 5, {2.57164924764L, 12.5485478852L}},
        {2451545.0, 6, {21.2184715381L, -16.7902368703L}},
        {2451545.0, 7, {20.3244120946L, -19.3229958541L}},
        {2460000.5, 2, {0.373855010265L, 1.50826085018L}},
        {2460000.5, 3, {5.0812511431L, 25.2958398602L}},
        {2460000.5, 7, {23.6529617541L, -3.51045341701L}},
        {2086295.0, 1, {17.3414763846L, -24.004968275L}},  // M of -1.49 million degrees
        {2086295.0, 3, {8.27297393445L, 23.8057952005L}},
        {2086295.0, 5, {3.09927842514L, 15.3015272736L}},
    };
    for (const auto& c : cases) {
        Real48 X, Y, Z;
        SunPosition(c.jd, X, Y, Z);
        ElementArrays el;
        PlanetElements(c.jd, el.NodeLongitude, el.Inclination, el.Eccentricity, el.SemiMajorAxis,
                       el.PerihelionArgument, el.MeanAnomaly, c.planet);
        const PlanetIndex p = c.planet;
        Real48 ra, dec;
        PlanetPlace(el.SemiMajorAxis[p], el.Eccentricity[p], el.PerihelionArgument[p],
                    el.NodeLongitude[p], el.Inclination[p], c.jd, X, Y, Z, ra, dec,
                    el.MeanAnomaly[p]);
        // Far from 2000 the stored T and M carry about 1e-6 degrees.
        const long double tolerance = c.jd == 2086295.0 ? 1e-6L : 1e-8L;
        EXPECT_NEAR(ra, c.expected.rightAscension, tolerance) << c.jd << " planet " << p;
        EXPECT_NEAR(dec, c.expected.declination, 10 * tolerance) << c.jd << " planet " << p;
    }
}

}  // namespace
}  // namespace pe
