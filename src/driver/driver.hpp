// The run: the daily event search, the bookkeeping of events across local
// midnight, the walk over the days, the dialog and the batch options.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar.hpp"
#include "common/types.hpp"
#include "output/output.hpp"
#include "classic/timing.hpp"

namespace pe {

// The iteration stops when two successive trial times differ by less than this (30 s).
inline constexpr long double ConvergenceLimit = 1.0L / 120.0L;
inline constexpr int MaxPasses = 9;

// The events found for one walk date, in UT hours after its 0h, in the order
// found: the converged time, then its second occurrence when there is one.
struct DailyEvents {
    int count = 0;
    Real48 time[2];
};

// SearchDailyEvent
//
// Finds the chosen event of the chosen planet on one walk date.
//
// Given:
//   walkDate    the date (day 0 of a month is the last day of the month before)
//   settings    site, planet (1..7) and event kind (1..3)
// Given and returned:
//   elements    the element arrays; slot [planet] is overwritten
// Returned:
//   the events of the walk date, in UT
//
// Notes:
//  1. The trial time starts at 0h UT; each pass evaluates the whole chain at
//     the trial time and takes the event time as the next trial time, until
//     two successive times differ by less than ConvergenceLimit or after the
//     ninth pass.
//  2. The second-occurrence flag is cleared before every pass, so the result
//     describes the last pass alone.
//  3. A last pass whose local sidereal time is NoEventHours (the planet does
//     not cross the horizon circle) gives no event.
DailyEvents SearchDailyEvent(const CivilDate& walkDate, const RunSettings& settings,
                             ElementArrays& elements);

// The values of the daily search that are the same for every walk date of a
// run: the sines of the horizon's depression and of the latitude and the
// cosine of the latitude.
struct SearchConstants {
    HorizonFactors horizon;
};

// PrepareSearch
//
// Given:
//   settings    the run's settings
// Returned:
//   the constants of SearchDailyEvent for the run
SearchConstants PrepareSearch(const RunSettings& settings);

// SearchDailyEvent with the run's constants taken once: the same result.
//
// Notes:
//  1. Within the date, the Julian Day of 0h of the walk date and the sidereal
//     time at 0h of the UT day of the trial instant are taken once; the
//     latter is taken again only if a trial instant falls on another UT day.
//  2. Reads only its arguments, so dates may be searched on several threads,
//     each with its own element arrays.
DailyEvents SearchDailyEvent(const CivilDate& walkDate, const RunSettings& settings,
                             const SearchConstants& constants, ElementArrays& elements);

// IterateTrialTime
//
// Given:
//   pass        one pass of the chain: the event time found at a trial time
// Returned:
//   trialTime   the last time found
//   the number of passes made
//
// Notes:
//  1. The first trial time is 0h; the iteration ends when two successive
//     times differ by less than ConvergenceLimit, or after MaxPasses passes.
int IterateTrialTime(Real48& trialTime, const std::function<Real48(Real48 trialTime)>& pass);

// JulianDayOfTrialTime
//
// Given:
//   dateAt0h    JulianDayOfDate of the walk date
//   trialTime   hours after its 0h UT
// Returned:
//   the instant of the trial time, UT
//
// Notes:
//  1. The trial time is read as the clock reading hours, minutes and seconds
//     (hours + minutes/60 + seconds/3600 is the trial time) and dated by
//     JulianDayOfClock with no zone and no shift.
JulianDay JulianDayOfTrialTime(JulianDay dateAt0h, Real48 trialTime);

// SearchDailyEventOf
//
// The daily search of one walk date for a body whose place at an instant is
// given: SearchDailyEvent is it for a planet, with the planet's chain.
//
// Given:
//   walkDate    the date (day 0 of a month is the last day of the month before)
//   site        latitude and longitude
//   horizon     PrepareHorizon of the body's horizon circle and the site's
//               latitude, taken once for the run
//   kind        Rising, Setting or MeridianTransit
//   placeAt     called as placeAt(jd, rightAscension, declination) at each
//               trial instant jd (UT); returns the body's right ascension
//               (hours) and declination (degrees)
// Returned:
//   the events of the walk date, in UT
//
// Notes:
//  1. The iteration, the second-occurrence flag and a last pass without an
//     event are as the notes of SearchDailyEvent say.
//  2. Within the date, the Julian Day of 0h of the walk date and the sidereal
//     time at 0h of the UT day of the trial instant are taken once; the
//     latter is taken again only if a trial instant falls on another UT day.
//     Both are the values each pass would compute, bit for bit.
//  3. A template so that the place is called directly on every pass.
template <typename PlaceAt>
DailyEvents SearchDailyEventOf(const CivilDate& walkDate, const ObserverSite& site,
                               const HorizonFactors& horizon, EventKind kind, PlaceAt&& placeAt)
{
    constexpr Int16 clockZone = 0;  // the search works in UT; the zone is applied to the lines

    Real48 trialTime;
    Real48 secondTime = 0.0L;
    Real48 eventSidereal = 0.0L;
    Int16 secondFlag = 0;

    const JulianDay dateAt0h = JulianDayOfDate(walkDate.day, walkDate.month, walkDate.year);
    JulianDay midnightTaken = 0.0;
    Real48 siderealAtMidnight;
    bool siderealTaken = false;

    IterateTrialTime(trialTime, [&](Real48 trial) {
        const JulianDay jd = JulianDayOfTrialTime(dateAt0h, trial);
        Real48 rightAscension, declination;
        placeAt(jd, rightAscension, declination);
        RiseSetFromTransit(horizon, declination, rightAscension, eventSidereal, kind);
        secondFlag = 0;  // the flag describes this pass only
        const JulianDay midnight = MidnightOfUtDay(jd);
        if (!siderealTaken || midnight != midnightTaken) {
            siderealAtMidnight = SiderealTime(midnight, Real48());
            midnightTaken = midnight;
            siderealTaken = true;
        }
        Real48 eventTime;
        EventLegalTime(jd, site.longitude, eventSidereal, eventTime, secondTime, clockZone, secondFlag,
                       siderealAtMidnight);
        return eventTime;
    });

    DailyEvents found;
    if (static_cast<long double>(eventSidereal) == NoEventHours) return found;
    found.time[found.count++] = trialTime;
    if (secondFlag == 1) found.time[found.count++] = secondTime;
    return found;
}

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

// Writes a result line through SplitHours and WriteEventLine or WriteEventPairLine.
void WriteResultLine(const ResultLine& line, EventKind kind, std::string_view planetName,
                     ResultLineSink& out);

// Walk
//
// Walks the dates from the day before the start date, one day after another,
// searching each and writing each result line as it becomes final.
//
// Given:
//   settings    the run's settings (a valid start date)
//   keepGoing   asked after every walk date with the number of lines written;
//               false ends the walk
// Returned:
//   the number of lines written
//
// Notes:
//  1. The walk also ends after 32767 December 31, the calendar's last date.
//     The line of that date, still held back for zones of 0 and below, is
//     then written from the events known (none can follow); it is not when
//     keepGoing ends the walk.
long Walk(const RunSettings& settings, ResultLineSink& out,
          const std::function<bool(long linesWritten)>& keepGoing);

// WalkOnThreads
//
// The walk of a batch run with the dates searched on several threads: the
// same lines, in the same order, as Walk stopped after `lines` lines.
//
// Given:
//   settings    the run's settings (a valid start date)
//   lines       result lines to write, 1 or more
//   jobs        threads, 1 or more
//   checkRun    called on the calling thread after each walk date, as Walk
//               asks keepGoing; it may throw to end the run (a signal)
// Returned:
//   the number of lines written
//
// Notes:
//  1. The walk needs lines + 1 dates, and one more with a zone of 0 or
//     less, whose lines are final only after the next date: exactly those
//     are searched (SearchDatesInBlocks), and the bookkeeping and the
//     writing stay on the calling thread, date after date.
//  2. An error of the search of a date is thrown after every line before it
//     has been written, as in Walk.
long WalkOnThreads(const RunSettings& settings, long lines, int jobs, ResultLineSink& out,
                   const std::function<void()>& checkRun);

// Parsing of typed numbers. A word that is not a valid number throws
// RunTimeError(InvalidNumericFormat).
//   integers: an optional sign and decimal digits, -32768 to 32767
//   reals: an optional sign, decimal digits with an optional fraction and
//   exponent; the value is stored as a Real48 (2^127 or more is error 205)
Int16 ParseInteger(std::string_view word);
Real48 ParseReal(std::string_view word);
bool IsIntegerText(std::string_view word);
bool IsRealText(std::string_view word);

// The texts of the screens.
std::vector<std::string> BannerLines();
std::vector<std::string> SummaryLines();

// The interactive run: banner, dialog, walk until a key, summary.
// Returns the exit status.
int RunProgram();

// The batch run of the command-line options (argv without the program
// name). Returns the exit status.
int RunBatch(const std::vector<std::string>& args);

}  // namespace pe
