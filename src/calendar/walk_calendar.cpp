/*
 * Finds the length of a month, tests whether a date exists and steps to the next date, across the
 * gap of October 1582. Lengths are differences of JulianDayOfDate, so the test and the step follow
 * its leap years without a rule of their own.
 */
#include "calendar/calendar.hpp"

namespace pe {

namespace {

// The Gregorian reform: 1582 October 4 (Julian) is followed by October 15.
constexpr Int16 ReformYear = 1582;
constexpr Int16 ReformMonth = 10;
constexpr Int16 LastJulianDay = 4;
constexpr Int16 FirstGregorianDay = 15;
constexpr Int16 LastYear = 32767;

bool IsReformMonth(Int16 month, Int16 year) { return year == ReformYear && month == ReformMonth; }

}  // namespace

int DaysInMonth(Int16 month, Int16 year)
{
    // Month 13 is January of the next year, so December needs no year + 1.
    const JulianDay first = JulianDayOfDate(1, month, year);
    const JulianDay next = JulianDayOfDate(1, static_cast<Int16>(month + 1), year);
    const int days = static_cast<int>(next - first);
    // From the 1st of October 1582 to the 1st of November is 21 days; the 10 skipped numbers make
    // it 31, the number of the last day.
    return IsReformMonth(month, year) ? days + (FirstGregorianDay - LastJulianDay - 1) : days;
}

bool IsCalendarDate(CivilDate date)
{
    if (date.month < 1 || date.month > 12 || date.day < 1) return false;
    if (date.day > DaysInMonth(date.month, date.year)) return false;
    return !(IsReformMonth(date.month, date.year) && date.day > LastJulianDay &&
             date.day < FirstGregorianDay);
}

bool NextCalendarDate(CivilDate& date)
{
    int monthLength = DaysInMonth(date.month, date.year);
    return NextCalendarDate(date, monthLength);
}

bool NextCalendarDate(CivilDate& date, int& monthLength)
{
    // Must come before the comparison with monthLength, since 4 < 31 would lead to the 5th, which
    // does not exist.
    if (IsReformMonth(date.month, date.year) && date.day == LastJulianDay) {
        date.day = FirstGregorianDay;
        return true;
    }
    if (date.day < monthLength) {
        ++date.day;
        return true;
    }
    if (date.month < 12) {
        ++date.month;
    } else {
        // Tested before any field changes, so the date stays whole and the Int16 year cannot pass
        // its maximum.
        if (date.year == LastYear) return false;
        ++date.year;
        date.month = 1;
    }
    date.day = 1;
    monthLength = DaysInMonth(date.month, date.year);
    return true;
}

}  // namespace pe
