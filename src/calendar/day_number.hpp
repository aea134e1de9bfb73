// Day numbers of the walk's calendar: the whole-number count of days that
// table runs use for local and UT dates, and its civil date.
#pragma once

#include "common/events.hpp"
#include "common/types.hpp"

namespace pe {

// DayNumberOfDate
//
// Given:
//   date   a civil date of the walk's calendar (day 0 is the last day of the month before)
// Returned:
//   its day number: JulianDayOfDate + 0.5 (2000 January 1 is 2451545)
DayNumber DayNumberOfDate(const CivilDate& date);

// CivilDateOfDayNumber
//
// Given:
//   day    a day number
// Returned:
//   the calendar date with that day number, in the walk's calendar (Julian up
//   to 1582 October 4, Gregorian from October 15; before year 1 the month
//   lengths of DaysInMonth)
//
// Notes:
//  1. The inverse of DayNumberOfDate over the walk's calendar; found from the
//     day numbers of the first days of years and months, so it agrees with
//     JulianDayOfDate wherever that calendar is irregular. Years are not
//     limited to Int16; outside -32768..32767 the year wraps.
CivilDate CivilDateOfDayNumber(DayNumber day);

}  // namespace pe
