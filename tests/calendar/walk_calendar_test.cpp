#include <gtest/gtest.h>

#include "calendar/calendar.hpp"

namespace pe {
namespace {

struct MonthCase {
    Int16 month, year;
    int days;
};

TEST(DaysInMonth, FollowsTheJulianDays)
{
    const MonthCase cases[] = {
        {2, 1995, 28}, {2, 1996, 29}, {2, 2000, 29}, {2, 1900, 28}, {2, 2100, 28},
        {2, 1500, 29},  // Julian leap year
        {2, 1700, 28}, {4, 2023, 30}, {12, 2023, 31}, {1, 2024, 31},
        {10, 1582, 31},  // its last day is the 31st, though it has 21 days
        {12, 32767, 31},
    };
    for (const auto& c : cases) EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(IsCalendarDate, RejectsDaysTheMonthDoesNotHave)
{
    const struct {
        CivilDate date;
        bool valid;
    } cases[] = {
        {{31, 4, 2023}, false}, {{30, 4, 2023}, true},   {{30, 2, 2000}, false}, {{29, 2, 2000}, true},
        {{29, 2, 1900}, false}, {{0, 5, 2000}, false},   {{1, 13, 2000}, false}, {{1, 0, 2000}, false},
        {{4, 10, 1582}, true},  {{5, 10, 1582}, false},  {{14, 10, 1582}, false}, {{15, 10, 1582}, true},
        {{31, 12, 32767}, true}, {{1, 1, -32768}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCalendarDate(c.date), c.valid) << c.date.day << "." << c.date.month << "." << c.date.year;
}

TEST(NextCalendarDate, ConsecutiveDatesHaveConsecutiveJulianDays)
{
    // Walk across the reform, a Gregorian non-leap century, the year 0 and a negative era:
    // every step advances the Julian Day by exactly one, and every date exists.
    const CivilDate starts[] = {{1, 1, 1582}, {1, 1, 1899}, {1, 1, 2099}, {1, 1, -3}, {1, 1, -4713}};
    for (CivilDate date : starts) {
        for (int i = 0; i < 800; ++i) {
            const JulianDay before = JulianDayOfDate(date.day, date.month, date.year);
            ASSERT_TRUE(NextCalendarDate(date));
            ASSERT_TRUE(IsCalendarDate(date)) << date.day << "." << date.month << "." << date.year;
            ASSERT_EQ(JulianDayOfDate(date.day, date.month, date.year), before + 1)
                << date.day << "." << date.month << "." << date.year;
        }
    }
}

// The walk carries the month's length instead of asking for it every day:
// the same dates, from a day 0, across the reform (also from the 14 October
// a walk started on the 15th begins with), leap days, and to the calendar's end.
TEST(NextCalendarDate, CarryingTheMonthLengthGivesTheSameDates)
{
    const CivilDate starts[] = {{0, 1, 1582}, {14, 10, 1582}, {0, 2, 1900}, {28, 2, 2000},
                                {0, 1, -1}, {0, 3, -32768}, {1, 1, 32766}};
    for (const CivilDate start : starts) {
        CivilDate plain = start, carried = start;
        int monthLength = DaysInMonth(carried.month, carried.year);
        for (int i = 0; i < 800; ++i) {
            const bool more = NextCalendarDate(plain);
            ASSERT_EQ(NextCalendarDate(carried, monthLength), more);
            ASSERT_EQ(carried, plain) << start.day << "." << start.month << "." << start.year << " + " << i;
            ASSERT_EQ(monthLength, DaysInMonth(carried.month, carried.year));
            if (!more) break;
        }
    }
}

TEST(NextCalendarDate, NamedSteps)
{
    const struct {
        CivilDate from, to;
    } cases[] = {
        {{0, 3, 2000}, {1, 3, 2000}},      // the first walk day of a start on the 1st
        {{30, 12, 1999}, {31, 12, 1999}},
        {{31, 12, 1999}, {1, 1, 2000}},
        {{28, 2, 1900}, {1, 3, 1900}},     // no 29 February 1900
        {{28, 2, 2000}, {29, 2, 2000}},
        {{4, 10, 1582}, {15, 10, 1582}},
        {{14, 10, 1582}, {15, 10, 1582}},  // the day before a start on 15 October 1582
    };
    for (const auto& c : cases) {
        CivilDate d = c.from;
        ASSERT_TRUE(NextCalendarDate(d));
        EXPECT_EQ(d, c.to) << c.from.day << "." << c.from.month << "." << c.from.year;
    }
    CivilDate last{31, 12, 32767};
    EXPECT_FALSE(NextCalendarDate(last));
    EXPECT_EQ(last, (CivilDate{31, 12, 32767}));
}

}  // namespace
}  // namespace pe
