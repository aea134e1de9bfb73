#include <cmath>

#include "calendar/calendar.hpp"

namespace pe {

namespace {

constexpr int FirstYear = -32768;
constexpr int LastYear = 32767;
constexpr double MeanYearDays = 365.2425;
constexpr DayNumber DayNumberOfYearZero = 1721058;  // 0 January 1 (Julian reading)

// The day number of the first of a month; month 13 is January of the next year.
DayNumber FirstOfMonth(int month, int year)
{
    // January 32768 is month 13 of 32767; the Int16 year stays in range.
    return static_cast<DayNumber>(
        JulianDayOfDate(1, static_cast<Int16>(month), static_cast<Int16>(year)) + 0.5);
}

}  // namespace

std::optional<CivilDate> CivilDateOfDayNumber(DayNumber day)
{
    if (day < FirstOfMonth(1, FirstYear) || day >= FirstOfMonth(13, LastYear)) return std::nullopt;

    // An estimate within a year or two, then corrected against the year starts.
    int year = static_cast<int>(std::floor(static_cast<double>(day - DayNumberOfYearZero) / MeanYearDays));
    if (year < FirstYear) year = FirstYear;
    if (year > LastYear) year = LastYear;
    while (year > FirstYear && day < FirstOfMonth(1, year)) --year;
    while (year < LastYear && day >= FirstOfMonth(13, year)) ++year;

    int month = 12;
    while (month > 1 && day < FirstOfMonth(month, year)) --month;

    auto dayOfMonth = static_cast<int>(day - FirstOfMonth(month, year)) + 1;
    // October 1582 reads its first four days in the Julian calendar and the
    // rest in the Gregorian one, ten days on.
    constexpr int ReformYear = 1582, ReformMonth = 10, LastJulianDay = 4, Skipped = 10;
    if (year == ReformYear && month == ReformMonth && dayOfMonth > LastJulianDay) dayOfMonth += Skipped;

    return CivilDate{static_cast<Int16>(dayOfMonth), static_cast<Int16>(month), static_cast<Int16>(year)};
}

}  // namespace pe
