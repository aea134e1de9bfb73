#include <gtest/gtest.h>

#include "calendar/calendar.hpp"
#include "calendar/day_number.hpp"

namespace pe {
namespace {

// Every date the walk visits, across the reform, the years before 1 and the
// ends of the range, maps to its day number and back.
TEST(CivilDateOfDayNumber, InvertsTheWalksCalendar)
{
    for (const CivilDate start : {CivilDate{1, 1, -32768}, CivilDate{1, 1, -1}, CivilDate{1, 9, 1582},
                                  CivilDate{1, 1, 1999}, CivilDate{1, 1, 32766}}) {
        CivilDate date = start;
        DayNumber expected = DayNumberOfDate(date);
        for (int i = 0; i < 800; ++i) {
            ASSERT_EQ(DayNumberOfDate(date), expected) << date.year << "-" << date.month << "-" << date.day;
            ASSERT_EQ(CivilDateOfDayNumber(expected), date) << expected;
            if (!NextCalendarDate(date)) break;
            ++expected;
        }
    }
    EXPECT_EQ(DayNumberOfDate({1, 1, 2000}), 2451545);
    EXPECT_EQ(CivilDateOfDayNumber(2299160), (CivilDate{4, 10, 1582}));
    EXPECT_EQ(CivilDateOfDayNumber(2299161), (CivilDate{15, 10, 1582}));
}

}  // namespace
}  // namespace pe
