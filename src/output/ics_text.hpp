// What the iCalendar writers share: the instants as UTC times of iCalendar
// and the content lines folded at 75 octets.
#pragma once

#include <libical/ical.h>

#include <string>
#include <string_view>

#include "common/events.hpp"

namespace pe {

// IcsUtcTimeOf
//
// Given:
//   day       a day number (2000 January 1 is 2451545)
//   seconds   seconds after its 0h UT, 0 to 86399
// Returned:
//   the UTC time of iCalendar (the proleptic Gregorian calendar)
icaltimetype IcsUtcTimeOf(DayNumber day, long long seconds);

// IcsUtcTime
//
// The UTC time of seconds after 1970-01-01 00:00 UTC.
icaltimetype IcsUtcTime(long long unixSeconds);

// IcsFoldedLines
//
// Content lines as libical writes them, each ended by CR LF and folded into
// lines of at most 75 octets, never inside a UTF-8 character.
std::string IcsFoldedLines(std::string_view text);

}  // namespace pe
