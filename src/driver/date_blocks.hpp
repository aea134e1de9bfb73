// The search of a span of walk dates on several threads, with the results
// handed on one date after another, in date order, on the calling thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

#include "calendar/calendar.hpp"
#include "common/types.hpp"

namespace pe {

// Dates per thread in one block: enough that starting the threads and
// waiting for the slowest costs little, few enough that a run reacts to a
// signal or an error within a few milliseconds.
inline constexpr long BlockDatesPerJob = 512;

// RunOnThreads
//
// Calls task(i) for every i in [0, count) on `jobs` threads and returns when
// all calls have returned.
//
// Given:
//   jobs    threads, 1 or more (1: every call on the calling thread, in order)
//   count   number of calls
//   task    must not throw; calls for different i run at the same time
//
// Notes:
//  1. The indices are handed out one at a time from a shared counter, so a
//     slow date does not hold up the dates after it on other threads.
void RunOnThreads(int jobs, std::size_t count, const std::function<void(std::size_t)>& task);

// SearchDatesInBlocks
//
// Searches consecutive walk dates on several threads and hands each result
// to a consumer on the calling thread, in date order.
//
// Given:
//   first     the first date (as NextCalendarDate takes it: day 0 of a month
//             is allowed)
//   count     the number of dates; fewer when the calendar ends (32767
//             December 31 is the last date)
//   jobs      threads, 1 or more
//   search    Result(const CivilDate&); runs on worker threads, so it must
//             read nothing that changes during the run; Result must be
//             default-constructible and movable
//   consume   bool(const CivilDate&, Result&&); runs on the calling thread,
//             date after date; false ends the walk
// Returned:
//   the number of dates consumed
//
// Notes:
//  1. Dates are taken in blocks of jobs * BlockDatesPerJob, clipped to the
//     span: no date beyond `count` is searched. A block is searched whole,
//     then consumed.
//  2. An exception thrown by search is rethrown on the calling thread when its
//     date's turn comes, after every earlier date has been consumed, so a run
//     stops exactly where the one-thread run would; the block's later results
//     are dropped.
//  3. An exception thrown by consume, or a false, ends the walk at once; no
//     further block is searched.
//  4. The result of a date depends only on the date, never on the number of
//     threads, so the consumer sees the same sequence for every `jobs`.
template <class Result, class Search, class Consume>
long SearchDatesInBlocks(CivilDate first, long count, int jobs, Search&& search, Consume&& consume)
{
    jobs = std::max(jobs, 1);
    const long blockSize = static_cast<long>(jobs) * BlockDatesPerJob;
    std::vector<CivilDate> dates;
    std::vector<Result> results;
    std::vector<std::exception_ptr> errors;
    CivilDate next = first;
    bool calendarLeft = true;
    long consumed = 0;
    while (consumed < count && calendarLeft) {
        const long size = std::min(blockSize, count - consumed);
        dates.clear();
        while (static_cast<long>(dates.size()) < size) {
            dates.push_back(next);
            if (!NextCalendarDate(next)) {
                calendarLeft = false;
                break;
            }
        }
        results.assign(dates.size(), Result{});
        errors.assign(dates.size(), nullptr);
        RunOnThreads(jobs, dates.size(), [&](std::size_t i) {
            try {
                results[i] = search(dates[i]);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        });
        for (std::size_t i = 0; i < dates.size(); ++i) {
            if (errors[i]) std::rethrow_exception(errors[i]);
            ++consumed;
            if (!consume(dates[i], std::move(results[i]))) return consumed;
        }
    }
    return consumed;
}

}  // namespace pe
