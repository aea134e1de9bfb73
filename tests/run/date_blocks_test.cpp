// The parallel search of walk dates: the consumer sees every date once, in
// order, with its own result, whatever the number of threads; an error comes
// at its own date; nothing beyond the span is searched.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/calendar.hpp"
#include "run/date_blocks.hpp"

namespace pe {
namespace {

long DayNumber(const CivilDate& d) { return static_cast<long>(JulianDayOfDate(d.day, d.month, d.year)); }

struct Outcome {
    std::vector<long> consumed;  // Julian Day numbers, in the order seen
    long searched = 0;           // dates searched
    long lastSearched = 0;       // the latest date searched
    bool threw = false;
};

// A search whose result is the date's own number, failing at `failAt` (0: never).
Outcome SearchSpan(CivilDate first, long count, int jobs, long failAt = 0, long stopAfter = -1)
{
    Outcome out;
    std::atomic<long> searched{0}, lastSearched{0};
    try {
        SearchDatesInBlocks<long>(
            first, count, jobs,
            [&](const CivilDate& d) {
                const long n = DayNumber(d);
                ++searched;
                for (long seen = lastSearched; n > seen && !lastSearched.compare_exchange_weak(seen, n);) {
                }
                if (n == failAt) throw std::runtime_error("search failed");
                return n;
            },
            [&](const CivilDate& d, long&& n) {
                EXPECT_EQ(n, DayNumber(d));
                out.consumed.push_back(n);
                return stopAfter < 0 || static_cast<long>(out.consumed.size()) < stopAfter;
            });
    } catch (const std::runtime_error&) {
        out.threw = true;
    }
    out.searched = searched;
    out.lastSearched = lastSearched;
    return out;
}

TEST(SearchDatesInBlocks, EveryDateOnceInOrderForAnyNumberOfThreads)
{
    const struct {
        const char* name;
        CivilDate first;
        long count;
        long expected;  // dates consumed
    } cases[] = {
        {"one date", {1, 1, 2027}, 1, 1},
        {"several blocks and a part", {0, 3, 2027}, 3 * 8 * BlockDatesPerJob + 17, 3 * 8 * BlockDatesPerJob + 17},
        {"across the reform", {1, 10, 1582}, 40, 40},
        {"the calendar ends", {20, 12, 32767}, 5000, 12},
    };
    for (const auto& c : cases) {
        for (int jobs : {1, 2, 3, 8}) {
            const Outcome o = SearchSpan(c.first, c.count, jobs);
            ASSERT_EQ(static_cast<long>(o.consumed.size()), c.expected) << c.name << ", jobs " << jobs;
            EXPECT_EQ(o.searched, c.expected) << c.name << ", jobs " << jobs;
            for (std::size_t i = 1; i < o.consumed.size(); ++i)
                ASSERT_EQ(o.consumed[i], o.consumed[i - 1] + 1) << c.name << ", jobs " << jobs;
            EXPECT_EQ(o.consumed.back(), o.lastSearched) << "searched beyond the span: " << c.name;
        }
    }
}

TEST(SearchDatesInBlocks, AnErrorComesAtItsDateAfterEveryEarlierOne)
{
    const CivilDate first{1, 1, 2027};
    const long firstDay = DayNumber(first);
    for (int jobs : {1, 2, 3, 8}) {
        for (long at : {0L, 1L, 700L, 2 * BlockDatesPerJob * jobs - 1}) {
            const Outcome o = SearchSpan(first, 4 * BlockDatesPerJob * jobs, jobs, firstDay + at);
            EXPECT_TRUE(o.threw) << "jobs " << jobs << ", at " << at;
            ASSERT_EQ(static_cast<long>(o.consumed.size()), at) << "jobs " << jobs;
            if (at > 0) {
                EXPECT_EQ(o.consumed.back(), firstDay + at - 1);
            }
        }
    }
}

TEST(SearchDatesInBlocks, AConsumerThatStopsEndsTheSearchAfterTheNextBlock)
{
    for (int jobs : {1, 3}) {
        const Outcome o = SearchSpan({1, 1, 2027}, 100000, jobs, 0, 10);
        EXPECT_EQ(o.consumed.size(), 10u);
        EXPECT_FALSE(o.threw);
        // The first block, and at most the one searched while it was consumed.
        EXPECT_LE(o.searched, 2 * jobs * BlockDatesPerJob);
    }
}

// Runs of dates: each run's search object is made at the run's first date
// and sees the run's dates one after another; runs begin every runLength
// dates of a block and at every block; an error ends its run and comes at
// its own date; the results are the same for every number of threads.
TEST(SearchDateRunsInBlocks, EachRunSeesItsDatesInOrderFromItsFirst)
{
    const CivilDate first{25, 12, 2026};
    const long firstDay = DayNumber(first);
    const struct {
        long count, runLength, failAt;  // failAt: days after the first, or -1
    } cases[] = {
        {1, 128, -1},
        {5000, 128, -1},
        {5000, 100, -1},  // runs that do not divide a block: the last run of each is shorter
        {5000, 7, 1234},
        {3000, 128, 130},  // the third date of a run
    };
    for (const auto& c : cases) {
        for (int jobs : {1, 2, 3, 8}) {
            const long blockSize = jobs * BlockDatesPerJob;
            std::atomic<long> runsMade{0}, latest{0}, badOrder{0};
            std::vector<long> consumed;
            bool threw = false;
            try {
                SearchDateRunsInBlocks<long>(
                    first, c.count, jobs, c.runLength,
                    [&](const CivilDate& start) {
                        const long startDay = DayNumber(start);
                        const long offset = (startDay - firstDay) % blockSize;
                        if (offset % c.runLength != 0) ++badOrder;  // not the start of a run
                        ++runsMade;
                        return [&, expected = startDay](const CivilDate& d) mutable {
                            const long n = DayNumber(d);
                            if (n != expected++) ++badOrder;
                            for (long seen = latest; n > seen && !latest.compare_exchange_weak(seen, n);) {
                            }
                            if (n == firstDay + c.failAt) throw std::runtime_error("search failed");
                            return n * 2;
                        };
                    },
                    [&](const CivilDate& d, long&& r) {
                        EXPECT_EQ(r, 2 * DayNumber(d));
                        consumed.push_back(DayNumber(d));
                        return true;
                    });
            } catch (const std::runtime_error&) {
                threw = true;
            }
            const std::string what = "count " + std::to_string(c.count) + ", run " + std::to_string(c.runLength) +
                                     ", jobs " + std::to_string(jobs);
            EXPECT_EQ(badOrder, 0) << what;
            EXPECT_EQ(threw, c.failAt >= 0) << what;
            const long expected = c.failAt >= 0 ? c.failAt : c.count;
            ASSERT_EQ(static_cast<long>(consumed.size()), expected) << what;
            for (long i = 0; i < expected; ++i) ASSERT_EQ(consumed[i], firstDay + i) << what;
            EXPECT_LE(latest, firstDay + c.count - 1) << "searched beyond the span: " << what;
            if (c.failAt < 0) {
                long runs = 0;
                for (long left = c.count; left > 0; left -= blockSize)
                    runs += (std::min(left, blockSize) + c.runLength - 1) / c.runLength;
                EXPECT_EQ(runsMade, runs) << what;
            }
        }
    }
}

}  // namespace
}  // namespace pe
