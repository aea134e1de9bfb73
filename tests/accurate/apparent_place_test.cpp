#include <gtest/gtest.h>

#include <cmath>

#include <erfa.h>

#include "accurate/apparent_place.hpp"
#include "accurate/delta_t.hpp"

namespace pe {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double ArcsecondsPerDegree = 3600.0;

struct RaDec {
    double ra, dec;  // degrees
};

RaDec ApparentOfDate(Body body, double jdTT)
{
    const EarthState earth = EarthAt(jdTT, 0.0);
    const StateVector s = ApparentGeocentric(body, jdTT, 0.0, earth);
    const EquatorOfDate eq = EquatorOfDateAt(jdTT, 0.0);
    double p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = eq.rnpb[i][0] * s.p[0] + eq.rnpb[i][1] * s.p[1] + eq.rnpb[i][2] * s.p[2];
    double ra = std::atan2(p[1], p[0]) * 180.0 / Pi;
    if (ra < 0) ra += 360.0;
    return {ra, std::atan2(p[2], std::hypot(p[0], p[1])) * 180.0 / Pi};
}

// Apparent places, true equator and equinox of date, against the worked
// examples of Meeus, Astronomical Algorithms (2nd ed., 1998): the Sun from
// the full VSOP87 (example 25.b), the Moon (47.a), Venus (33.a). The limits
// are the routines' stated accuracies.
TEST(ApparentPlace, MeeusExamples)
{
    struct Case {
        const char* what;
        Body body;
        double jdTT, ra, dec, limitArcsec;
    };
    const Case cases[] = {
        {"Sun 1992 Oct 13.0 TD", Body::Sun, 2448908.5, 198.378178, -7.783871, 0.5},
        {"Moon 1992 Apr 12.0 TD", Body::Moon, 2448724.5, 134.688470, 13.768368, 2.0},
        {"Venus 1992 Dec 20.0 TD", Body::Venus, 2448976.5,
         (21 + 4 / 60.0 + 41.454 / 3600.0) * 15.0, -(18 + 53 / 60.0 + 16.84 / 3600.0), 5.0},
    };
    for (const Case& c : cases) {
        const RaDec got = ApparentOfDate(c.body, c.jdTT);
        const double dra = (got.ra - c.ra) * std::cos(c.dec * Pi / 180.0) * ArcsecondsPerDegree;
        EXPECT_LT(std::abs(dra), c.limitArcsec) << c.what;
        EXPECT_LT(std::abs(got.dec - c.dec) * ArcsecondsPerDegree, c.limitArcsec) << c.what;
    }
}

// Apparent sidereal time from the Earth rotation angle and the equation of
// the origins: Meeus's example 12.a, 1987 April 10, 0h UT: 13h 10m 46.1351s
// (IAU 1982 with the 1980 nutation; the IAU 2006/2000A value differs by
// about a millisecond).
TEST(ApparentPlace, SiderealTime)
{
    const double ut = 2446895.5;
    const double tt = ut + DeltaTSeconds(DecimalYearOfJulianDay(ut)) / 86400.0;
    const EquatorOfDate eq = EquatorOfDateAt(tt, 0.0);
    double gast = eraAnp(eraEra00(ut, 0.0) - eq.equationOfOrigins) * 12.0 / Pi;
    const double expected = 13 + 10 / 60.0 + 46.1351 / 3600.0;
    EXPECT_NEAR(gast * 3600.0, expected * 3600.0, 0.01);
}

}  // namespace
}  // namespace pe
