#include <gtest/gtest.h>

#include "calendar/calendar.hpp"

namespace pe {
namespace {

struct DateCase {
    Int16 day, month, year;
    JulianDay expected;
};

TEST(JulianDayOfDate, KnownDatesCalendarSwitchDayZeroAndNegativeYears)
{
    const DateCase cases[] = {
        {1, 1, 2000, 2451544.5},  {31, 12, 1999, 2451543.5}, {28, 2, 1900, 2415078.5},
        {1, 3, 1900, 2415079.5},  {17, 11, 1858, 2400000.5}, {29, 2, 1600, 2305506.5},
        // the switch: October 5 is the last Julian reading, October 6 the first Gregorian one
        {4, 10, 1582, 2299159.5}, {5, 10, 1582, 2299160.5},  {6, 10, 1582, 2299151.5},
        {14, 10, 1582, 2299159.5}, {15, 10, 1582, 2299160.5},
        // day 0 is the last day of the month before; month 13 is January of the next year
        {0, 3, 2000, 2451603.5},  {29, 2, 2000, 2451603.5},  {0, 1, 2000, 2451543.5},
        {1, 13, 1999, 2451544.5},
        // negative March-based years are truncated, not floored
        {1, 1, 0, 1721058.5},     {1, 1, 1, 1721423.5},      {1, 3, 1, 1721482.5},
        {1, 1, -4712, 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JulianDayOfDate(c.day, c.month, c.year), c.expected)
            << c.day << "." << c.month << "." << c.year;
    }
}

TEST(JulianDayOfDate, JanuaryOfTheFirstYearDoesNotWrapTheYear)
{
    // January -32768 counts as month 13 of year -32769, which a 16-bit year cannot hold.
    EXPECT_EQ(JulianDayOfDate(1, 2, -32768) - JulianDayOfDate(1, 1, -32768), 31.0);
    EXPECT_LT(JulianDayOfDate(1, 1, -32768), JulianDayOfDate(1, 3, -32768));
}

struct InstantCase {
    Int16 hours, minutes, zone, shift;
    long double seconds;
    JulianDay expected;
};

TEST(JulianDayOfInstant, ClockTimeOffsetsAndDayOverflow)
{
    const InstantCase cases[] = {
        {12, 0, 0, 0, 0.0L, 2451545.0},
        {14, 0, 2, 0, 0.0L, 2451545.0},
        {14, 0, 1, 1, 0.0L, 2451545.0},
        {24, 0, 0, 0, 0.0L, 2451545.5},
        {0, 0, 3, 0, 0.0L, 2451544.375},  // a clock ahead of UT moves the instant back
        {6, 0, 0, 0, 0.0L, 2451544.75},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JulianDayOfInstant(c.hours, c.minutes, c.zone, c.shift, 1, 1, 2000, c.seconds), c.expected)
            << c.hours << "h zone " << c.zone;
    }
}

TEST(JulianDayOfInstant, DayFractionIsStoredAsReal48AndTheSumRoundedOnce)
{
    // 17h 8m 41.37s: F is the Real48 of the fraction, the result the double nearest J0 + F.
    const Real48 seconds = 41.37L;
    const Real48 F = (((17 + 8 / 60.0L) + seconds / 3600.0L) - 0 - 0) / 24.0L;
    const double expected = static_cast<double>(2451544.5L + static_cast<long double>(F));
    EXPECT_EQ(JulianDayOfInstant(17, 8, 0, 0, 1, 1, 2000, seconds), expected);
    // and it is not the double of the unrounded fraction
    const double unrounded =
        static_cast<double>(2451544.5L + ((17 + 8 / 60.0L) + seconds / 3600.0L) / 24.0L);
    EXPECT_NEAR(expected, unrounded, 1e-9);
}

}  // namespace
}  // namespace pe
