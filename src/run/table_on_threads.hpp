// A table run on several threads: blocks of local dates searched at once,
// each with a method object of its own, the rows written in date order.
#pragma once

#include <functional>
#include <memory>
#include <ostream>

#include "run/table_run.hpp"

namespace pe {

// Local dates searched by one method object: long enough that a fresh
// object's first searches (the classic method's UT date before the first,
// the accurate method's grid nodes before it) cost little, short enough
// that the threads share a block evenly.
inline constexpr long TableDatesPerMethod = 128;

// The fewest local dates searched by one method object when a short span
// is cut finer, so that every thread has several runs to take.
inline constexpr long FewestDatesPerMethod = 32;

// RunLengthFor
//
// Given:
//   dates   the local dates of a run
//   jobs    threads, 1 or more
// Returned:
//   dates per method object: TableDatesPerMethod, or fewer (down to
//   FewestDatesPerMethod) when that leaves each thread fewer than eight runs,
//   so that the threads end a short span together.
long RunLengthFor(long dates, int jobs);

// Makes a fresh method object; called on worker threads at the same time.
using MethodMaker = std::function<std::unique_ptr<SearchMethod>()>;

// The rows formatted on the worker threads: a writer of the run's format
// made for each run of dates, writing to a buffer, and the stream the run's
// writer writes to.
struct DateFormatting {
    // A writer of the same format and heading as the run's, to out; called
    // on worker threads at the same time. Its bytes for BeginDate, a date's
    // rows and End are the run's writer's bytes for that date.
    std::function<std::unique_ptr<RowWriter>(std::ostream& out)> makeWriter;
    std::ostream* out = nullptr;
};

// RunTableOnThreads
//
// RunTable with the local dates searched on `jobs` threads.
//
// Given:
//   request     the columns, the span of local dates and the zone
//   makeMethod  a fresh method object of the run's method and site (as
//               MakeSearchMethod makes one)
//   jobs        threads, 1 or more; 1 is RunTable with one method object
//   keepGoing   asked on the calling thread before every local date is
//               written; false ends the run (the writer's End is not called)
// Returned:
//   writer      Begin, then per local date BeginDate and its rows, then End,
//               on the calling thread, exactly as RunTable writes them
//
// Notes:
//  1. The span is cut into runs of RunLengthFor consecutive dates
//     (SearchDateRunsInBlocks); each run is searched in time order by a
//     method object made for it. A method's rows for a date do not depend on
//     what it was asked before (the classic method's UT dates and the
//     accurate method's grid are pure functions of the instant), so the rows
//     are the same for every `jobs`.
//  2. An error of the method at a date is rethrown after every earlier row,
//     and after the rows of that date's columns before it, as RunTable does.
//  3. No local date outside the span is searched; each method object asks
//     its own margins (the classic method the UT dates beside the span).
//  4. With formatting, each date is formatted where it was searched, and the
//     calling thread only writes its bytes to formatting->out, in date order;
//     a date with an error goes to writer as its rows, as without. The
//     writer's Begin is still called, on the calling thread, before the
//     first date's bytes, and its End after the last.
void RunTableOnThreads(const TableRequest& request, const MethodMaker& makeMethod, int jobs, RowWriter& writer,
                       const std::function<bool()>& keepGoing = {}, const DateFormatting* formatting = nullptr);

}  // namespace pe
