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
        // negative March-based years are truncated, not floored: 1 January of the year 0 is
        // JD 1721057.5 (Julian calendar), the classic count a day later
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
    // 17h 8m 41.37s is 0.71436770833... of a day; stored in the 40 bits of
    // the 6-byte real it is 0x1.6dc19ab138p-1 (0.7143677083331568), which a
    // date at day 0 shows whole.
    EXPECT_EQ(JulianDayOfClock(0.0, 17, 8, 0, 0, 41.37L), 0x1.6dc19ab138p-1);
    // On 2000 January 1 the double nearest 2451544.5 + 0.71436770833.
    EXPECT_EQ(JulianDayOfInstant(17, 8, 0, 0, 1, 1, 2000, 41.37L), 2451545.214367708);
}

// Every date from the year 1 to 2500 against a count of days from 1 January
// of the year 1 (JD 1721423.5), month by month: Julian leap years to 1582
// October 4, then Gregorian ones from October 15.
TEST(JulianDayOfDate, EveryDateOfTwentyFiveCenturiesIsItsCountOfDays)
{
    constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    double counted = 1721423.5;
    for (int year = 1; year <= 2500; ++year) {
        const bool gregorian = year > 1582;
        const bool leap = year % 4 == 0 && (!gregorian || year % 100 != 0 || year % 400 == 0);
        for (int month = 1; month <= 12; ++month) {
            const int days = monthDays[month - 1] + (month == 2 && leap ? 1 : 0);
            for (int day = 1; day <= days; ++day) {
                if (year == 1582 && month == 10 && day > 4 && day < 15) continue;  // never read
                ASSERT_EQ(JulianDayOfDate(static_cast<Int16>(day), static_cast<Int16>(month), static_cast<Int16>(year)),
                          counted)
                    << day << "." << month << "." << year;
                counted += 1;
            }
        }
    }
    // Past the end: 2501 January 1, 182,987 days after the published 2451544.5 of 2000 January 1.
    EXPECT_EQ(counted, 2451544.5 + 182987);
}

}  // namespace
}  // namespace pe
