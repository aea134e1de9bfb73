// Calendar: the Julian Day of a civil date and of an instant, and the
// calendar the walk over the days follows.
#pragma once

#include "common/types.hpp"

namespace pe {

// JulianDayOfDate
//
// Julian Day of a civil date at 0h.
//
// Given:
//   day, month, year   civil date (year 0 precedes year 1)
// Returned:
//   JulianDay of the date at 0h (2000 January 1 gives 2451544.5)
//
// Notes:
//  1. Dates up to 1582 October 5 are read in the Julian calendar, later dates
//     in the Gregorian calendar: the correction applies when the uncorrected
//     day count is 2299161 or more.
//  2. January and February count as months 13 and 14 of the year before;
//     Int(365.25 y) truncates toward zero, also for negative years.
//  3. No argument is validated: day 0 is the last day of the month before,
//     month 13 is January of the next year.
//  4. The century number A is stored as a Real48, the day count as a double.
JulianDay JulianDayOfDate(Int16 day, Int16 month, Int16 year);

// JulianDayOfInstant
//
// Julian Day of a civil date and clock time.
//
// Given:
//   hours, minutes          clock time
//   clockZone, clockShift   whole hours by which the clock runs ahead of UT
//   day, month, year        civil date
//   seconds                 seconds, with fraction
// Returned:
//   JulianDay of the instant
//
// Notes:
//  1. The day fraction F = ((((h + min/60) + s/3600) - zone) - shift) / 24 is
//     stored as a Real48; it may fall outside [0, 1) and then moves the day.
//  2. J0 + F is formed in extended precision and rounded once to a double.
JulianDay JulianDayOfInstant(Int16 hours, Int16 minutes, Int16 clockZone, Int16 clockShift,
                             Int16 day, Int16 month, Int16 year, Real48 seconds);

// JulianDayOfClock
//
// JulianDayOfInstant with the Julian Day of the date given: dateAt0h must be
// JulianDayOfDate(day, month, year), which is the same for every clock time
// of the date, so a caller may take it once. The same result.
JulianDay JulianDayOfClock(JulianDay dateAt0h, Int16 hours, Int16 minutes, Int16 clockZone,
                           Int16 clockShift, Real48 seconds);

// DaysInMonth
//
// Given:
//   month (1..12), year
// Returned:
//   the number of the month's last day: the difference of the Julian Days of
//   the 1st of the month and of the 1st of the next month; for October 1582,
//   which lost the 5th to the 14th to the Gregorian reform, 31.
//
// Notes:
//  1. This gives Julian leap years up to 1582 and the Gregorian rule from 1583;
//     before year 1 the lengths follow the truncation of note 2 above.
int DaysInMonth(Int16 month, Int16 year);

// IsCalendarDate
//
// True when the date exists: month 1..12 and day 1..DaysInMonth, but not
// 1582 October 5 to 14.
bool IsCalendarDate(CivilDate date);

// NextCalendarDate
//
// Given:
//   date    a calendar date, or day 0 of a month, or (as the first day of a
//           walk started on 1582 October 15) October 14, 1582
// Returned:
//   date    the next date, whose Julian Day is one more
//   true; false, with date unchanged, after 32767 December 31
bool NextCalendarDate(CivilDate& date);

// NextCalendarDate with the length of the date's month carried along:
// monthLength must be DaysInMonth(date.month, date.year) on entry and is that
// of the new date's month on return; it is computed only when the month
// changes. The same dates.
bool NextCalendarDate(CivilDate& date, int& monthLength);

}  // namespace pe
