#include <gtest/gtest.h>

#include "accurate/delta_t.hpp"

namespace pe {
namespace {

// Delta T against the values the source tabulates from observation (for
// 1000 to 1600 from eclipses, with their stated uncertainty) and the
// measured value of 2000.
TEST(DeltaT, PublishedValues)
{
    struct Case {
        double year, seconds, limit;
    };
    const Case cases[] = {
        {1000, 1570, 55}, {1600, 120, 20}, {1700, 9, 5},    {1800, 14, 1},
        {1900, -2.7, 0.2}, {1950, 29.1, 0.2}, {2000, 63.8, 0.1}, {2005, 64.7, 0.2},
    };
    for (const Case& c : cases) EXPECT_NEAR(DeltaTSeconds(c.year), c.seconds, c.limit) << c.year;
}

// The pieces join: a mistyped coefficient shows as a jump where two
// polynomials meet (the source's own jump at 2050 is under a second).
TEST(DeltaT, PiecesJoin)
{
    const double joins[] = {-500, 500, 1600, 1700, 1800, 1860, 1900, 1920,
                            1941, 1961, 1986, 2005, 2050, 2150};
    for (double y : joins) {
        const double step = DeltaTSeconds(y) - DeltaTSeconds(y - 1e-9);
        EXPECT_LT(std::abs(step), y < 1700 ? 5.0 : 1.0) << y;
    }
}

TEST(DeltaT, DecimalYear)
{
    EXPECT_DOUBLE_EQ(DecimalYearOfJulianDay(2451544.5), 2000.0);
    EXPECT_NEAR(DecimalYearOfJulianDay(2451544.5 + 365.2425 / 2), 2000.5, 1e-12);
}

}  // namespace
}  // namespace pe
