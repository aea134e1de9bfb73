#include <gtest/gtest.h>

#include <cmath>

#include "accurate/delta_t.hpp"

namespace pe {
namespace {

// Delta T against its sources: the spline's own values at the start of its
// pieces (HM Nautical Almanac Office, Table S15) and the observed monthly
// values (USNO and IERS) on the first day of a month.
TEST(DeltaT, PublishedValues)
{
    struct Case {
        double year, seconds, limit;
    };
    const Case cases[] = {
        {1000.0, 1650.393, 0.001},   {1500.0, 292.343, 0.001},   {1900.0, -1.977, 0.001},
        {1950.0, 28.932, 0.001},     {1975.0, 45.4761380, 1e-6}, {2000.0, 63.8285, 0.001},
        {2017.0, 68.5927, 0.001},    {2023.0 + 4 / 12.0, 69.1771384, 1e-6},
    };
    for (const Case& c : cases) EXPECT_NEAR(DeltaTSeconds(c.year), c.seconds, c.limit) << c.year;
}

// Where the sources meet, the value joins without a jump and (after the
// observations) the rate too: the start of the blend onto the first observed
// month, that month, the last observed month and the end of the cubic onto
// the long-term parabola; and after it the parabola's own rate.
TEST(DeltaT, SourcesJoin)
{
    const double first = 1973.0 + 1 / 12.0, last = 2023.0 + 4 / 12.0;
    struct Case {
        double year;
        bool rateToo;
    };
    const Case joins[] = {{-720.0, false}, {first - 10.0, false}, {first, false},
                          {last, false},   {last + 100.0, true}};
    const double e = 1e-6;
    for (const Case& c : joins) {
        EXPECT_NEAR(DeltaTSeconds(c.year + e), DeltaTSeconds(c.year - e), 1e-4) << c.year;
        if (!c.rateToo) continue;
        const double before = (DeltaTSeconds(c.year - e) - DeltaTSeconds(c.year - 1.0)) / (1.0 - e);
        const double after = (DeltaTSeconds(c.year + 1.0) - DeltaTSeconds(c.year + e)) / (1.0 - e);
        EXPECT_NEAR(before, after, 0.05) << c.year;
    }
    // The last year's observed rate carries on for a while after the table.
    const double observed = DeltaTSeconds(last) - DeltaTSeconds(last - 1.0);
    EXPECT_NEAR(DeltaTSeconds(last + 0.1) - DeltaTSeconds(last), 0.1 * observed, 0.01);
    // The parabola -320 + 32.5 u^2 rises 0.65 u seconds a year.
    const double rate3000 = DeltaTSeconds(3000.5) - DeltaTSeconds(2999.5);
    EXPECT_NEAR(rate3000, 0.65 * (3000.0 - 1825.0) / 100.0, 0.01);
}

TEST(DeltaT, DecimalYear)
{
    EXPECT_DOUBLE_EQ(DecimalYearOfJulianDay(2451544.5), 2000.0);
    EXPECT_NEAR(DecimalYearOfJulianDay(2451544.5 + 365.2425 / 2), 2000.5, 1e-12);
}

}  // namespace
}  // namespace pe
