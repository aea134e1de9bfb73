#include "output/chart_sky.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "common/event_names.hpp"

namespace pe {

namespace {

constexpr double HoursAcross = 24;
constexpr double NoonHours = 12;

// The Sun's crossings of its circles shade the chart: rising, setting and the twilights.
bool IsSunShadingEvent(Phenomenon e)
{
    return RowOf(e).search == SearchKind::HorizonCrossing && BelongsTo(e, Body::Sun);
}

// The Sun's phenomenon that crosses a circle in a direction.
Phenomenon SunCrossing(Circle circle, Direction direction)
{
    for (const PhenomenonRow& r : PhenomenonRows)
        if (r.search == SearchKind::HorizonCrossing && r.circle == circle && r.direction == direction &&
            r.owners.Has(Body::Sun))
            return r.event;
    throw std::logic_error("the sky's classes: a circle without the Sun's crossing");
}

// Whether the rows tell the civil and the nautical twilight apart: five classes of the sky.
bool TellsTwilightsApart(const EventRow& row)
{
    const Circle c = RowOf(row.event).circle;
    return row.body == Body::Sun && (c == Circle::Civil || c == Circle::Nautical);
}

// The ladder of the Sun's classes, from the day down, and the events that
// step down (the dusks) and up (the dawns) between neighbouring rungs.
struct Ladder {
    std::vector<Sky> rungs;
    std::vector<Phenomenon> down, up;  // down[i]: rungs[i] -> rungs[i + 1]; up[i] back

    static Ladder Of(bool fiveClasses)
    {
        const std::vector<Circle> circles =
            fiveClasses ? std::vector<Circle>{Circle::Horizon, Circle::Civil, Circle::Nautical, Circle::Astronomical}
                        : std::vector<Circle>{Circle::Horizon, Circle::Astronomical};
        Ladder ladder;
        ladder.rungs = fiveClasses ? std::vector<Sky>{Sky::Day, Sky::Civil, Sky::Nautical, Sky::Astronomical, Sky::Night}
                                   : std::vector<Sky>{Sky::Day, Sky::Twilight, Sky::Night};
        for (Circle c : circles) {
            ladder.down.push_back(SunCrossing(c, Direction::Down));
            ladder.up.push_back(SunCrossing(c, Direction::Up));
        }
        return ladder;
    }

    int RungOf(Sky sky) const
    {
        for (std::size_t i = 0; i < rungs.size(); ++i)
            if (rungs[i] == sky) return static_cast<int>(i);
        return -1;
    }

    Sky Before(Phenomenon e) const
    {
        for (std::size_t i = 0; i < down.size(); ++i) {
            if (down[i] == e) return rungs[i];
            if (up[i] == e) return rungs[i + 1];
        }
        return Sky::Unknown;
    }

    Sky After(Phenomenon e) const
    {
        for (std::size_t i = 0; i < down.size(); ++i) {
            if (down[i] == e) return rungs[i + 1];
            if (up[i] == e) return rungs[i];
        }
        return Sky::Unknown;
    }

    // The phenomenon that leads from one class toward another.
    Phenomenon LeadingFrom(Sky from, Sky toward) const
    {
        const int f = RungOf(from), t = RungOf(toward);
        return t > f ? down[static_cast<std::size_t>(f)] : up[static_cast<std::size_t>(f - 1)];
    }
};

// What the Sun's rows say about one local date when it has no event: the
// state of each circle, rising and setting's first, then the twilights' from
// the civil down (one slot for the ladder of three).
struct SunStates {
    DayState circle[4] = {DayState::None, DayState::None, DayState::None, DayState::None};
};

int CircleOf(Phenomenon e, bool fiveClasses)
{
    switch (RowOf(e).circle) {
    case Circle::Horizon: return 0;
    case Circle::Civil: return 1;
    case Circle::Nautical: return 2;
    case Circle::Astronomical: return fiveClasses ? 3 : 1;
    case Circle::None: break;
    }
    throw std::logic_error("the sky's classes: not a crossing of a circle");
}

// The class of a date without events: the day when the Sun stays above the
// horizon circle, unknown when that circle says nothing; below it, the class
// above the first twilight circle the Sun does not stay below all day.
Sky SkyOfStates(const SunStates& s, const Ladder& ladder)
{
    if (s.circle[0] == DayState::Up) return ladder.rungs[0];
    if (s.circle[0] != DayState::Down) return Sky::Unknown;
    for (std::size_t i = 1; i < ladder.down.size(); ++i)
        if (s.circle[i] != DayState::Down) return ladder.rungs[i];
    return ladder.rungs.back();
}

struct SunEvent {
    double at;  // hours on the chart's clock
    Phenomenon event;
};

// CompletedSunEvents
//
// The Sun's events in time order, with an estimate put in for an event the
// rows lack where two events do not follow each other (a dusk followed by a
// rising lacks the dawn between them).
//
// Notes:
//  1. A lacking event happens where its series ends (the last dawn before
//     the white nights, the last rising before the polar night), and where a
//     search missed one; it falls within minutes of the same phenomenon on the
//     next or the previous date, whose time moved by whole days is taken
//     when it lands inside the gap (at most MaxShiftDays away). Without the
//     estimate, the class after the first event would run on to the next and
//     paint a row of night or twilight across the day (see NightSkies, note 3).
//  2. After the last event, afterLast (the class the states of the next
//     date give, or Unknown) stands for the next event's.
std::vector<SunEvent> CompletedSunEvents(const std::vector<SunEvent>& events, Sky afterLast, const Ladder& ladder)
{
    constexpr int MaxShiftDays = 3;
    std::array<std::vector<double>, PhenomenonCount> times;
    for (const SunEvent& e : events) times[static_cast<std::size_t>(e.event)].push_back(e.at);

    auto estimate = [&](Phenomenon missing, double from, double to, double& at) {
        const std::vector<double>& series = times[static_cast<std::size_t>(missing)];
        const auto after = std::upper_bound(series.begin(), series.end(), from);
        double best = 0;
        int bestShift = MaxShiftDays + 1;
        auto consider = [&](double t) {
            const double shift = std::ceil((from - t) / HoursAcross);
            const double moved = t + shift * HoursAcross;
            const int distance = static_cast<int>(std::fabs(shift));
            if (moved > from && moved < to && distance < bestShift) {
                best = moved;
                bestShift = distance;
            }
        };
        if (after != series.end()) consider(*after);
        if (after != series.begin()) consider(*(after - 1));
        if (bestShift > MaxShiftDays) return false;
        at = best;
        return true;
    };

    std::vector<SunEvent> completed;
    completed.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        completed.push_back(events[i]);
        const bool last = i + 1 == events.size();
        const Sky wanted = last ? afterLast : ladder.Before(events[i + 1].event);
        const double until = last ? events[i].at + 2 * HoursAcross : events[i + 1].at;
        if (wanted == Sky::Unknown) continue;
        // As many steps as the ladder has: from day to night lacks every dusk.
        for (std::size_t step = 0; step < ladder.down.size(); ++step) {
            const Sky have = ladder.After(completed.back().event);
            if (have == wanted) break;
            const Phenomenon missing = ladder.LeadingFrom(have, wanted);
            double at = 0;
            if (!estimate(missing, completed.back().at, until, at)) break;
            completed.push_back({at, missing});
        }
    }
    return completed;
}

}  // namespace

std::vector<std::vector<SkyStretch>> NightSkies(DayNumber firstDay, DayNumber lastDay,
                                                const std::vector<EventRow>& rows)
{
    const DayNumber firstNight = firstDay - 1;
    const long nights = std::max<long>(1, static_cast<long>(lastDay - firstNight + 1));
    // Hours after noon of the first night's date.
    auto hoursOf = [&](DayNumber day, long double hours) {
        return static_cast<double>(day - firstNight) * HoursAcross + static_cast<double>(hours) - NoonHours;
    };
    std::vector<SunEvent> events;
    std::vector<SunStates> states(static_cast<std::size_t>(nights + 1));
    bool anySun = false;
    bool fiveClasses = false;
    for (const EventRow& row : rows)
        fiveClasses = fiveClasses || TellsTwilightsApart(row);
    const Ladder ladder = Ladder::Of(fiveClasses);
    for (const EventRow& row : rows) {
        if (row.body != Body::Sun || !IsSunShadingEvent(row.event)) continue;
        anySun = true;
        if (row.state == DayState::Event) {
            events.push_back({hoursOf(row.localDay, row.localHours), row.event});
            continue;
        }
        const DayNumber index = row.localDay - firstNight;
        if (index < 0 || index > nights) continue;
        SunStates& s = states[static_cast<std::size_t>(index)];
        DayState& slot = s.circle[CircleOf(row.event, fiveClasses)];
        if (row.state == DayState::Up || row.state == DayState::Down) slot = row.state;
    }
    std::vector<std::vector<SkyStretch>> result(static_cast<std::size_t>(nights));
    if (!anySun) return result;
    std::stable_sort(events.begin(), events.end(),
                     [](const SunEvent& a, const SunEvent& b) { return a.at < b.at; });
    if (!events.empty()) {
        // The class the states give on the date after the last event's.
        const auto index = static_cast<long>(std::floor((events.back().at + NoonHours) / HoursAcross)) + 1;
        const Sky afterLast = index <= nights ? SkyOfStates(states[static_cast<std::size_t>(index)], ladder) : Sky::Unknown;
        events = CompletedSunEvents(events, afterLast, ladder);
    }

    // The first and last moments shaded on the chart's clock: the span's,
    // or the rows' whole when the Sun's rows reach the dates beside it.
    DayNumber sunFirst = firstDay, sunLast = lastDay;
    for (const EventRow& row : rows)
        if (row.body == Body::Sun && IsSunShadingEvent(row.event)) {
            sunFirst = std::min(sunFirst, row.localDay);
            sunLast = std::max(sunLast, row.localDay);
        }
    const double spanFrom = std::max(0.0, hoursOf(sunFirst, 0));
    const double spanTo = std::min(static_cast<double>(nights) * HoursAcross, hoursOf(sunLast + 1, 0));
    std::size_t next = 0;
    Sky carried = Sky::Unknown;
    for (long r = 0; r < nights; ++r) {
        const double rowFrom = r * HoursAcross;
        const double from = std::max(rowFrom, spanFrom);
        const double to = std::min(rowFrom + HoursAcross, spanTo);
        while (next < events.size() && events[next].at < from) carried = ladder.After(events[next++].event);
        std::size_t last = next;
        while (last < events.size() && events[last].at < to) ++last;

        Sky sky = Sky::Unknown;
        if (next < last) {
            sky = ladder.Before(events[next].event);
        } else {
            // The evening's date first, then the morning's.
            sky = SkyOfStates(states[static_cast<std::size_t>(r)], ladder);
            if (sky == Sky::Unknown) sky = SkyOfStates(states[static_cast<std::size_t>(r + 1)], ladder);
            if (sky == Sky::Unknown) sky = carried;
        }
        double at = from;
        auto add = [&](double until) {
            if (sky != Sky::Unknown && until > at) result[static_cast<std::size_t>(r)].push_back({sky, at - rowFrom, until - rowFrom});
            at = until;
        };
        for (; next < last; ++next) {
            add(events[next].at);
            sky = ladder.After(events[next].event);
        }
        add(to);
        if (sky != Sky::Unknown) carried = sky;
    }
    return result;
}


}  // namespace pe
