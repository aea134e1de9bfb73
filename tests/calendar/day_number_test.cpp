/*
 * Checks that CivilDateOfDayNumber turns day numbers back into calendar dates. Fixed pairs pin
 * single dates, among them both sides of the 1582 gap. The other tests take their numbers from
 * JulianDayOfDate, so they show that the two directions agree.
 */
#include <gtest/gtest.h>

#include "calendar/calendar.hpp"

namespace pe {
namespace {

DayNumber DayNumberOf(const CivilDate& d)
{
    // A date's Julian Day falls at midnight and ends in .5, so the sum is whole and the cast drops
    // nothing, even below zero: 2451544.5 becomes 2451545.
    return static_cast<DayNumber>(JulianDayOfDate(d.day, d.month, d.year) + 0.5);
}

TEST(CivilDateOfDayNumber, KnownDates)
{
    const struct {
        DayNumber day;
        CivilDate date;
    } cases[] = {
        {2451545, {1, 1, 2000}},   {2461407, {1, 1, 2027}},  {2461771, {31, 12, 2027}},
        {2299160, {4, 10, 1582}},  {2299161, {15, 10, 1582}}, {2299177, {31, 10, 1582}},
        {2299178, {1, 11, 1582}},  {1721424, {1, 1, 1}},     {1721059, {1, 1, 0}},
        {1, {1, 1, -4712}},
    };
    for (const auto& c : cases) {
        const auto date = CivilDateOfDayNumber(c.day);
        ASSERT_TRUE(date.has_value()) << c.day;
        EXPECT_EQ(*date, c.date) << c.day << " gave " << date->day << "." << date->month << "." << date->year;
    }
}

TEST(CivilDateOfDayNumber, InvertsTheWalkAcrossEras)
{
    // Walk the calendar date by date through stretches that hold the reform,
    // the year 0, negative leap years and both ends of the range.
    const CivilDate starts[] = {{1, 1, -32768}, {1, 1, -5}, {1, 1, 1580}, {1, 1, 1899}, {1, 1, 32765}};
    for (CivilDate date : starts) {
        DayNumber day = DayNumberOf(date);
        for (int i = 0; i < 1200; ++i) {
            const auto back = CivilDateOfDayNumber(day);
            ASSERT_TRUE(back.has_value()) << day;
            ASSERT_EQ(*back, date) << "day " << day << ": " << back->day << "." << back->month << "."
                                   << back->year << " for " << date.day << "." << date.month << "." << date.year;
            // The last start has only 1095 dates left, fewer than the 1200 turns, so this ends the
            // loop after 31 December 32767 was compared.
            if (!NextCalendarDate(date)) break;
            ++day;
        }
    }
}

TEST(CivilDateOfDayNumber, NoDateOutsideTheWalksYears)
{
    // One day beyond either end gives no value.
    EXPECT_FALSE(CivilDateOfDayNumber(DayNumberOf({1, 1, -32768}) - 1).has_value());
    EXPECT_FALSE(CivilDateOfDayNumber(DayNumberOf({31, 12, 32767}) + 1).has_value());
    EXPECT_TRUE(CivilDateOfDayNumber(DayNumberOf({31, 12, 32767})).has_value());
}

}  // namespace
}  // namespace pe
