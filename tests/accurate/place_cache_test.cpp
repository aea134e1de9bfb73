#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace pe
