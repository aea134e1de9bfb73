// The bookkeeping of walk dates: the events of successive walk dates, in UT,
// turned into one result line per local date.
#pragma once

#include <cstddef>
#include <optional>

#include "classic/daily_search.hpp"
#include "common/types.hpp"

namespace pe {

// One result line: the walk date and its events in local time, earliest
// first; no event is the marker line (hours 1000, minutes 0).
struct ResultLine {
    CivilDate date;
    int count = 0;
    Real48 local[2];
};

// EventBookkeeping
//
// Turns the events of successive walk dates into one result line per walk
// date from the second on (the first walk date is the day before the start).
//
// Notes:
//  1. An event t of walk date W has legal time t + zone and belongs to the
//     walk date k = floor((t + zone)/24) places after W (k = -1, 0 or 1), at
//     local time Real48((t + zone) - 24k); an event at exactly 24.0 belongs to
//     the next date at 0.0.
//  2. An event of W and one of the next walk date less than an hour apart are
//     one event found twice (the second occurrence near 0h UT is extrapolated
//     a sidereal day without the planet's motion): only the next date's is kept.
//  3. A line is final, and returned, as soon as no later walk date can add an
//     event to it or take one away: for zones of 1 and above right after its
//     own walk date, for zones of 0 and below right after the next one.
class EventBookkeeping {
public:
    explicit EventBookkeeping(Int16 timeZone) : zone_(timeZone) {}
    // Records the events of the next walk date; returns the line that became final.
    std::optional<ResultLine> AddWalkDate(const CivilDate& date, const DailyEvents& events);
    // The line still held back (zones of 0 and below) when no walk date
    // follows, with the events known so far; nothing for other zones.
    std::optional<ResultLine> Finish();

private:
    struct Slot {
        CivilDate date;
        DailyEvents events;
    };
    Slot& SlotAt(long position) { return slots_[static_cast<std::size_t>(position % 3)]; }
    ResultLine LineFor(long position);

    Int16 zone_;
    long next_ = 0;  // walk position of the next date
    Slot slots_[3];
};

}  // namespace pe
