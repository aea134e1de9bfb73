#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <erfa.h>

#include "accurate/place_cache.hpp"

namespace pe {
namespace {

constexpr double ArcsecondsPerRadian = 206264.80624709636;

double AngleBetween(const Vector3& a, const Vector3& b)
{
    const Vector3 c{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::atan2(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), dot);
}

// The interpolated places stay within 0.2" of the places computed directly
// (0.013 s of the Earth's rotation), at instants spread over grid
// steps, eras and (for Mercury) through an inferior conjunction.
TEST(PlaceCache, InterpolationMatchesDirectEvaluation)
{
    struct Case {
        Body body;
        double limitArcsec;
    };
    const Case cases[] = {
        {Body::Sun, 0.1},  {Body::Moon, 0.2},    {Body::Mercury, 0.2}, {Body::Venus, 0.2},
        {Body::Mars, 0.2}, {Body::Jupiter, 0.2}, {Body::Neptune, 0.2},
    };
    // 1000, 1900, 2000 (Mercury's inferior conjunction of 2000 January 15
    // near day 14) and 3000.
    const double starts[] = {-365242.5, -36524.0, 10.0, 365242.0};
    for (const Case& c : cases) {
        PlaceCache cache;
        double worst = 0, worstTime = 0, worstSidereal = 0;
        for (double start : starts) {
            for (int i = 0; i < 200; ++i) {
                const double t = start + i * 0.0737;  // incommensurate with every grid step
                const PlaceOfDate a = cache.PlaceAt(c.body, t);
                const PlaceOfDate b = cache.DirectPlaceAt(c.body, t);
                const double e = AngleBetween(a.trueOfDate, b.trueOfDate) * ArcsecondsPerRadian;
                if (e > worst) {
                    worst = e;
                    worstTime = t;
                }
                worstSidereal = std::max(worstSidereal, std::abs(a.siderealTime - b.siderealTime) *
                                                            ArcsecondsPerRadian);
            }
        }
        EXPECT_LT(worst, c.limitArcsec) << "body " << static_cast<int>(c.body) << " at " << worstTime;
        EXPECT_LT(worstSidereal, 0.1) << "body " << static_cast<int>(c.body);
    }
}

// The abridged nutation of the grid stays within its stated distance of the
// full model over the method's years; the own rotation angle within a few
// microarcseconds of the IAU routine's.
TEST(PlaceCache, AbridgedNutationAndRotationAngleMatchTheFullRoutines)
{
    struct Case {
        double ttDays;        // from J2000
        double limitMas;      // the matrices' largest element difference and the EO's, mas
    };
    const Case cases[] = {
        {-365242.5, 70}, {-182621.0, 40}, {-36524.0, 5}, {0.0, 2}, {9131.3, 2}, {182621.0, 40}, {365242.0, 70},
    };
    constexpr double MasPerRadian = ArcsecondsPerRadian * 1000;
    for (const Case& c : cases) {
        const EquatorOfDate a = EquatorOfDateAbridged(2451545.0, c.ttDays);
        const EquatorOfDate b = EquatorOfDateAt(2451545.0, c.ttDays);
        double worst = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) worst = std::max(worst, std::abs(a.rnpb[i][j] - b.rnpb[i][j]));
        EXPECT_LT(worst * MasPerRadian, c.limitMas) << c.ttDays;
        EXPECT_LT(std::abs(a.equationOfOrigins - b.equationOfOrigins) * MasPerRadian, c.limitMas) << c.ttDays;
    }
    // Instants near whole turns and far from 2000, both signs.
    const double instants[] = {-365242.5, -1.0e5 + 0.2209427267, -0.5, 0.0, 0.2209427267, 1.0e5, 365242.99};
    for (double t : instants) {
        double d = std::remainder(EarthRotationAngle(t) - eraEra00(2451545.0, t), 2 * M_PI);
        EXPECT_LT(std::abs(d) * MasPerRadian, 0.01) << t;
        EXPECT_GE(EarthRotationAngle(t), 0.0);
        EXPECT_LT(EarthRotationAngle(t), 2 * M_PI);
    }
}

// Memory is a window of nodes: after a walk through a thousand years, the
// places at the start are asked again and are the fresh cache's, bit for bit.
TEST(PlaceCache, PlacesDoNotDependOnWhatWasAskedBefore)
{
    const double start = -180000.25;
    PlaceCache fresh, walked;
    const Body bodies[] = {Body::Sun, Body::Moon, Body::Mars};
    std::vector<PlaceOfDate> first;
    for (Body b : bodies)
        for (int i = 0; i < 40; ++i) first.push_back(fresh.PlaceAt(b, start + i * 0.137));
    for (double t = start; t < start + 365250; t += 97.3)
        for (Body b : bodies) walked.PlaceAt(b, t);
    std::size_t n = 0;
    for (Body b : bodies)
        for (int i = 0; i < 40; ++i, ++n) {
            const PlaceOfDate p = walked.PlaceAt(b, start + i * 0.137);
            EXPECT_EQ(p.trueOfDate, first[n].trueOfDate);
            EXPECT_EQ(p.siderealTime, first[n].siderealTime);
        }
}

}  // namespace
}  // namespace pe
