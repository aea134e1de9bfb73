#include <algorithm>  // std::min
#include <cmath>

#include "dating/local_zone.hpp"
#include "classic/bookkeeping.hpp"

namespace pe {

namespace {

constexpr long double HoursPerDay = 24.0L;
// Successive events of a planet are never less than about twelve hours apart;
// two found less than an hour apart are the same event.
constexpr long double SameEventHours = 1.0L;

void Remove(DailyEvents& events, int index)
{
    for (int i = index; i + 1 < events.count; ++i) events.time[i] = events.time[i + 1];
    --events.count;
}

}  // namespace

std::optional<ResultLine> EventBookkeeping::AddWalkDate(const CivilDate& date, const DailyEvents& events)
{
    const long position = next_++;
    if (position > 0) {
        // The event of the day before that this date found again is dropped there.
        Slot& before = SlotAt(position - 1);
        for (int i = before.events.count - 1; i >= 0; --i) {
            const long double earlier = before.events.time[i];
            for (int j = 0; j < events.count; ++j) {
                const long double gap = (HoursPerDay + static_cast<long double>(events.time[j])) - earlier;
                if (fabsl(gap) < SameEventHours) {
                    Remove(before.events, i);
                    break;
                }
            }
        }
    }
    Slot& slot = SlotAt(position);
    slot.date = date;
    slot.events = events;

    // With a zone of 0 or less an event may still move back from the next date.
    const long ready = zone_ <= 0 ? position - 1 : position;
    if (ready < 1) return std::nullopt;  // the first walk date has no line
    return LineFor(ready);
}

std::optional<ResultLine> EventBookkeeping::Finish()
{
    const long held = next_ - 1;
    if (zone_ > 0 || held < 1) return std::nullopt;
    return LineFor(held);
}

ResultLine EventBookkeeping::LineFor(long position)
{
    ResultLine line;
    line.date = SlotAt(position).date;
    long double local[6];
    int found = 0;
    for (long from = position - 1; from <= position + 1; ++from) {
        if (from < 0 || from >= next_) continue;
        const Slot& slot = SlotAt(from);
        for (int i = 0; i < slot.events.count; ++i) {
            // The rule of every table run, with the zone's offset (the same at every instant).
            const LocalInstant dated = LocalInstantOf(UtInstant{0, slot.events.time[i]}, zone_ * SecondsPerHourOfZone);
            if (from + dated.day != position) continue;
            // Kept in ascending order as they come: at most six.
            const long double t = dated.hours;
            int at = found++;
            for (; at > 0 && local[at - 1] > t; --at) local[at] = local[at - 1];
            local[at] = t;
        }
    }
    // Real events are at least twelve hours apart, so a date has at most two.
    line.count = std::min(found, 2);
    for (int i = 0; i < line.count; ++i) line.local[i] = local[i];
    return line;
}

}  // namespace pe
