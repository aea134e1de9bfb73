// A table run on several threads: blocks of local dates searched at once,
// each with a method object of its own, the rows written in date order.
#pragma once

#include <functional>
#include <memory>

#include "run/table_run.hpp"

namespace pe {

// Local dates searched by one method object: long enough that a fresh
// object's first searches (the classic method's UT date before the first,
// the accurate method's grid nodes before it) cost little, short enough
// that the threads share a block evenly.
inline constexpr long TableDatesPerMethod = 128;

// Makes a fresh method object; called on worker threads at the same time.
using MethodMaker = std::function<std::unique_ptr<SearchMethod>()>;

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
//  1. The span is cut into runs of TableDatesPerMethod consecutive dates
//     (SearchDateRunsInBlocks); each run is searched in time order by a
//     method object made for it. A method's rows for a date do not depend on
//     what it was asked before (the classic method's UT dates and the
//     accurate method's grid are pure functions of the instant), so the rows
//     are the same for every `jobs`.
//  2. An error of the method at a date is rethrown after every earlier row,
//     and after the rows of that date's columns before it, as RunTable does.
//  3. No local date outside the span is searched; each method object asks
//     its own margins (the classic method the UT dates beside the span).
void RunTableOnThreads(const TableRequest& request, const MethodMaker& makeMethod, int jobs, RowWriter& writer,
                       const std::function<bool()>& keepGoing = {});

}  // namespace pe
