// The parallel search of walk dates: the consumer sees every date once, in
// order, with its own result, whatever the number of threads; an error comes
// at its own date; nothing beyond the span is searched.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "calendar/calendar.hpp"
#include "driver/date_blocks.hpp"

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

}  // namespace
}  // namespace pe
