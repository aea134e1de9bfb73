// Event rows and dates as the tests of the writers and the methods build them.
#pragma once

#include "calendar/day_number.hpp"
#include "common/events.hpp"

namespace pe::test {

// The day number of a date, year first.
inline DayNumber Day(int year, int month, int day)
{
    return DayNumberOfDate(CivilDate{static_cast<Int16>(day), static_cast<Int16>(month), static_cast<Int16>(year)});
}

// Row
//
// A row of a local date: the phenomenon at utHours UT, on the date or
// utDayShift days from it (an evening event in a zone west of Greenwich
// falls on the next UT date), on a clock offset seconds east of UT; the
// state says whether the row has its event (Up, Down or None: no event, the
// hours kept only for the writers to ignore).
inline EventRow Row(CivilDate date, Body body, Phenomenon event, DayState state, long double utHours, int offset,
                    int utDayShift = 0)
{
    EventRow row;
    row.localDate = date;
    row.localDay = DayNumberOfDate(date);
    row.body = body;
    row.event = event;
    row.state = state;
    row.ut = {row.localDay + utDayShift, utHours};
    row.offsetSeconds = offset;
    row.localHours = utHours + offset / 3600.0L + 24.0L * utDayShift;
    return row;
}

}  // namespace pe::test
