// A zone of the tz database, read through libcctz.
#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

#include <chrono>
#include <cmath>
#include <utility>

#include "dating/local_zone.hpp"

namespace pe {

namespace {

// The day number of 1970 January 1, the origin of the library's seconds.
constexpr DayNumber UnixEpochDay = 2440588;

using Seconds = cctz::time_point<cctz::seconds>;

Seconds ToTimePoint(UtInstant ut)
{
    // The offset of the whole second that holds the instant.
    const long long seconds = (ut.day - UnixEpochDay) * SecondsPerDay +
                              static_cast<long long>(floorl(ut.hours * SecondsPerHourOfZone));
    return Seconds(cctz::seconds(seconds));
}

class TzZone : public LocalZone {
public:
    TzZone(std::string name, cctz::time_zone zone) : name_(std::move(name)), zone_(zone) {}
    std::string Name() const override { return name_; }

    int OffsetAt(UtInstant ut) const override { return zone_.lookup(ToTimePoint(ut)).offset; }

    UtInstant MidnightOf(DayNumber localDay) const override
    {
        const cctz::time_zone::civil_lookup found = LookUpMidnight(localDay);
        // Skipped: the jump over midnight; repeated: the first 00:00.
        const Seconds at = found.kind == cctz::time_zone::civil_lookup::SKIPPED ? found.trans : found.pre;
        return UtInstantOfSeconds(UnixEpochDay, at.time_since_epoch().count());
    }

    UtInstant LastMidnightOf(DayNumber localDay) const override
    {
        const cctz::time_zone::civil_lookup found = LookUpMidnight(localDay);
        // Repeated: the second 00:00, in the later offset.
        const Seconds at = found.kind == cctz::time_zone::civil_lookup::SKIPPED    ? found.trans
                           : found.kind == cctz::time_zone::civil_lookup::REPEATED ? found.post
                                                                                   : found.pre;
        return UtInstantOfSeconds(UnixEpochDay, at.time_since_epoch().count());
    }

private:
    cctz::time_zone::civil_lookup LookUpMidnight(DayNumber localDay) const
    {
        // The library counts civil days in the proleptic Gregorian calendar;
        // only the distance in days from its epoch is used, so the walk's
        // calendar never meets it.
        const cctz::civil_second midnight(cctz::civil_day(1970, 1, 1) + (localDay - UnixEpochDay));
        return zone_.lookup(midnight);
    }

    std::string name_;
    cctz::time_zone zone_;
};

}  // namespace

std::unique_ptr<LocalZone> LoadTzZone(const std::string& name)
{
    cctz::time_zone zone;
    if (name.empty() || !cctz::load_time_zone(name, &zone)) return nullptr;
    return std::make_unique<TzZone>(name, zone);
}

}  // namespace pe
