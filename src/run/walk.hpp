// The walk: the dates from the day before the start, searched one after
// another (or in blocks on threads) and written as result lines.
#pragma once

#include <functional>
#include <string_view>

#include "classic/bookkeeping.hpp"
#include "common/types.hpp"
#include "output/output.hpp"

namespace pe {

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

}  // namespace pe
