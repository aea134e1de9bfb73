// Local time zones of table runs: a fixed offset (the classic whole-hour
// zone) and a zone of the tz database, and the one rule that puts a UT
// instant on its local date.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/events.hpp"

namespace pe {

inline constexpr int SecondsPerDay = 86400;
inline constexpr int SecondsPerHourOfZone = 3600;

// A local time zone: the offset at any UT instant, and the instants at which
// its local dates begin.
//
// Notes:
//  1. Offsets are whole seconds east of Greenwich (local = UT + offset); the
//     tz database's local mean times are whole seconds too.
//  2. MidnightOf gives the instant from which the local clock no longer reads
//     an earlier date: the clock's first 00:00 of the date, or, when the
//     clocks skip local midnight, the instant of the jump. A repeated hour
//     before midnight (clocks going back at 24:00) belongs to the date before,
//     as the offset-at-the-instant rule puts it; a date the clocks skip
//     entirely (Pacific/Apia, 2011 December 30) has an empty span.
//  3. LastMidnightOf gives the clock's last 00:00 of the date: the same
//     instant as MidnightOf, except when the clocks go back across local
//     midnight (America/St_Johns before 2011, at 00:01), where the clock
//     reads 00:00 twice and, between the two, the date before once more.
class LocalZone {
public:
    virtual ~LocalZone() = default;
    virtual std::string Name() const = 0;
    virtual int OffsetAt(UtInstant ut) const = 0;
    virtual UtInstant MidnightOf(DayNumber localDay) const = 0;
    virtual UtInstant LastMidnightOf(DayNumber localDay) const { return MidnightOf(localDay); }
};

// A fixed offset, in whole seconds east; named "UT+HH:MM" (or "UT-HH:MM").
class FixedZone : public LocalZone {
public:
    explicit FixedZone(int offsetSeconds) : offset_(offsetSeconds) {}
    std::string Name() const override;
    int OffsetAt(UtInstant) const override { return offset_; }
    UtInstant MidnightOf(DayNumber localDay) const override;

private:
    int offset_;
};

// LoadTzZone
//
// Given:
//   name   a zone of the system's tz database ("Europe/Bucharest", "UTC", ...)
// Returned:
//   the zone, or null when the database has no such zone
//
// Notes:
//  1. Read through libcctz: the zone files' transitions, and past the last
//     one the rule of the file's footer, so daylight saving continues in any
//     year; before the first transition the zone's first offset (the local
//     mean time). No process-wide TZ is touched, so zones are safe to use
//     from several threads.
//  2. Only names of the database are read, from its directory ($TZDIR, or
//     /usr/share/zoneinfo): a name TzNameProblem refuses gives null.
std::unique_ptr<LocalZone> LoadTzZone(const std::string& name);

// TzNameProblem
//
// Given:
//   name   a --tz name
// Returned:
//   why the program does not read it as a zone, or nullopt
//
// Notes:
//  1. Refused: a name that is no relative path of plain components (an
//     absolute path, "..", a "libc:" or "file:" prefix), "localtime" (the
//     machine's zone, which a run never follows), "Factory" (the database's
//     placeholder of a zone not yet set, offset 0 and no place), the
//     "right/" zones (their clock counts leap seconds), and a name whose
//     file is not a regular file (a FIFO would hold the run for ever).
//  2. "UTC" is always known, with or without the database.
std::optional<std::string> TzNameProblem(const std::string& name);

// TzZoneRefusal
//
// Why LoadTzZone gave no zone for the name, in the words of --tz: "'right/UTC':
// a clock that counts leap seconds; ...", or "no zone 'X' in the tz database".
std::string TzZoneRefusal(const std::string& name);

// A UT instant and its local clock reading.
struct LocalInstant {
    DayNumber day = 0;       // the local date
    long double hours = 0;   // hours after its local 00:00
};

// LocalInstantOf
//
// The one rule of local dates: an event at UT instant ut has the legal time
// ut.hours + offset, and belongs to the date k = floor(legal / 24) days after
// ut.day, at legal - 24 k hours.
//
// Given:
//   ut              the instant (hours may lie outside [0, 24), as the classic
//                   search's second occurrence does)
//   offsetSeconds   the zone's offset at that instant
// Returned:
//   the local date and time; an instant at exactly 24.0 legal hours is 0.0 of the next date
//
// Notes:
//  1. With a whole-hour offset the sum and the difference are the classic
//     bookkeeping's own operations, so its lines are unchanged bit for bit.
LocalInstant LocalInstantOf(UtInstant ut, int offsetSeconds);

// Hours from instant a to instant b (b - a), exact for the classic method's times.
long double HoursBetween(UtInstant a, UtInstant b);

// The instant of a day number and whole seconds after its 0h UT, with the
// seconds brought into [0, 86400).
UtInstant UtInstantOfSeconds(DayNumber day, long long seconds);

}  // namespace pe
