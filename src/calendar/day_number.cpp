#include "calendar/day_number.hpp"

#include <cmath>

#include "calendar/calendar.hpp"

namespace pe {

namespace {

constexpr long double DaysPerYear = 365.25L;
constexpr DayNumber DayNumberOfYearZero = 1721058;  // 0000 January 1, Julian reading

// The day number of the first of a month, with the year in int so that the
// search below may step one year past the Int16 range.
DayNumber FirstOfMonth(int month, int year)
{
    return static_cast<DayNumber>(JulianDayOfDate(1, static_cast<Int16>(month), static_cast<Int16>(year)) + 0.5);
}

}  // namespace

DayNumber DayNumberOfDate(const CivilDate& date)
{
    return static_cast<DayNumber>(std::floor(JulianDayOfDate(date.day, date.month, date.year) + 0.5));
}

CivilDate CivilDateOfDayNumber(DayNumber day)
{
    // A first guess of the year, then a step or two to the year whose first
    // day is the last one not after the given day.
    int year = static_cast<int>(std::floor(static_cast<long double>(day - DayNumberOfYearZero) / DaysPerYear));
    while (year > -32768 && FirstOfMonth(1, year) > day) --year;
    while (year < 32767 && FirstOfMonth(1, year + 1) <= day) ++year;
    // No month is longer than 31 days, so this guess is never past the month sought.
    int month = static_cast<int>((day - FirstOfMonth(1, year)) / 31) + 1;
    while (month < 12 && FirstOfMonth(month + 1, year) <= day) ++month;
    int dayOfMonth = static_cast<int>(day - FirstOfMonth(month, year)) + 1;
    // October 1582 lost the 5th to the 14th: its day numbers run on from the 4th to the 15th.
    if (year == 1582 && month == 10 && dayOfMonth > 4) dayOfMonth += 10;
    return {static_cast<Int16>(dayOfMonth), static_cast<Int16>(month), static_cast<Int16>(year)};
}

}  // namespace pe
