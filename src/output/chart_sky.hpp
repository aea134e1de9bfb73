// The sky of a chart's rows: day, twilight and night from the Sun's rows.
//
// A chart's row r is the night beginning on the local date firstDay - 1 + r,
// from local noon of that date to local noon of the next; a moment of it is
// given in hours after that noon, 0 to 24 (midnight at 12).
#pragma once

#include <vector>

#include "common/events.hpp"

namespace pe {

// The Sun's class: day above the 50' circle, twilight down to the 18 degree
// circle, night below it; Unknown where no row of the Sun tells. When the
// rows hold the civil and nautical twilights, the twilight is told apart as
// Civil (down to 6 degrees), Nautical (12) and Astronomical (18).
enum class Sky { Day, Twilight, Night, Unknown, Civil, Nautical, Astronomical };
inline constexpr std::size_t SkyCount = static_cast<std::size_t>(Sky::Astronomical) + 1;

// A stretch of one class within a row, in hours after the row's noon.
struct SkyStretch {
    Sky sky;
    double from, to;
};

// NightSkies
//
// The day, twilight and night of each row of a chart.
//
// Given:
//   firstDay, lastDay   the span of local dates (day numbers, inclusive)
//   rows                rows in date order; only the Sun's rising, setting
//                       and twilights are read
// Returned:
//   one list per row, lastDay - firstDay + 2 rows from the night before
//   firstDay: the stretches of the row within the span (see note 4), in time order, never
//   Unknown; empty without rows of the Sun
//
// Notes:
//  1. The class follows the Sun's events in time order: a setting begins
//     twilight, a dusk night, a dawn twilight, a rising day. With the civil
//     and nautical twilights in the rows (of any date), the classes are the
//     five of the ladder day, civil, nautical, astronomical, night: each
//     dusk steps one down, each dawn one up.
//  2. A row without events takes its class from the states of its dates
//     (the evening's first): rising or setting Up is day; Down is night when
//     dawn or dusk is Down too, else twilight. Failing those, it keeps the
//     class the row before ended with.
//  3. Where two events do not follow each other (a dusk, then a rising), the
//     rows lack one between them: where a series ends (the last dawn before
//     the white nights, the last rising before the polar night) or where the
//     search missed one. Its time is estimated from the same phenomenon on a
//     nearby date (at most three days away), moved by whole days into the
//     gap; without it, the class after the first event would run on and lay
//     a row of night or twilight across the day. After the last event of the
//     rows, the states of the date after it stand for the next event.
//  4. The parts of the first and last rows outside the span have no stretch,
//     unless the rows hold the Sun's rows of the dates beside the span (the
//     evening before the first date, the morning after the last): then
//     those parts are shaded from them.
std::vector<std::vector<SkyStretch>> NightSkies(DayNumber firstDay, DayNumber lastDay,
                                                const std::vector<EventRow>& rows);

}  // namespace pe
