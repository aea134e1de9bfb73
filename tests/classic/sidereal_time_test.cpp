#include <gtest/gtest.h>

#include <cmath>

#include "classic/timing.hpp"

namespace pe {
namespace {

// Half a unit in the sixth decimal, the precision of the reference values.
constexpr double SixDecimals = 5e-7;

TEST(JulianDayAtMidnight, MapsEveryInstantOfADayToItsZeroHour)
{
    struct Case {
        JulianDay jd;
        JulianDay expected;
    };
    const Case cases[] = {
        {2451544.5, 2451544.5},   // 0h maps to itself
        {2451545.0, 2451544.5},   // 12h: no fraction, half a day back
        {2451545.49, 2451544.5},
        {2451545.5, 2451545.5},
        {2451545.7, 2451545.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JulianDayAtMidnight(c.jd), c.expected) << std::fixed << c.jd;
    }
}

TEST(SiderealTime, ReferenceValues)
{
    struct Case {
        JulianDay jd;
        long double offsetHours;
        double expected;
    };
    const Case cases[] = {
        {2451544.5, 0.0L, 6.664281},         // 2000 January 1, 0h
        {2451545.0, 0.0L, 18.697136},        // 12h: the mean time is still taken at 0h
        {2451545.25, 0.0L, 0.713563},        // 18h: passes 24
        {2451544.5, 1.7397541L, 8.404035},   // local sidereal time at Bucharest
        {2449353.5, 0.0L, 6.694565},         // 1994 January 1, 0h: negative mean time
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(SiderealTime(c.jd, Real48(c.offsetHours)).value(), c.expected, SixDecimals)
            << std::fixed << c.jd << " + " << static_cast<double>(c.offsetHours) << " h";
    }
}

// Greenwich mean sidereal time at 0h UT, seconds, by the IAU 1982 expression.
long double MeanSiderealSeconds(long double centuries)
{
    const long double t = centuries;
    return 24110.54841L + 8640184.812866L * t + 0.093104L * t * t - 6.2e-6L * t * t * t;
}

TEST(SiderealTime, AddsTheNutationInRightAscension)
{
    // 2000 January 1, 0h: T = -0.0000136893, 18262 days after 1950 January 1,
    // and the nutation in right ascension is -0.0035786 degrees.
    const long double centuries = (2451544.5L - 2451545.0L) / 36525.0L;
    const long double mean = MeanSiderealSeconds(centuries) / 3600;
    const long double nutationHours = -0.0035786L / 15;
    EXPECT_NEAR(static_cast<double>(SiderealTime(2451544.5, Real48()) - mean),
                static_cast<double>(nutationHours), 0.5e-7 / 15 + 1e-10);
}

TEST(SiderealTime, BringsANegativeMeanTimeBefore2000IntoTheDay)
{
    // 1994 January 1, 0h, T = -0.06: the mean time is -494300.54 s, six days
    // of 24 hours below 0; what is left beyond the six days is the nutation.
    constexpr long double largestNutationHours = (0.004392L + 0.000053L + 0.000325L + 0.00005L) / 15;
    const long double sixDaysUp = -494300.54L / 3600 + 6 * 24;
    EXPECT_NEAR(static_cast<double>(SiderealTime(2449353.5, Real48()) - sixDaysUp), 0.0,
                static_cast<double>(largestNutationHours + 0.005L / 3600));
}

TEST(SiderealTime, StaysWithinTheDayForAnyDateAndOffset)
{
    const JulianDay instants[] = {2268923.5, 2378496.83, 2415020.0, 2451544.5, 2488069.25, 2524593.99};
    const long double offsets[] = {-23.9L, -1.7397541L, 0.0L, 1.7397541L, 23.9L, 1000.25L, -1.0e7L};
    for (JulianDay jd : instants) {
        for (long double offset : offsets) {
            const double s = SiderealTime(jd, Real48(offset)).value();
            EXPECT_GE(s, 0.0) << std::fixed << jd << " + " << static_cast<double>(offset);
            EXPECT_LE(s, 24.0) << std::fixed << jd << " + " << static_cast<double>(offset);
        }
    }
}

}  // namespace
}  // namespace pe
