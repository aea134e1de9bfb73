// The search of a span of walk dates on several threads, with the results
// handed on one date after another, in date order, on the calling thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "calendar/calendar.hpp"
#include "common/types.hpp"

namespace pe {

// Dates per thread in one block: enough that starting the threads and
// waiting for the slowest costs little, few enough that a run reacts to a
// signal or an error within a few milliseconds.
inline constexpr long BlockDatesPerJob = 512;

// ParallelSearch
//
// Calls task(i) for every i in [0, count) on helper threads started at once,
// and on the calling thread when it calls Help; the destructor waits for
// every call in progress.
//
// Given:
//   helpers   threads to start, 0 or more (fewer when the system has no more)
//   count     number of calls
//   task      must not throw; calls for different i run at the same time
//
// Notes:
//  1. The indices are handed out one at a time from a shared counter, so a
//     slow call does not hold up the others.
//  2. Cancel stops handing out indices; the calls not yet begun are never
//     made. The destructor cancels what Help has not finished.
class ParallelSearch {
public:
    ParallelSearch(int helpers, std::size_t count, std::function<void(std::size_t)> task);
    ParallelSearch(const ParallelSearch&) = delete;
    ParallelSearch& operator=(const ParallelSearch&) = delete;
    ~ParallelSearch();
    // Works on the calls left and returns when every call has returned.
    void Help();
    void Cancel() { next_ = count_; }

private:
    void Work();

    std::size_t count_;
    std::function<void(std::size_t)> task_;
    std::atomic<std::size_t> next_{0};
    std::vector<std::thread> threads_;
};

// SearchDateRunsInBlocks
//
// Searches consecutive walk dates on several threads in runs of consecutive
// dates, one run on one thread with a search object of its own, and hands
// each result to a consumer on the calling thread, in date order.
//
// Given:
//   first       the first date (as NextCalendarDate takes it: day 0 of a
//               month is allowed)
//   count       the number of dates; fewer when the calendar ends (32767
//               December 31 is the last date)
//   jobs        threads, 1 or more
//   runLength   dates of one run, 1 or more
//   makeSearch  (const CivilDate& firstOfRun) -> a search, a callable
//               Result(const CivilDate&) that is then called for the run's
//               dates in order on one worker thread; it may keep state from
//               date to date, but the result of a date must not depend on
//               where its run began (see note 4)
//   consume     bool(const CivilDate&, Result&&); runs on the calling thread,
//               date after date; false ends the walk
// Returned:
//   the number of dates consumed
//
// Notes:
//  1. Dates are taken in blocks of jobs * BlockDatesPerJob, clipped to the
//     span: no date beyond `count` is searched. A block is cut into runs of
//     runLength dates (the last one shorter), handed to the threads one run
//     at a time. While the calling thread consumes one block, the other
//     threads search the next, and the calling thread joins them when it is
//     done.
//  2. An exception thrown by a search (or by makeSearch) is rethrown on the
//     calling thread when its date's turn comes, after every earlier date has
//     been consumed, so a run stops exactly where the one-thread run would;
//     the rest of that run is not searched and later results are dropped.
//  3. An exception thrown by consume, or a false, ends the walk: the search of
//     the next block (inside the span) is cancelled and waited for; no
//     further block is begun.
//  4. Where runs begin depends on the number of threads, so the consumer sees
//     the same sequence for every `jobs` only when a date's result depends on
//     the date alone, never on the dates its search object saw before.
template <class Result, class MakeSearch, class Consume>
long SearchDateRunsInBlocks(CivilDate first, long count, int jobs, long runLength, MakeSearch&& makeSearch,
                            Consume&& consume)
{
    struct Block {
        std::vector<CivilDate> dates;
        std::vector<Result> results;
        std::vector<std::exception_ptr> errors;
    };
    jobs = std::max(jobs, 1);
    runLength = std::max(runLength, 1L);
    const long blockSize = static_cast<long>(jobs) * BlockDatesPerJob;
    CivilDate next = first;
    bool calendarLeft = true;
    long taken = 0;  // dates put into blocks
    const auto fill = [&](Block& block) {
        const long size = std::min(blockSize, count - taken);
        block.dates.clear();
        while (static_cast<long>(block.dates.size()) < size) {
            block.dates.push_back(next);
            if (!NextCalendarDate(next)) {
                calendarLeft = false;
                break;
            }
        }
        taken += static_cast<long>(block.dates.size());
        block.results.assign(block.dates.size(), Result{});
        block.errors.assign(block.dates.size(), nullptr);
    };
    const auto runs = [runLength](const Block& block) {
        return (block.dates.size() + static_cast<std::size_t>(runLength) - 1) / static_cast<std::size_t>(runLength);
    };
    const auto taskFor = [&makeSearch, runLength](Block& block) {
        return [&block, &makeSearch, runLength](std::size_t run) {
            const std::size_t begin = run * static_cast<std::size_t>(runLength);
            const std::size_t end = std::min(block.dates.size(), begin + static_cast<std::size_t>(runLength));
            std::size_t i = begin;
            try {
                auto&& search = makeSearch(block.dates[begin]);
                for (; i < end; ++i) block.results[i] = search(block.dates[i]);
            } catch (...) {
                block.errors[i] = std::current_exception();
            }
        };
    };

    Block current, ahead;
    if (count <= 0) return 0;
    fill(current);
    ParallelSearch(jobs - 1, runs(current), taskFor(current)).Help();
    long consumed = 0;
    for (;;) {
        const bool more = taken < count && calendarLeft;
        std::optional<ParallelSearch> searchAhead;
        if (more) {
            fill(ahead);
            searchAhead.emplace(jobs - 1, runs(ahead), taskFor(ahead));
        }
        for (std::size_t i = 0; i < current.dates.size(); ++i) {
            if (current.errors[i]) std::rethrow_exception(current.errors[i]);
            ++consumed;
            if (!consume(current.dates[i], std::move(current.results[i]))) return consumed;
        }
        if (!more) return consumed;
        searchAhead->Help();
        searchAhead.reset();
        std::swap(current, ahead);
    }
}

// SearchDatesInBlocks
//
// SearchDateRunsInBlocks with runs of one date and one search shared by all
// threads.
//
// Given:
//   first, count, jobs, consume   as SearchDateRunsInBlocks takes them
//   search    Result(const CivilDate&); runs on worker threads, so it must
//             read nothing that changes during the run; Result must be
//             default-constructible and movable
// Returned:
//   the number of dates consumed
//
// Notes:
//  1. Each date is a task of its own, so a slow date does not hold up the
//     others; the result of a date depends only on the date, never on the
//     number of threads.
template <class Result, class Search, class Consume>
long SearchDatesInBlocks(CivilDate first, long count, int jobs, Search&& search, Consume&& consume)
{
    return SearchDateRunsInBlocks<Result>(
        first, count, jobs, 1, [&search](const CivilDate&) -> Search& { return search; },
        std::forward<Consume>(consume));
}

}  // namespace pe
