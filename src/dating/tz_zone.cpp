// A zone of the tz database, read through libcctz.
#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <utility>

#include "dating/local_zone.hpp"

namespace pe {

namespace {

// The day number of 1970 January 1, the origin of the library's seconds.
constexpr DayNumber UnixEpochDay = 2440588;

using Seconds = cctz::time_point<cctz::seconds>;

// Flooring, unlike a cast that cuts toward zero, keeps hours below 0 in the second that contains
// them: -0.5 s becomes -1, not 0. Day 2440588 at 0 hours gives 0.
Seconds ToTimePoint(UtInstant ut)
{
    // The offset of the whole second that holds the instant.
    const long long seconds = (ut.day - UnixEpochDay) * SecondsPerDay +
                              static_cast<long long>(floorl(ut.hours * SecondsPerHourOfZone));
    return Seconds(cctz::seconds(seconds));
}

// Pairs a loaded zone with the name it was asked for. The const methods change no member.
class TzZone : public LocalZone {
public:
    TzZone(std::string name, cctz::time_zone zone) : name_(std::move(name)), zone_(zone) {}
    std::string Name() const override { return name_; }

    // The library gives the offset in seconds, positive east of UTC.
    int OffsetAt(UtInstant ut) const override { return zone_.lookup(ToTimePoint(ut)).offset; }

    UtInstant MidnightOf(DayNumber localDay) const override
    {
        const cctz::time_zone::civil_lookup found = LookUpMidnight(localDay);
        // Skipped: the jump over midnight; repeated: the first 00:00.
        const Seconds at = found.kind == cctz::time_zone::civil_lookup::SKIPPED ? found.trans : found.pre;
        return UtInstantOfSeconds(UnixEpochDay, at.time_since_epoch().count());
    }

    // Differs from MidnightOf only on a day whose 00:00 occurs twice. If clocks go from 01:00 back
    // to 00:00, MidnightOf gives the first 00:00 and this one the instant an hour later. For a
    // unique midnight the library sets pre, trans and post alike.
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
    // Day 2440589 is one day past the epoch, so it looks up 1970-01-02 00:00:00.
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

std::optional<std::string> TzNameProblem(const std::string& name)
{
    // Accepted before the file checks, so UTC needs no database on disk.
    if (name == "UTC") return std::nullopt;
    const auto plain = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '+' || c == '.';
    };
    bool goodPath = !name.empty() && name.front() != '/' && name.back() != '/';
    // Checks the name part by part between slashes. "Europe//Paris" gives "Europe", then an empty
    // part at index 7, and fails. The last part ends at the name's size, which puts at past the
    // end and stops the loop.
    for (std::size_t at = 0; goodPath && at < name.size();) {
        const std::size_t end = std::min(name.find('/', at), name.size());
        const std::string part = name.substr(at, end - at);
        // Refusing a leading dot also rules out "." and "..", so the path built below cannot climb
        // out of the database directory.
        goodPath = !part.empty() && part.front() != '.' && std::all_of(part.begin(), part.end(), plain);
        at = end + 1;
    }
    if (!goodPath) return std::string("not a name of the tz database (a name like Europe/Paris)");
    if (name == "localtime") return std::string("the machine's own zone is never followed; name the zone");
    if (name == "Factory") return std::string("the database's placeholder for a zone not yet set; name the zone");
    if (name.rfind("right/", 0) == 0) return std::string("a clock that counts leap seconds; use the zone without right/");
    const char* directory = std::getenv("TZDIR");
    // An unset or empty TZDIR falls back to the usual directory.
    const std::string file = std::string(directory && *directory ? directory : "/usr/share/zoneinfo") + "/" + name;
    struct stat found {};
    if (stat(file.c_str(), &found) != 0) return std::string("no such zone in the tz database");
    // A directory such as "Europe" passes the name rules and exists, but is no zone. stat follows
    // symbolic links, so linked zone names are accepted.
    if (!S_ISREG(found.st_mode)) return std::string("not a zone file of the tz database");
    return std::nullopt;
}

std::string TzZoneRefusal(const std::string& name)
{
    const auto problem = TzNameProblem(name);
    // This text must match the one TzNameProblem returns, or a missing zone gets the wrong
    // wording. The last line also serves a name without a problem whose file the library could not
    // load.
    if (problem && *problem != "no such zone in the tz database") return "'" + name + "': " + *problem;
    return "no zone '" + name + "' in the tz database";
}

std::unique_ptr<LocalZone> LoadTzZone(const std::string& name)
{
    cctz::time_zone zone;
    // The name is checked first, so special names such as "localtime" never reach the library.
    // Either failure gives a null pointer, and TzZoneRefusal words the reason.
    if (TzNameProblem(name) || !cctz::load_time_zone(name, &zone)) return nullptr;
    return std::make_unique<TzZone>(name, zone);
}

}  // namespace pe
